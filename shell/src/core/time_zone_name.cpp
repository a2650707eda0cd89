/*
 * Checks the shape of a time zone name and cuts such a name out of a link's target, as text only,
 * without reading the disk. Whatever zone_of_link_target cuts out must pass is_zone_name before it
 * is returned.
 */
#include "time_zone_name.h"

namespace shell {
namespace {

constexpr std::string_view k_zoneinfo = "zoneinfo/";

bool is_letter(char c) {
  return input_limits::k_zone_name_letters.find(c) != std::string_view::npos;
}

bool is_segment_char(char c) {
  return is_letter(c) || input_limits::k_zone_name_others.find(c) != std::string_view::npos;
}

} // namespace

bool is_zone_name(std::string_view name) {
  if (name.empty() || name.size() > k_max_zone_name)
    return false;
  int segments = 0;
  bool segment_start = true;
  for (const char c : name) {
    if (c == '/') {
      if (segment_start)
        return false;
      segment_start = true;
      continue;
    }
    if (!is_segment_char(c))
      return false;
    if (segment_start) {
      // Segments are counted at their first character, so "Etc/GMT+5" counts two.
      if (!is_letter(c) || ++segments > input_limits::k_zone_name_max_segments)
        return false;
      segment_start = false;
    }
  }
  // Still being at a segment start means the name ended in "/", as "Europe/" does.
  return !segment_start;
}

std::optional<std::string> zone_of_link_target(std::string_view target) {
  const auto at = target.rfind(k_zoneinfo);
  if (at == std::string_view::npos)
    return std::nullopt;
  std::string_view name = target.substr(at + k_zoneinfo.size());
  // The database's two other trees hold the same zones, without and with leap seconds.
  for (const std::string_view tree : {"posix/", "right/"})
    if (name.starts_with(tree)) {
      // "posix/Asia/Tokyo" becomes "Asia/Tokyo"; at most one tree name is removed.
      name.remove_prefix(tree.size());
      break;
    }
  if (!is_zone_name(name))
    return std::nullopt;
  return std::string(name);
}

} // namespace shell
