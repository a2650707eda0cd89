#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace regular_file {

class file_descriptor {
public:
  explicit file_descriptor(int fd) : m_fd(fd) {}
  ~file_descriptor();
  file_descriptor(const file_descriptor &) = delete;
  file_descriptor &operator=(const file_descriptor &) = delete;
  file_descriptor(file_descriptor &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  file_descriptor &operator=(file_descriptor &&other) noexcept;
  int get() const { return m_fd; }

private:
  int m_fd;
};

enum class links { follow, refuse };

enum class refusal {
  cannot_open, // missing, unreadable, or (with links::refuse) a link: see `link`
  not_regular,
};

// A file opened for reading, or why it was not taken.
struct opened {
  file_descriptor fd{-1};
  struct stat status {};
  std::optional<refusal> failure;
  bool link = false; // the open failed because the name is a symbolic link
};

// Opens the file without waiting (a FIFO would wait for a writer forever) and without becoming
// its controlling terminal, and keeps it only when it is a regular file.
opened open_regular(const std::filesystem::path &file, links follow);

// Up to `most` bytes from where the file stands, fewer only at its end or on a read error.
std::string read_up_to(const file_descriptor &fd, std::size_t most);

} // namespace regular_file
