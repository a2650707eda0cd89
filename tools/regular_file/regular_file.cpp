/*
 * Opens a path, checks the file's kind through the open descriptor rather than the name, and reads
 * a bounded number of bytes; file_descriptor closes the descriptor when its owner goes.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace regular_file {

file_descriptor::~file_descriptor() {
  if (m_fd >= 0)
    close(m_fd);
}

file_descriptor &file_descriptor::operator=(file_descriptor &&other) noexcept {
  if (this != &other) {
    // The descriptor held so far would be lost once overwritten, so it is closed first.
    if (m_fd >= 0)
      close(m_fd);
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

opened open_regular(const std::filesystem::path &file, links follow) {
  opened out;
  const int flags =
      O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (follow == links::refuse ? O_NOFOLLOW : 0);
  out.fd = file_descriptor(open(file.c_str(), flags));
  if (out.fd.get() < 0) {
    out.link = errno == ELOOP;
    out.failure = refusal::cannot_open;
  } else if (fstat(out.fd.get(), &out.status) != 0 || !S_ISREG(out.status.st_mode)) {
    out.failure = refusal::not_regular;
  }
  return out;
}

std::string read_up_to(const file_descriptor &fd, std::size_t most) {
  std::string bytes(most, '\0');
  std::size_t done = 0;
  // One read may give fewer bytes than asked for, so this goes on; a read interrupted by a signal
  // is tried again.
  while (done < bytes.size()) {
    const ssize_t got = read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

} // namespace regular_file
