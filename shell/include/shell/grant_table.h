#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace shell {

// Where a granted page must come from. Only pages served from the application's own asset table
// can be granted anything; there is deliberately no kind for remote content.
enum class origin_kind { local };

// Who may call one operation: a page of the given origin kind in a window whose label matches one
// of the window patterns, or in a web view whose label matches one of the web-view patterns.
struct grant {
  origin_kind origin = origin_kind::local;
  std::span<const std::string_view> windows = {}; // glob patterns ("*", "?")
  std::span<const std::string_view> webviews = {};
};

// A full operation name ("skiff:window.minimize") held inline, so that a table of them can be
// computed while compiling.
class operation_name {
public:
  static constexpr std::size_t k_capacity = 64;

  constexpr operation_name() = default;
  constexpr std::string_view view() const { return {m_chars.data(), m_size}; }
  // Meant for constant expressions, where a name that does not fit stops the build.
  constexpr void append(std::string_view text) {
    if (text.size() > k_capacity - m_size)
      throw "operation name too long";
    for (char c : text)
      m_chars[m_size++] = c;
  }

private:
  std::array<char, k_capacity> m_chars{};
  std::size_t m_size = 0;
};

struct granted_operation {
  operation_name name;
  std::span<const grant> grants;
};

// The targets a plug-in may act on, whichever of its operations is called.
struct plugin_scope {
  std::string_view plugin;
  std::span<const std::string_view> allow = {}; // glob patterns over the whole target
  std::span<const std::string_view> deny = {};
};

// The resolved permissions of an application. Every span refers to compiled-in constants.
struct grant_table {
  std::span<const granted_operation> allowed = {}; // sorted by name
  std::span<const granted_operation> denied = {};  // sorted by name; a matching denial wins
  std::span<const plugin_scope> plugin_scopes = {};
  // When false, the application's own commands are not looked up in the table.
  bool app_defines_permissions = false;
};

} // namespace shell
