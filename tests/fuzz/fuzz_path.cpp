// Any paths the page hands the path module give a normal path back: no empty, "." or ".."
// segments where none may stay, absolute stays absolute, resolving always ends absolute, and
// normalising twice changes nothing.
//
// Input: the parts, separated by newlines.

#include "path_ops.h"

#include "fuzz_input.h"

#include <algorithm>

namespace {

bool has_segment(const std::string &path, std::string_view segment) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (std::string_view(path).substr(start, end - start) == segment)
      return true;
    start = end + 1;
  }
  return false;
}

void require_normal(const std::string &path) {
  require(!path.empty());
  require(path == "/" || path == "." || !path.ends_with('/'));
  require(path.find("//") == std::string::npos);
  require(path == "." || !has_segment(path, "."));
  require(shell::normalize_path(path) == path);
  if (path.front() == '/')
    require(!has_segment(path, ".."));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto parts = input_fields(data, size);
  for (const auto &part : parts) {
    const std::string normal = shell::normalize_path(part);
    require_normal(normal);
    require((normal.front() == '/') == (!part.empty() && part.front() == '/'));
  }
  const std::string joined = shell::join_paths(parts);
  require_normal(joined);
  const std::string resolved = shell::resolve_paths(parts, "/base/dir");
  require_normal(resolved);
  require(resolved.front() == '/');
  return 0;
}
