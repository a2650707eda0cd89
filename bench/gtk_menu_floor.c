// What a tray item built on GTK costs before it does anything: GTK initialised on the display and
// one menu made, as libayatana-appindicator3 needs for its menu, then the main loop. Compared in
// bench/panel.sh with the panel clock, which speaks the tray's D-Bus protocols with GIO alone.
#include <gtk/gtk.h>

int main(int argc, char **argv) {
  if (!gtk_init_check(&argc, &argv))
    return 1;
  GtkWidget *menu = gtk_menu_new();
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_menu_item_new_with_label("Open Horalo"));
  gtk_widget_show_all(menu);
  gtk_main();
  return 0;
}
