#pragma once

#include "shell/desktop_settings.h"

namespace shell::gtk {

// Applies the desktop's light or dark choice to GTK's settings, which the web views'
// prefers-color-scheme follows. Only what it set itself is reset, so the session's own values
// return with no preference.
class color_scheme_setter {
public:
  void apply(color_scheme scheme);

private:
  bool m_set_dark = false;  // GTK's prefer-dark setting is ours, not the session's
  bool m_set_theme = false; // likewise the theme name
};

} // namespace shell::gtk
