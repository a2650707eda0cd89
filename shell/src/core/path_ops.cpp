#include "path_ops.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace shell {

std::string normalize_path(std::string_view path) {
  if (path.empty())
    return ".";
  const bool absolute = path.front() == '/';
  std::vector<std::string_view> kept;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!kept.empty() && kept.back() != "..")
        kept.pop_back();
      else if (!absolute)
        kept.push_back(segment);
    } else if (!segment.empty() && segment != ".") {
      kept.push_back(segment);
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0)
      out += '/';
    out += kept[i];
  }
  return out.empty() ? "." : out;
}

std::string join_paths(std::span<const std::string> parts) {
  std::string joined;
  for (const std::string &part : parts) {
    if (part.empty())
      continue;
    if (!joined.empty())
      joined += '/';
    joined += part;
  }
  return normalize_path(joined);
}

std::string resolve_paths(std::span<const std::string> parts, std::string_view base) {
  std::size_t first = 0;
  for (std::size_t i = parts.size(); i > 0; --i) {
    if (!parts[i - 1].empty() && parts[i - 1].front() == '/') {
      first = i - 1;
      break;
    }
  }
  std::string joined = first < parts.size() && !parts[first].empty() && parts[first].front() == '/'
                           ? std::string()
                           : std::string(base);
  for (std::size_t i = first; i < parts.size(); ++i) {
    if (parts[i].empty())
      continue;
    if (!joined.empty())
      joined += '/';
    joined += parts[i];
  }
  const std::string resolved = normalize_path(joined);
  return resolved.front() == '/' ? resolved : normalize_path("/" + resolved);
}

bool holds_nul(std::string_view path) noexcept { return path.find('\0') != std::string_view::npos; }

} // namespace shell
