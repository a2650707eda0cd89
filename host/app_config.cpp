#include "app_config.h"

#include "horalo_version.h"
#include "permissions_data.h"
#include "shell/page_scripts.h"
#include "window_icon.h"

namespace horalo {
namespace {

shell::window_config main_window() {
  shell::window_config window;
  window.label = "main";
  window.url = "index.html";
  window.title = "horalo";
  window.width = 1200;
  window.height = 700;
  window.center = true;
  window.decorations = false;
  window.zoom_hotkeys = false;
  return window;
}

} // namespace

shell::app_context build_app_context(shell::asset_provider assets) {
  shell::app_config config{
      .id = {.product_name = "horalo", .version = HORALO_VERSION, .identifier = k_identifier},
      .windows = {main_window()},
      .security = {.content_security_policy = k_content_security_policy},
      .global_bridge = true,
      .single_instance = true,
      .panel_companion = HORALO_PANEL_FROM_BINDIR,
      .web_view_install = {},
  };
  shell::package_info package{
      .name = "horalo",
      .version = {HORALO_VERSION_MAJOR, HORALO_VERSION_MINOR, HORALO_VERSION_PATCH},
      .author = "you",
      .description = "A world clock and time-zone converter",
      .package_name = "horalo",
  };
  return shell::app_context{
      .config = std::move(config),
      .package = package,
      .assets = assets,
      .default_window_icon = default_window_icon(),
      .bridge_scripts = {shell::scripts::bridge_js, shell::scripts::opener_bridge_js},
      .permissions = make_permission_authority(),
  };
}

} // namespace horalo
