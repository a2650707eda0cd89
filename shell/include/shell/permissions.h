#pragma once

#include "shell/call_site.h"
#include "shell/grant_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Operations of the shell's modules and plug-ins carry this prefix ("skiff:window.minimize");
// names without it are the application's own commands.
inline constexpr std::string_view k_module_prefix = "skiff:";

// The bridge's own operation that hands a page the data of a channel it opened; it needs no grant.
inline constexpr std::string_view k_channel_fetch_operation = "skiff:channel.fetch";

// The text a page's call is rejected with when no grant lets it run.
std::string not_allowed_error(std::string_view operation);

// Decides whether a bridge call may run. Built once from compiled-in constants and never changed,
// so it is safe to read from any thread without a lock.
class permission_authority {
public:
  // Grants nothing: only the channel operation runs, and only for pages from the asset table.
  permission_authority() = default;
  explicit permission_authority(grant_table table) noexcept : m_table(table) {}

  // Nothing when the call may run, otherwise the refusal text for the page. `site` must come
  // from the engine, never from the message.
  //
  // A page not served from the asset table is refused everything, the application's own
  // commands included. Module and plug-in operations run only when a grant covers the caller;
  // names with the prefix that no catalogue knows are refused the same way. Commands are not
  // looked up unless the application defines permissions of its own, but still only reach
  // callers that some grant covers.
  std::optional<std::string> check(std::string_view operation, const call_site &site) const;

  // Whether `plugin` may act on `url`: it matches one of the plugin's allowed patterns and none
  // of its denied ones. The scheme is compared without regard to case; a URL with spaces or
  // control characters anywhere, or without a valid scheme, is never in scope.
  bool url_in_scope(std::string_view plugin, std::string_view url) const;

  const grant_table &table() const noexcept { return m_table; }

private:
  grant_table m_table;
};

} // namespace shell
