#pragma once

#include "shell/plugin.h"
#include "shell/result.h"

#include <functional>
#include <memory>
#include <string>

namespace shell {

// What handing an event to the calendar takes on one desktop.
struct calendar_desktop {
  // A new random text, unique enough for an event's UID.
  std::function<std::string()> unique_id;
  // Writes the calendar object to a new file of the user's own in our folder `folder_name`,
  // named after `stamp` (the event's start), and opens it with the desktop's calendar; true, or
  // why not.
  std::function<result<bool>(const std::string &folder_name, const std::string &stamp,
                             const std::string &object)>
      open_event;
};

// The calendar plug-in over a desktop: it reads the page's event, refuses a malformed one before
// the desktop sees it, and makes the calendar object. `product` is its PRODID; `folder_name`
// names the folder of the event files and follows the random part of the event's UID.
std::unique_ptr<plugin> make_calendar_plugin(calendar_desktop desktop, std::string product,
                                             std::string folder_name);

} // namespace shell
