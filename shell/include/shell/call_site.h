#pragma once

#include <string_view>

namespace shell {

// Who made a bridge call. Filled in by the backend from what the engine reports, never from the
// message itself.
struct call_site {
  std::string_view origin;      // scheme://host of the calling page
  bool served_from_assets;      // the page came from the embedded asset table
  std::string_view window_label;
  std::string_view webview_label;
};

} // namespace shell
