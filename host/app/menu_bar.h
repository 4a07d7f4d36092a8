#pragma once
#include <gtk/gtk.h>

namespace quillon::host {

// The File, Edit, View, Tools and Help menus. Custom items show their shortcut
// as a hint only (the page handles those keys); Quit is bound to Ctrl+Q.
// Each custom item's widget name is its id. nullptr when building fails.
GtkWidget* build_menu_bar(GtkAccelGroup* accel);

// What selecting a custom item does: its host event, or the About dialog.
void dispatch_menu_item(const char* id);

}  // namespace quillon::host
