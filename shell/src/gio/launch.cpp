#include "shell/launch.h"
#include "data_folder.h"
#include "data_folders.h"
#include "instance_claim.h"

#include <glib.h>

#include <cerrno>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

void instance_claim_deleter::operator()(instance_claim *claim) const { delete claim; }

namespace {

struct checked_folder {
  unique_fd handle;
  std::string path; // as the open descriptor names it, every link resolved
};

// Makes the folder when it is missing and checks it as the user's own. The folder may be a link of
// the user's own, to keep it elsewhere, but never another user's: in a shared folder they could
// point it at a folder of ours to pass the check, then at one of theirs.
result<checked_folder> check_folder(const std::string &folder, const std::string &what) {
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    return error{"cannot create " + what + " " + folder + ": " + g_strerror(errno)};
  struct stat named {};
  if (lstat(folder.c_str(), &named) == 0 && S_ISLNK(named.st_mode) && named.st_uid != geteuid())
    return error{what + " " + folder + " is a link made by another user (uid " +
                 std::to_string(named.st_uid) + ")"};
  unique_fd handle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat status {};
  if (handle.get() < 0 || fstat(handle.get(), &status) != 0)
    return error{"cannot open " + what + " " + folder + ": " + g_strerror(errno)};
  if (auto reason =
          untrusted_own_entry(what + " " + folder, {status.st_uid, status.st_mode}, geteuid()))
    return error{*reason};
  auto path = checked_path(handle, folder);
  if (!path)
    return path.failure();
  return checked_folder{std::move(handle), std::move(path.value())};
}

} // namespace

result<data_folders> make_data_folders(std::string_view identifier) {
  const std::string name(identifier);
  gchar_ptr data(g_build_filename(g_get_user_data_dir(), name.c_str(), nullptr));
  gchar_ptr cache(g_build_filename(g_get_user_cache_dir(), name.c_str(), nullptr));
  auto checked_data = check_folder(data.get(), "the data folder");
  if (!checked_data)
    return checked_data.failure();
  // The engine keeps its cache, and Horalo its converted zone rules, in the cache folder: the same
  // rule holds there.
  auto checked_cache = check_folder(cache.get(), "the cache folder");
  if (!checked_cache)
    return checked_cache.failure();
  // The web engine opens its profile by path: it gets the folders just checked, as the open
  // descriptors name them, with no link left to follow.
  return data_folders{data.get(), std::move(checked_data.value().path),
                      std::move(checked_cache.value().path),
                      std::move(checked_data.value().handle)};
}

result<std::string> checked_path(const unique_fd &folder, const std::string &named) {
  const std::string self = "/proc/self/fd/" + std::to_string(folder.get());
  gchar_ptr path(g_file_read_link(self.c_str(), nullptr));
  if (!path || !g_path_is_absolute(path.get()))
    return error{"cannot tell where the folder " + named + " is"};
  return std::string(path.get());
}

std::optional<std::string> replaced_data_folder(const data_folders &folders) {
  struct stat now {
  }, checked{};
  if (stat(folders.checked_data.c_str(), &now) != 0 ||
      fstat(folders.data_handle.get(), &checked) != 0 || now.st_dev != checked.st_dev ||
      now.st_ino != checked.st_ino)
    return "the data folder " + folders.data + " was replaced while it was being opened";
  return std::nullopt;
}

std::string launch_startup_id() {
  for (const char *name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
    if (const char *id = g_getenv(name); id && *id)
      return id;
  return {};
}

result<start_decision> decide_start(std::string_view identifier) {
  auto folders = make_data_folders(identifier);
  if (!folders)
    return folders.failure();
  claimed_instance claim(new instance_claim);
  auto role = claim_instance(claim->guard, std::string(identifier), folders.value().data,
                             folders.value().data_handle, launch_startup_id());
  if (!role)
    return role.failure();
  if (role.value() == instance_role::presented)
    return start_decision{.handed_over = true, .claim = nullptr};
  claim->folders = std::move(folders.value());
  return start_decision{.handed_over = false, .claim = std::move(claim)};
}

result<int> run_window_module(const std::string &module_path, const char *entry,
                              claimed_instance claim) {
  // The module stays loaded until the process exits: its code runs the event loop and owns
  // GObject types, which cannot be unloaded.
  void *module = dlopen(module_path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!module)
    return error{std::string("cannot load the window module: ") + dlerror()};
  auto *run = reinterpret_cast<window_entry>(dlsym(module, entry));
  if (!run)
    return error{std::string("the window module has no ") + entry};
  return run(&claim);
}

} // namespace shell
