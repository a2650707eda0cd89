#include "caller_identity.h"

#include <algorithm>
#include <cstddef>

namespace shell {
namespace {

char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares every byte, so the time taken tells nothing about how much of a key was right.
bool same_key(std::string_view given, std::string_view expected) noexcept {
  if (given.size() != expected.size())
    return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

} // namespace

std::string origin_of_uri(std::string_view uri) {
  const std::size_t separator = uri.find("://");
  if (separator == std::string_view::npos || separator == 0)
    return {};
  const std::size_t authority_start = separator + 3;
  const std::size_t authority_end = std::min(uri.find_first_of("/?#", authority_start), uri.size());
  std::string origin(uri.substr(0, authority_end));
  std::transform(origin.begin(), origin.end(), origin.begin(), to_lower);
  return origin;
}

bool is_page_address(std::string_view uri, std::string_view page_origin) {
  if (page_origin.empty() || !uri.starts_with(page_origin))
    return false;
  const std::string_view rest = uri.substr(page_origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool shows_our_page(std::string_view view_uri, bool load_failed, std::string_view page_origin) {
  return !load_failed && is_page_address(view_uri, page_origin);
}

bool is_our_document(const caller_report &caller, std::string_view page_origin) {
  return shows_our_page(caller.view_uri, caller.load_failed, page_origin) &&
         !caller.page_key.empty() && same_key(caller.key, caller.page_key);
}

} // namespace shell
