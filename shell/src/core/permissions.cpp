#include "shell/permissions.h"

#include "glob.h"
#include "url_scope.h"

#include <algorithm>

namespace shell {
namespace {

bool any_glob_matches(std::span<const std::string_view> patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [label](std::string_view pattern) { return glob_match(pattern, label); });
}

bool covers(const grant &g, const call_site &site) {
  // origin_kind::local is the only kind there is.
  return site.served_from_assets && (any_glob_matches(g.windows, site.window_label) ||
                                     any_glob_matches(g.webviews, site.webview_label));
}

bool covers_any(std::span<const grant> grants, const call_site &site) {
  return std::any_of(grants.begin(), grants.end(),
                     [&site](const grant &g) { return covers(g, site); });
}

// The grants for `operation` in a table sorted by name; none when it is not there.
std::span<const grant> grants_for(std::span<const granted_operation> table,
                                  std::string_view operation) {
  const auto found = std::lower_bound(table.begin(), table.end(), operation,
                                      [](const granted_operation &entry, std::string_view name) {
                                        return entry.name.view() < name;
                                      });
  if (found == table.end() || found->name.view() != operation)
    return {};
  return found->grants;
}

} // namespace

std::string not_allowed_error(std::string_view operation) {
  return "Command " + std::string(operation) + " not allowed by ACL";
}

std::optional<std::string> permission_authority::check(std::string_view operation,
                                                       const call_site &site) const {
  // A remote page loaded into our window must not reach anything native, commands included.
  if (!site.served_from_assets)
    return not_allowed_error(operation);
  if (operation == k_channel_fetch_operation)
    return std::nullopt;
  if (!operation.starts_with(k_module_prefix) && !m_table.app_defines_permissions) {
    // Commands need no grant of their own, but a window or web view that no grant speaks for
    // is not ours to serve.
    const bool known_caller = std::any_of(
        m_table.allowed.begin(), m_table.allowed.end(),
        [&site](const granted_operation &entry) { return covers_any(entry.grants, site); });
    return known_caller ? std::nullopt : std::optional(not_allowed_error(operation));
  }
  if (covers_any(grants_for(m_table.denied, operation), site) ||
      !covers_any(grants_for(m_table.allowed, operation), site))
    return not_allowed_error(operation);
  return std::nullopt;
}

bool permission_authority::url_in_scope(std::string_view plugin, std::string_view url) const {
  const std::optional<std::string> target = url_for_scope(url);
  if (!target)
    return false;
  // A plug-in may hold several scopes: a denial in any of them wins over every allowance.
  bool allowed = false;
  for (const plugin_scope &scope : m_table.plugin_scopes) {
    if (scope.plugin != plugin)
      continue;
    if (url_matches_any(scope.deny, *target))
      return false;
    allowed = allowed || url_matches_any(scope.allow, *target);
  }
  return allowed;
}

} // namespace shell
