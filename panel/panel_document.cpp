#include "panel_document.h"

#include "shell/time_zone_name.h"
#include "shell/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horalo::panel {
namespace {

constexpr std::size_t k_max_word_bytes = 32;
constexpr std::size_t k_max_runs = 7 * 24 * 4;

bool is_plain_text(const std::string &text, std::size_t limit) {
  if (text.empty() || text.size() > limit || !shell::is_valid_utf8(text))
    return false;
  for (const unsigned char c : text)
    if (c < 0x20 || c == 0x7f)
      return false;
  return true;
}

std::optional<std::vector<status_run>> parse_week(const nlohmann::json &value) {
  std::vector<status_run> week;
  if (value.is_null())
    return week;
  if (!value.is_array() || value.size() > k_max_runs)
    return std::nullopt;
  int previous = -1;
  for (const auto &run : value) {
    if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_string())
      return std::nullopt;
    const auto from = run[0].get<long long>();
    const auto &word = run[1].get_ref<const std::string &>();
    if (from <= previous || from >= k_week_minutes || (week.empty() && from != 0) ||
        !is_plain_text(word, k_max_word_bytes))
      return std::nullopt;
    previous = static_cast<int>(from);
    week.push_back({previous, word});
  }
  return week;
}

std::optional<pin> parse_pin(const nlohmann::json &value) {
  if (!value.is_object())
    return std::nullopt;
  const auto zone = value.find("zone");
  const auto name = value.find("name");
  if (zone == value.end() || !zone->is_string() || name == value.end() || !name->is_string())
    return std::nullopt;
  pin result{zone->get<std::string>(), name->get<std::string>(), {}};
  if (!shell::is_zone_name(result.zone) || !is_plain_text(result.name, k_max_name_bytes))
    return std::nullopt;
  const auto week = value.find("week");
  auto runs = parse_week(week == value.end() ? nlohmann::json() : *week);
  if (!runs)
    return std::nullopt;
  result.week = std::move(*runs);
  return result;
}

} // namespace

std::optional<document> parse_document(std::string_view text) {
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object())
    return std::nullopt;
  const auto pins = root.find("pins");
  if (pins == root.end() || !pins->is_array())
    return std::nullopt;
  document result;
  for (const auto &entry : *pins) {
    if (result.pins.size() == k_max_pins)
      break;
    auto parsed = parse_pin(entry);
    if (!parsed)
      continue;
    const bool repeated = std::any_of(result.pins.begin(), result.pins.end(),
                                      [&](const pin &p) { return p.zone == parsed->zone; });
    if (!repeated)
      result.pins.push_back(std::move(*parsed));
  }
  return result;
}

text_result read_private_text(const std::string &path, std::size_t limit) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return {std::nullopt, std::string("cannot open it: ") + std::strerror(errno)};
  struct closer {
    int fd;
    ~closer() { close(fd); }
  } const owner{fd};
  struct stat status {};
  if (fstat(fd, &status) != 0)
    return {std::nullopt, std::string("cannot read it: ") + std::strerror(errno)};
  if (!S_ISREG(status.st_mode))
    return {std::nullopt, "it is not a regular file"};
  if (status.st_uid != geteuid())
    return {std::nullopt, "another user owns it"};
  if (status.st_mode & (S_IWGRP | S_IWOTH))
    return {std::nullopt, "others can write it"};
  if (static_cast<std::size_t>(status.st_size) > limit)
    return {std::nullopt, "it is larger than it can be"};
  std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t length = 0;
  while (length < text.size()) {
    const ssize_t got = read(fd, text.data() + length, text.size() - length);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return {std::nullopt, std::string("cannot read it: ") + std::strerror(errno)};
    if (got == 0)
      break;
    length += static_cast<std::size_t>(got);
  }
  // Grown since it was measured: not a file written at once.
  if (length > limit)
    return {std::nullopt, "it is larger than it can be"};
  text.resize(length);
  return {std::move(text), {}};
}

read_result read_document(const std::string &path) {
  auto text = read_private_text(path, k_max_document_bytes);
  if (!text.value)
    return {std::nullopt, std::move(text.failure)};
  auto parsed = parse_document(*text.value);
  if (!parsed)
    return {std::nullopt, "it is not a panel document"};
  return {std::move(parsed), {}};
}

std::string_view status_at(const std::vector<status_run> &week, int minute_of_week) {
  std::string_view word;
  for (const auto &run : week) {
    if (run.from > minute_of_week)
      break;
    word = run.word;
  }
  return word;
}

} // namespace horalo::panel
