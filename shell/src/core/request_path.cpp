#include "request_path.h"

#include "percent_decode.h"
#include "utf8.h"

#include <cstddef>

namespace shell {
namespace {

// "app://localhost/x" lies under "app://localhost"; "app://localhost.evil/x" does not.
std::string_view path_under_origin(std::string_view url, std::string_view origin) noexcept {
  if (!url.starts_with(origin))
    return {};
  const std::string_view rest = url.substr(origin.size());
  return rest.empty() || rest.front() == '/' ? rest : std::string_view{};
}

} // namespace

std::string request_path_of(std::string_view url, std::string_view origin) {
  if (const auto cut = url.find_first_of("?#"); cut != std::string_view::npos)
    url = url.substr(0, cut);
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
    std::size_t end = request_path.find_first_of("/\\", start);
    if (end == std::string_view::npos)
      end = request_path.size();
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
