#include "request_path.h"

#include "percent_decode.h"
#include "shell/utf8.h"

#include <cstddef>

namespace shell {
namespace {

// A plain scan: string_view::find_first_of looks each byte up in the set with a call of its own,
// which makes long paths slow.
template <class Predicate>
std::size_t find_byte(std::string_view text, std::size_t from, Predicate matches) noexcept {
  for (std::size_t at = from; at < text.size(); ++at)
    if (matches(text[at]))
      return at;
  return text.size();
}

// "app://localhost/x" lies under "app://localhost"; "app://localhost.evil/x" does not.
std::string_view path_under_origin(std::string_view url, std::string_view origin) noexcept {
  if (!url.starts_with(origin))
    return {};
  const std::string_view rest = url.substr(origin.size());
  return rest.empty() || rest.front() == '/' ? rest : std::string_view{};
}

} // namespace

std::string request_path_of(std::string_view url, std::string_view origin) {
  url = url.substr(0, find_byte(url, 0, [](char c) { return c == '?' || c == '#'; }));
  std::string_view path = path_under_origin(url, origin);
  if (path.ends_with('/'))
    path.remove_suffix(1);
  std::string decoded = to_valid_utf8(percent_decode(path));
  if (decoded.empty())
    return "index.html";
  if (decoded.front() == '/')
    decoded.erase(0, 1);
  return decoded;
}

std::string asset_key_of(std::string_view request_path) {
  std::string key;
  key.reserve(request_path.size() + 1);
  std::size_t start = 0;
  while (start <= request_path.size()) {
    const std::size_t end =
        find_byte(request_path, start, [](char c) { return c == '/' || c == '\\'; });
    const std::string_view segment = request_path.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      key += '/';
      key += segment;
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

} // namespace shell
