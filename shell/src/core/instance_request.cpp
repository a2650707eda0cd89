#include "instance_request.h"

#include <cstdint>

namespace shell {
namespace {

constexpr std::string_view k_verb = "present";
constexpr std::size_t k_max_startup_id = 256;

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

} // namespace

bool usable_startup_id(std::string_view id) {
  if (id.empty() || id.size() > k_max_startup_id)
    return false;
  for (const char c : id)
    if (c <= ' ' || c > '~')
      return false;
  return true;
}

std::string instance_bus_name(std::string_view identifier, std::string_view data_folder,
                              bool usual_folder) {
  std::string name(identifier);
  if (usual_folder)
    return name;
  constexpr char digits[] = "0123456789abcdef";
  // A bus-name element may not start with a digit.
  name += ".d";
  const std::uint64_t hash = fnv1a(data_folder);
  for (int shift = 60; shift >= 0; shift -= 4)
    name += digits[(hash >> shift) & 0xf];
  return name;
}

std::string present_request(std::string_view startup_id) {
  std::string line(k_verb);
  if (usable_startup_id(startup_id)) {
    line += ' ';
    line += startup_id;
  }
  line += '\n';
  return line;
}

std::optional<std::string> read_present_request(std::string_view line) {
  if (line.size() > k_max_present_request || !line.ends_with('\n'))
    return std::nullopt;
  line.remove_suffix(1);
  if (!line.starts_with(k_verb))
    return std::nullopt;
  line.remove_prefix(k_verb.size());
  if (line.empty())
    return std::string();
  if (line.front() != ' ')
    return std::nullopt;
  line.remove_prefix(1);
  if (!usable_startup_id(line))
    return std::nullopt;
  return std::string(line);
}

} // namespace shell
