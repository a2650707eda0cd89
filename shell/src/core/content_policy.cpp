#include "content_policy.h"

#include <algorithm>
#include <cstddef>

namespace shell {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

std::string joined(std::span<const std::string_view> sources) {
  std::string out;
  for (std::string_view source : sources) {
    out += ' ';
    out += source;
  }
  return out;
}

} // namespace

std::string policy_with_script_hashes(std::string_view policy,
                                      std::span<const std::string_view> script_hashes) {
  if (trimmed(policy).empty())
    return {};
  std::string out;
  bool found = false;
  std::size_t start = 0;
  while (start <= policy.size()) {
    const std::size_t end = std::min(policy.find(';', start), policy.size());
    const std::string_view directive = trimmed(policy.substr(start, end - start));
    start = end + 1;
    if (directive.empty())
      continue;
    if (!out.empty())
      out += "; ";
    out += directive;
    const std::string_view name = directive.substr(0, directive.find(' '));
    if (name == "script-src" && !found) {
      out += joined(script_hashes);
      found = true;
    }
  }
  if (!found && !script_hashes.empty())
    out += "; script-src 'self'" + joined(script_hashes);
  return out;
}

} // namespace shell
