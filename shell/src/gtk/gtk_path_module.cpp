/*
 * Answers the page's path calls: the operation name is matched first, then its arguments are read
 * from JSON and checked, and one answer goes to the responder. True means the call was answered,
 * even if by a rejection; false means the name is not known here and nothing was sent. Text from
 * the page passes the NUL check before any path helper sees it, since GLib takes C strings and
 * would stop at the first NUL.
 */
#include "call_args.h"
#include "shell/gio_handles.h"
#include "gtk_modules.h"
#include "path_ops.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell::gtk {
namespace {

// All or nothing: one item that is not a string voids the whole list. An empty array gives an
// empty list, which is not the same as nothing, and `args` that is no object counts as lacking the
// name.
std::optional<std::vector<std::string>> texts_arg(const nlohmann::json &args, const char *name) {
  const auto found = args.find(name);
  if (found == args.end() || !found->is_array())
    return std::nullopt;
  std::vector<std::string> texts;
  for (const auto &item : *found) {
    if (!item.is_string())
      return std::nullopt;
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// The temporary owner frees the GLib buffer after its text is copied into the result. `text` must
// not be null.
std::string take(gchar *text) { return gchar_ptr(text).get(); }

std::optional<std::string> base_directory(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, GUserDirectory>, 7> user_dirs{{
      {"desktop", G_USER_DIRECTORY_DESKTOP},
      {"document", G_USER_DIRECTORY_DOCUMENTS},
      {"download", G_USER_DIRECTORY_DOWNLOAD},
      {"music", G_USER_DIRECTORY_MUSIC},
      {"picture", G_USER_DIRECTORY_PICTURES},
      {"video", G_USER_DIRECTORY_VIDEOS},
      {"template", G_USER_DIRECTORY_TEMPLATES},
  }};
  if (name == "home")
    return g_get_home_dir();
  if (name == "data")
    return g_get_user_data_dir();
  if (name == "cache")
    return g_get_user_cache_dir();
  if (name == "config")
    return g_get_user_config_dir();
  if (name == "temp")
    return g_get_tmp_dir();
  // GLib gives null for a special folder that is not set up, so even a listed name can end as
  // nothing and be rejected.
  for (const auto &[label, directory] : user_dirs)
    if (label == name)
      if (const char *path = g_get_user_special_dir(directory))
        return path;
  return std::nullopt;
}

// Why a path from the page cannot be used, or nothing.
std::optional<std::string> refusal_for(std::string_view op, const std::string &path) {
  if (holds_nul(path))
    return std::string(op) + " cannot use a path that holds a NUL byte";
  return std::nullopt;
}

std::optional<std::string> refusal_for(std::string_view op, const std::vector<std::string> &paths) {
  for (const auto &path : paths)
    if (auto refusal = refusal_for(op, path))
      return refusal;
  return std::nullopt;
}

} // namespace

bool run_path_operation(const module_call &call, responder &reply) {
  const std::string_view op = call.operation;
  if (op == "join" || op == "resolve") {
    auto parts = texts_arg(call.args, "paths");
    if (!parts)
      reply.reject(std::string(op) + " needs `paths`, an array of strings");
    else if (auto refusal = refusal_for(op, *parts))
      reply.reject(std::move(*refusal));
    else if (op == "join")
      reply.resolve(join_paths(*parts));
    else
      reply.resolve(resolve_paths(*parts, take(g_get_current_dir())));
    return true;
  }
  if (op == "resolve_directory") {
    auto name = string_arg(call.args, "directory");
    auto base = name ? base_directory(*name) : std::nullopt;
    if (!base)
      reply.reject("resolve_directory needs a known `directory` name");
    else
      reply.resolve(*base);
    return true;
  }
  // The name is tested before a missing `path` is reported, so an unknown operation returns false
  // instead of being rejected.
  auto path = string_arg(call.args, "path");
  if (op != "normalize" && op != "dirname" && op != "extname" && op != "basename" &&
      op != "is_absolute")
    return false;
  if (!path) {
    reply.reject(std::string(op) + " needs a string `path`");
  } else if (auto refusal = refusal_for(op, *path)) {
    reply.reject(std::move(*refusal));
  } else if (op == "normalize") {
    reply.resolve(normalize_path(*path));
  } else if (op == "dirname") {
    reply.resolve(take(g_path_get_dirname(path->c_str())));
  } else if (op == "basename") {
    reply.resolve(take(g_path_get_basename(path->c_str())));
  } else if (op == "extname") {
    const std::string base = take(g_path_get_basename(path->c_str()));
    const auto dot = base.rfind('.');
    // The extension comes without its dot: "a.tar.gz" gives "gz", and "name." gives an empty text.
    // A dot at index 0 starts a hidden file's name, so ".bashrc" has no extension.
    reply.resolve(dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot + 1));
  } else {
    reply.resolve(static_cast<bool>(g_path_is_absolute(path->c_str())));
  }
  return true;
}

} // namespace shell::gtk
