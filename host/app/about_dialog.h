#pragma once
#include <gtk/gtk.h>

namespace quillon::host {

// Modal: returns when the user closes it.
void show_about_dialog(GtkWindow* parent);

}  // namespace quillon::host
