#pragma once

#include <gtk/gtk.h>

namespace shell::gtk {

// A window without the window manager's frame has no borders to grab; this gives the rim of its
// content the resize cursors and presses that such a frame would have, while the window is
// neither maximised nor full screen.
void add_resize_edges(GtkWindow *window, GtkWidget *content);

} // namespace shell::gtk
