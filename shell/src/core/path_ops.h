#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell {

// Path arithmetic for the page's path module: "/"-separated, byte for byte, never touching disk.

// "." and ".." folded and repeated separators removed. An absolute path never climbs above "/";
// a relative one keeps the ".." that climb above its start ("../a/../b" is "../b"). Empty is ".".
std::string normalize_path(std::string_view path);

// The parts joined with "/" and normalised; an absolute part does not restart the path.
std::string join_paths(std::span<const std::string> parts);

// The parts taken from the last absolute one onwards, joined onto `base` (an absolute folder)
// when none is absolute, and normalised: always an absolute path.
std::string resolve_paths(std::span<const std::string> parts, std::string_view base);

// A path with a NUL byte names no file: the system's calls would read it only up to the NUL.
bool holds_nul(std::string_view path) noexcept;

} // namespace shell
