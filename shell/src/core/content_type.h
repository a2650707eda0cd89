#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

// The type a body's leading bytes announce: "text/html" for the WHATWG HTML signatures (after
// leading white space), "application/font-woff" for "wOF2"; empty when nothing matches.
std::string_view sniff_content_type(std::span<const std::uint8_t> body) noexcept;

// The type for the text after the path's last "." (compared exactly); "text/html" otherwise.
std::string_view content_type_for_extension(std::string_view path) noexcept;

// The type of a served file, from its key: ".svg" files go by extension alone; otherwise a
// recognised body outranks the extension.
std::string_view content_type_of(std::string_view served_key,
                                 std::span<const std::uint8_t> body) noexcept;

} // namespace shell
