#pragma once

#include "shell/permission_catalogue.h"
#include "shell/permissions.h"

#include <array>
#include <string_view>

// A grant table of the shipped shape: our pages in the window "main", a few of the shipped
// operations, and the opener's shipped URL patterns. Built here because clang 14 cannot evaluate
// the compile-time resolution of the full table.
inline const shell::permission_authority &fuzz_authority() {
  static constexpr std::array<std::string_view, 1> k_windows{"main"};
  static constexpr std::array<shell::grant, 1> k_grants{
      shell::grant{shell::origin_kind::local, k_windows, {}}};
  static constexpr std::array<std::string_view, 6> k_names{
      "skiff:opener.open_url", "skiff:opener.reveal_item",    "skiff:window.close",
      "skiff:window.minimize", "skiff:window.start_dragging", "skiff:window.toggle_maximize"};
  static const auto k_allowed = [] {
    std::array<shell::granted_operation, k_names.size()> allowed{};
    for (std::size_t i = 0; i < k_names.size(); ++i) {
      allowed[i].name.append(k_names[i]);
      allowed[i].grants = k_grants;
    }
    return allowed;
  }();
  static constexpr std::array<shell::plugin_scope, 1> k_scopes{
      shell::plugin_scope{"opener", shell::catalogues::k_opener_default_urls, {}}};
  static const shell::permission_authority authority(
      shell::grant_table{k_allowed, {}, k_scopes, false});
  return authority;
}
