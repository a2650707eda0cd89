#include "shell/instance_request.h"

#include "time_zone_name.h"
#include "utf8.h"

#include <cmath>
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

constexpr std::string_view k_show_verb = "show ";
// Date's own range.
constexpr double k_max_instant = 8.64e15;

bool usable_place(std::string_view place) { return place.empty() || is_zone_name(place); }

// Printable text: no C0 or C1 controls, no line or paragraph separators.
bool usable_search(std::string_view search) {
  if (search.size() > k_max_launcher_search || !is_valid_utf8(search))
    return false;
  for (std::size_t i = 0; i < search.size(); ++i) {
    const auto c = static_cast<unsigned char>(search[i]);
    if (c < 0x20 || c == 0x7f)
      return false;
    if (c == 0xc2 && i + 1 < search.size() && static_cast<unsigned char>(search[i + 1]) < 0xa0)
      return false;
    if (c == 0xe2 && search.substr(i, 3) >= "\xe2\x80\xa8" && search.substr(i, 3) <= "\xe2\x80\xa9")
      return false;
  }
  return true;
}

bool usable(const launcher_request &request) {
  return usable_place(request.place) && usable_search(request.search) &&
         (!request.at || (std::isfinite(*request.at) && std::fabs(*request.at) <= k_max_instant &&
                          !request.place.empty()));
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

std::string usual_data_folder(std::string_view home, std::string_view identifier) {
  std::string folder(home);
  if (!folder.ends_with('/'))
    folder += '/';
  folder += input_limits::k_usual_data_home;
  folder += '/';
  folder += identifier;
  return folder;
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

std::optional<std::string> launcher_request_line(const launcher_request &request) {
  if (!usable(request))
    return std::nullopt;
  std::string line(k_show_verb);
  line += launcher_request_detail(request).dump();
  line += '\n';
  if (line.size() > k_max_launcher_request)
    return std::nullopt;
  return line;
}

std::optional<launcher_request> read_launcher_request(std::string_view line) {
  if (line.size() > k_max_launcher_request || !line.ends_with('\n') ||
      !line.starts_with(k_show_verb))
    return std::nullopt;
  line.remove_prefix(k_show_verb.size());
  line.remove_suffix(1);
  const auto detail = nlohmann::json::parse(line, nullptr, false);
  if (!detail.is_object() || detail.size() != 3)
    return std::nullopt;
  const auto place = detail.find("place");
  const auto at = detail.find("at");
  const auto search = detail.find("search");
  if (place == detail.end() || at == detail.end() || search == detail.end())
    return std::nullopt;
  launcher_request request;
  if (!place->is_null()) {
    if (!place->is_string())
      return std::nullopt;
    request.place = place->get<std::string>();
  }
  if (!at->is_null()) {
    if (!at->is_number())
      return std::nullopt;
    request.at = at->get<double>();
  }
  if (!search->is_null()) {
    if (!search->is_string())
      return std::nullopt;
    request.search = search->get<std::string>();
  }
  if (!usable(request))
    return std::nullopt;
  return request;
}

nlohmann::json launcher_request_detail(const launcher_request &request) {
  nlohmann::json detail = nlohmann::json::object();
  detail["place"] = request.place.empty() ? nlohmann::json() : nlohmann::json(request.place);
  detail["at"] = request.at ? nlohmann::json(*request.at) : nlohmann::json();
  detail["search"] = request.search.empty() ? nlohmann::json() : nlohmann::json(request.search);
  return detail;
}

} // namespace shell
