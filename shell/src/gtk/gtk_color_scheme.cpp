#include "gtk_color_scheme.h"
#include "shell/gio_handles.h"

#include <gtk/gtk.h>

namespace shell::gtk {

// WebKitGTK takes a page's prefers-color-scheme from GTK's prefer-dark setting and from a theme
// name ending in "-dark", and follows both live. With no preference the session's values return.
void color_scheme_setter::apply(color_scheme scheme) {
  GtkSettings *settings = gtk_settings_get_default();
  if (!settings)
    return;
  if (m_set_theme) {
    gtk_settings_reset_property(settings, "gtk-theme-name");
    m_set_theme = false;
  }
  if (scheme == color_scheme::no_preference) {
    if (m_set_dark)
      gtk_settings_reset_property(settings, "gtk-application-prefer-dark-theme");
    m_set_dark = false;
    return;
  }
  const bool dark = scheme == color_scheme::prefer_dark;
  g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
  m_set_dark = true;
  if (dark)
    return;
  gchar *raw_theme = nullptr;
  g_object_get(settings, "gtk-theme-name", &raw_theme, nullptr);
  const gchar_ptr theme(raw_theme);
  if (auto light = light_theme_variant(theme ? theme.get() : "")) {
    g_object_set(settings, "gtk-theme-name", light->c_str(), nullptr);
    m_set_theme = true;
  }
}

} // namespace shell::gtk
