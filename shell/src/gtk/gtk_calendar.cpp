#include "calendar_plugin.h"
#include "shell/engine_options.h"
#include "shell/gio_handles.h"
#include "shell/plugin.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

namespace shell {
namespace {

constexpr const char *k_calendar_type = "text/calendar";

struct unique_fd {
  int fd = -1;
  explicit unique_fd(int value) : fd(value) {}
  unique_fd(const unique_fd &) = delete;
  unique_fd &operator=(const unique_fd &) = delete;
  ~unique_fd() {
    if (fd >= 0)
      close(fd);
  }
};

struct written_file {
  std::string path;
  std::string failure; // empty when the file is written
};

std::string errno_text(int error) { return g_strerror(error); }

// The application that opens calendar files: the desktop's default when it names the type itself,
// else the first that does. A text editor opens text/calendar too, as plain text, and does not
// count: the user would see the file, not an event to add.
gobject_ptr<GAppInfo> calendar_handler() {
  GList *recommended = g_app_info_get_recommended_for_type(k_calendar_type);
  if (!recommended)
    return nullptr;
  gobject_ptr<GAppInfo> preferred(g_app_info_get_default_for_type(k_calendar_type, FALSE));
  GAppInfo *chosen = G_APP_INFO(recommended->data);
  for (GList *item = recommended; preferred && item; item = item->next)
    if (g_app_info_equal(G_APP_INFO(item->data), preferred.get()))
      chosen = G_APP_INFO(item->data);
  gobject_ptr<GAppInfo> handler(G_APP_INFO(g_object_ref(chosen)));
  g_list_free_full(recommended, g_object_unref);
  return handler;
}

// Our folder under the runtime folder, opened without following a link and trusted only when it
// is a folder of our own that nobody else may enter.
written_file open_private_folder(const std::string &folder, int &fd) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return {{}, "cannot make " + folder + ": " + errno_text(errno)};
  fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return {{}, "cannot open " + folder + ": " + errno_text(errno)};
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
      (info.st_mode & 077) != 0)
    return {{}, "the folder " + folder + " is not a private folder of ours"};
  return {};
}

// Writes the object to a new file that only we can read, named after the event's start and a
// random part, in our folder under the runtime folder.
written_file write_private_file(const std::string &folder, const std::string &stamp,
                                const std::string &object) {
  int folder_fd = -1;
  written_file opened = open_private_folder(folder, folder_fd);
  const unique_fd folder_owner(folder_fd);
  if (!opened.failure.empty())
    return opened;
  gchar_ptr random(g_uuid_string_random());
  const std::string name = "meeting-" + stamp + "-" + std::string(random.get(), 8) + ".ics";
  const unique_fd file(
      openat(folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.fd < 0)
    return {{}, "cannot create a file in " + folder + ": " + errno_text(errno)};
  std::size_t done = 0;
  while (done < object.size()) {
    const ssize_t wrote = write(file.fd, object.data() + done, object.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0) {
      const int error = errno;
      unlinkat(folder_fd, name.c_str(), 0);
      return {{}, "cannot write the event: " + errno_text(error)};
    }
    done += static_cast<std::size_t>(wrote);
  }
  return {folder + "/" + name, {}};
}

// Writes the event's file and hands it to the calendar; the file goes again when no calendar
// starts, so nothing is left that the user never saw.
result<bool> open_in_calendar(const std::string &folder_name, const std::string &stamp,
                              const std::string &object) {
  const gobject_ptr<GAppInfo> handler = calendar_handler();
  if (!handler)
    return error{std::string("no application opens ") + k_calendar_type};
  const std::string folder = std::string(g_get_user_runtime_dir()) + "/" + folder_name;
  const written_file file = write_private_file(folder, stamp, object);
  if (!file.failure.empty())
    return error{file.failure};
  gobject_ptr<GFile> target(g_file_new_for_path(file.path.c_str()));
  GList files{target.get(), nullptr, nullptr};
  gobject_ptr<GAppLaunchContext> context(g_app_launch_context_new());
  restore_engine_options(context.get());
  GError *raw = nullptr;
  if (!g_app_info_launch(handler.get(), &files, context.get(), &raw)) {
    gerror_ptr failure(raw);
    unlink(file.path.c_str());
    return error{std::string("the calendar could not be started: ") + failure->message};
  }
  return true;
}

std::string random_uuid() {
  gchar_ptr uid(g_uuid_string_random());
  return uid.get();
}

} // namespace

std::unique_ptr<plugin> make_calendar_plugin(std::string product, std::string folder_name) {
  return make_calendar_plugin({random_uuid, open_in_calendar}, std::move(product),
                              std::move(folder_name));
}

} // namespace shell
