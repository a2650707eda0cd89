/*
 * Prepares a start: makes and checks the data folder, claims the single instance on it, then loads
 * the module that runs the windows. decide_start yields either a handed-over start without a claim
 * or a claim, which run_window_module passes to the module's entry. Failures come back as error
 * values with a readable reason.
 */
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

result<data_folders> make_data_folders(std::string_view identifier) {
  const std::string name(identifier);
  gchar_ptr data(g_build_filename(g_get_user_data_dir(), name.c_str(), nullptr));
  gchar_ptr cache(g_build_filename(g_get_user_cache_dir(), name.c_str(), nullptr));
  if (g_mkdir_with_parents(data.get(), 0700) != 0)
    return error{std::string("cannot create the data folder ") + data.get() + ": " +
                 g_strerror(errno)};
  // The status is read through the handle that is returned, so the owner and mode checked belong
  // to the very folder used later, even if the path is replaced in between.
  unique_fd handle(open(data.get(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat status {};
  if (handle.get() < 0 || fstat(handle.get(), &status) != 0)
    return error{std::string("cannot open the data folder ") + data.get() + ": " +
                 g_strerror(errno)};
  if (auto reason = untrusted_data_folder(data.get(), {status.st_uid, status.st_mode}, geteuid()))
    return error{*reason};
  return data_folders{data.get(), cache.get(), std::move(handle)};
}

// Takes the first variable that is set and not empty: with DESKTOP_STARTUP_ID="" and
// XDG_ACTIVATION_TOKEN="abc" the result is "abc".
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
  // The guard lives on the heap because the bus and socket callbacks keep its address; moving the
  // claim out moves only the pointer.
  claimed_instance claim(new instance_claim);
  auto role = claim_instance(claim->guard, std::string(identifier), folders.value().data,
                             folders.value().data_handle, launch_startup_id());
  if (!role)
    return role.failure();
  if (role.value() == instance_role::presented)
    return start_decision{.handed_over = true, .claim = nullptr};
  // An unguarded run also counts as first, so a claim here does not prove that a lock is held.
  return start_decision{.handed_over = false, .claim = std::move(claim)};
}

result<int> run_window_module(const std::string &module_path, const char *entry,
                              claimed_instance claim) {
  // The module stays loaded until the process exits: its code runs the event loop and owns
  // GObject types, which cannot be unloaded.
  void *module = dlopen(module_path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!module)
    return error{std::string("cannot load the window module: ") + dlerror()};
  // dlsym checks only the name, so the module must export the entry with exactly the window_entry
  // signature.
  auto *run = reinterpret_cast<window_entry>(dlsym(module, entry));
  if (!run)
    return error{std::string("the window module has no ") + entry};
  return run(&claim);
}

} // namespace shell
