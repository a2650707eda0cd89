#pragma once

#include "shell/grant_table.h"
#include "shell/permission_catalogue.h"
#include "shell/permissions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// Turns a capability into grant-table entries while compiling, so that the running program only
// ever reads finished constants. An unknown permission id stops the build.
namespace shell {

// The permissions an application gives to one kind of caller: pages of `context.origin` in the
// windows or web views that `context` names.
struct capability {
  grant context;
  std::span<const std::string_view> permissions; // permission or default-set ids
};

enum class permission_kind { allow, deny };

namespace resolution {

inline constexpr std::size_t k_catalogued_operations = [] {
  std::size_t total = 0;
  for (const catalogue &c : k_catalogues)
    total += c.operations.size();
  return total;
}();

inline constexpr std::size_t k_catalogued_scopes = [] {
  std::size_t total = 0;
  for (const catalogue &c : k_catalogues)
    total += c.scopes.size();
  return total;
}();

// Calls on_operation(catalogue, kind, operation) or on_scope(catalogue, scope) for every
// permission that `id` stands for, expanding default sets.
template <class on_operation_fn, class on_scope_fn>
consteval void expand(std::string_view id, on_operation_fn &on_operation, on_scope_fn &on_scope) {
  if (id == k_shell_defaults) {
    for (const catalogue &c : k_catalogues)
      if (!c.plugin)
        for (std::string_view member : c.defaults)
          expand(member, on_operation, on_scope);
    return;
  }
  const std::size_t first = id.find(':');
  if (first == std::string_view::npos)
    throw "permission id without a catalogue";
  const catalogue *owner = find_catalogue(id.substr(0, first));
  if (owner == nullptr)
    throw "permission id names no catalogue";
  const std::string_view rest = id.substr(first + 1);
  if (rest == "defaults") {
    for (std::string_view member : owner->defaults)
      expand(member, on_operation, on_scope);
    return;
  }
  const std::size_t second = rest.find(':');
  if (second == std::string_view::npos)
    throw "permission id without a kind";
  const std::string_view kind = rest.substr(0, second);
  const std::string_view name = rest.substr(second + 1);
  if (kind == "scope") {
    for (const scope_permission &s : owner->scopes)
      if (s.name == name)
        return on_scope(*owner, s);
    throw "permission id names no scope of its catalogue";
  }
  if (kind != "allow" && kind != "deny")
    throw "permission kind is neither allow, deny nor scope";
  if (std::find(owner->operations.begin(), owner->operations.end(), name) ==
      owner->operations.end())
    throw "permission id names no operation of its catalogue";
  on_operation(*owner, kind == "allow" ? permission_kind::allow : permission_kind::deny, name);
}

template <class on_operation_fn, class on_scope_fn>
consteval void expand_all(const capability &cap, on_operation_fn on_operation,
                          on_scope_fn on_scope) {
  for (std::string_view id : cap.permissions)
    expand(id, on_operation, on_scope);
}

struct name_list {
  std::array<operation_name, k_catalogued_operations> names{};
  std::size_t size = 0;
};

// The full names of the operations of one kind, sorted, each once.
consteval name_list collect(const capability &cap, permission_kind wanted) {
  name_list found;
  expand_all(
      cap,
      [&](const catalogue &owner, permission_kind kind, std::string_view operation) {
        if (kind != wanted)
          return;
        operation_name full;
        full.append(k_module_prefix);
        full.append(owner.name);
        full.append(".");
        full.append(operation);
        for (std::size_t i = 0; i < found.size; ++i)
          if (found.names[i].view() == full.view())
            return;
        found.names[found.size++] = full;
      },
      [](const catalogue &, const scope_permission &) {});
  std::sort(found.names.begin(), found.names.begin() + static_cast<std::ptrdiff_t>(found.size),
            [](const operation_name &a, const operation_name &b) { return a.view() < b.view(); });
  return found;
}

struct scope_list {
  std::array<plugin_scope, k_catalogued_scopes + 1> scopes{};
  std::array<std::string_view, k_catalogued_scopes + 1> names{};
  std::size_t size = 0;
};

consteval scope_list collect_scopes(const capability &cap) {
  scope_list found;
  expand_all(
      cap, [](const catalogue &, permission_kind, std::string_view) {},
      [&](const catalogue &owner, const scope_permission &scope) {
        for (std::size_t i = 0; i < found.size; ++i)
          if (found.scopes[i].plugin == owner.name && found.names[i] == scope.name)
            return;
        found.names[found.size] = scope.name;
        found.scopes[found.size++] = plugin_scope{owner.name, scope.allow, scope.deny};
      });
  return found;
}

} // namespace resolution

// How many operations `cap` allows or denies; the size for resolve_operations.
consteval std::size_t count_operations(const capability &cap, permission_kind kind) {
  return resolution::collect(cap, kind).size;
}

// The operations `cap` allows or denies, sorted by full name, each granted to `cap.context`.
// `cap` must be a constant with static storage: every entry refers to its context.
template <std::size_t count>
consteval std::array<granted_operation, count> resolve_operations(const capability &cap,
                                                                  permission_kind kind) {
  const resolution::name_list found = resolution::collect(cap, kind);
  if (found.size != count)
    throw "count does not match count_operations";
  std::array<granted_operation, count> table{};
  for (std::size_t i = 0; i < count; ++i)
    table[i] = granted_operation{found.names[i], std::span<const grant>(&cap.context, 1)};
  return table;
}

// How many plug-in scopes `cap` grants; the size for resolve_plugin_scopes.
consteval std::size_t count_plugin_scopes(const capability &cap) {
  return resolution::collect_scopes(cap).size;
}

template <std::size_t count>
consteval std::array<plugin_scope, count> resolve_plugin_scopes(const capability &cap) {
  const resolution::scope_list found = resolution::collect_scopes(cap);
  if (found.size != count)
    throw "count does not match count_plugin_scopes";
  std::array<plugin_scope, count> table{};
  for (std::size_t i = 0; i < count; ++i)
    table[i] = found.scopes[i];
  return table;
}

} // namespace shell
