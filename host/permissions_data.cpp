#include "permissions_data.h"

#include "shell/grant_resolution.h"

#include <array>
#include <string_view>

namespace horalo {
namespace {

using namespace std::string_view_literals;

constexpr std::array k_main_window{"main"sv};

// The page's title bar minimises, maximises or restores, closes and moves the window; the
// drag-region script's double click is already among the window module's defaults. The planner
// hands a meeting to the desktop's calendar.
constexpr std::array k_local_main_permissions{
    shell::k_shell_defaults,          "opener:defaults"sv,    "window:allow:minimize"sv,
    "window:allow:toggle_maximize"sv, "window:allow:close"sv, "window:allow:start_dragging"sv,
    "calendar:allow:add_event"sv};

// Our own pages in the main window; no web views, no remote addresses, no denials.
constexpr shell::capability k_local_main{shell::grant{shell::origin_kind::local, k_main_window, {}},
                                         k_local_main_permissions};

constexpr auto k_allowed =
    shell::resolve_operations<shell::count_operations(k_local_main, shell::permission_kind::allow)>(
        k_local_main, shell::permission_kind::allow);
constexpr auto k_denied =
    shell::resolve_operations<shell::count_operations(k_local_main, shell::permission_kind::deny)>(
        k_local_main, shell::permission_kind::deny);
constexpr auto k_plugin_scopes =
    shell::resolve_plugin_scopes<shell::count_plugin_scopes(k_local_main)>(k_local_main);

static_assert(k_allowed.size() == 99);
static_assert(k_denied.empty());
static_assert(k_plugin_scopes.size() == 1 && k_plugin_scopes[0].plugin == "opener");

} // namespace

shell::permission_authority make_permission_authority() {
  return shell::permission_authority(shell::grant_table{
      .allowed = k_allowed,
      .denied = k_denied,
      .plugin_scopes = k_plugin_scopes,
      .app_defines_permissions = false,
  });
}

} // namespace horalo
