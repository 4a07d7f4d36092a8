/*
 * Shows a modal information box with the about text over the given parent and returns only after
 * the user dismisses it with OK.
 */
#include "host/app/about_dialog.h"

#include "host/common/identity.h"

namespace quillon::host {

void show_about_dialog(GtkWindow* parent) {
  std::string text = about_text();
  // Passing the text through "%s" stops any percent sign in it from being read as a format
  // directive.
  GtkWidget* dialog = gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "About Quillon");
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace quillon::host
