#pragma once

#include "shell/plugin.h"
#include "shell/result.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace shell {

// What the opener does on one desktop; each answers true, or why it could not.
struct opener_actions {
  using action = std::function<result<bool>(const std::string &)>;
  action open_address; // an address the opener's scope allows
  action open_item;    // a file or folder the page names
  action reveal_item;  // the same, shown selected in its folder
};

// The opener plug-in over a desktop's actions: it reads each call's argument and holds an address
// to the opener's scope before any action sees it. `links_script` goes into every page.
std::unique_ptr<plugin> make_opener_plugin(opener_actions actions, std::string_view links_script);

} // namespace shell
