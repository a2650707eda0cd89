#pragma once

#include <string_view>

namespace shell::gtk {

// WebKitGTK serves applications only through custom schemes. The origin keys the page's local
// storage, so it never changes between runs or builds.
inline constexpr std::string_view k_page_scheme = "app";
inline constexpr std::string_view k_page_origin = "app://localhost";

} // namespace shell::gtk
