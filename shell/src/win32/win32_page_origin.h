#pragma once

#include <string_view>

namespace shell::win32 {

// The same origin as on Linux: a scheme of our own, registered with the environment. The origin
// keys the page's local storage, so it never changes between runs or builds.
inline constexpr std::string_view k_page_scheme = "app";
inline constexpr std::string_view k_page_origin = "app://localhost";
inline constexpr std::wstring_view k_page_scheme_wide = L"app";
inline constexpr std::wstring_view k_page_origin_wide = L"app://localhost";
inline constexpr std::wstring_view k_page_request_filter = L"app://localhost/*";

} // namespace shell::win32
