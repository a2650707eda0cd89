#pragma once

#include <string>
#include <string_view>

namespace shell {

// The path a request URL asks for: query and fragment cut, the page origin removed (a URL outside
// it asks for nothing), one trailing "/" removed, percent-decoded into valid UTF-8, and one leading
// "/" removed. An empty path asks for "index.html".
std::string request_path_of(std::string_view url, std::string_view origin);

// The asset key of a request path: "/" + its segments joined by "/". Backslashes separate
// segments too; empty and "." segments are dropped; ".." is kept as a segment, which no key has.
std::string asset_key_of(std::string_view request_path);

} // namespace shell
