#pragma once

#include "shell/asset_provider.h"
#include "shell/permissions.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr std::string_view k_shell_version = "0.1.0";

struct semantic_version {
  unsigned major = 0, minor = 0, patch = 0;
};

struct identity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier; // reverse-domain, e.g. "org.example.app"
};

struct package_info {
  std::string_view name;
  semantic_version version;
  std::string_view author;
  std::string_view description;
  std::string_view package_name;
};

struct window_config {
  std::string_view label;
  std::string_view url; // application path; "index.html" opens the origin's root
  std::string_view title;
  int width = 800;
  int height = 600;
  bool center = false;
  bool decorations = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool visible = true;
  bool focus = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool shadow = true;
  bool transparent = false;
  bool zoom_hotkeys = false;
  bool incognito = false;
  bool drag_and_drop = true;
  bool devtools = false;
};

struct security_config {
  std::string_view content_security_policy; // empty: none
  bool freeze_prototype = false;
};

// How the web engine's runtime reaches a Windows machine. Only a fixed runtime shipped beside the
// program changes where the shell loads the engine from.
enum class web_view_install_kind {
  download_bootstrapper,
  embed_bootstrapper,
  offline_installer,
  fixed_runtime,
};
struct web_view_install_mode {
  web_view_install_kind kind = web_view_install_kind::download_bootstrapper;
  std::string_view fixed_runtime_path; // relative to the executable's folder
};

struct app_config {
  identity id;
  std::vector<window_config> windows;
  security_config security;
  bool global_bridge = true;
  // One process per user and data folder: a later start presents the running one's windows.
  bool single_instance = false;
  // The companion in the desktop's panel, relative to the executable's folder as installed; it is
  // looked for beside the executable too, as in a build tree. Empty: the application has none.
  std::string_view panel_companion;
  web_view_install_mode web_view_install;
};

// Straight-alpha RGBA, rows top to bottom; the pixels live in the executable's read-only data.
struct rgba_image {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> pixels;
};

// Everything the shell needs to run an application; built once, then owned by the shell.
struct app_context {
  app_config config;
  package_info package;
  asset_provider assets;
  rgba_image default_window_icon;
  std::array<std::string_view, 2> bridge_scripts; // the bridge, then the opener's addition
  permission_authority permissions;
};

} // namespace shell
