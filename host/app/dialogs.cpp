/*
 * Builds the host's file choosers and message boxes over the main window. Each one runs with
 * gtk_dialog_run and is destroyed before its function returns. Open and save dialogs pass through
 * add_filters, which turns each FileFilter into case-insensitive glob patterns. They also pass
 * through run_chooser, which records an accepted path in host_context().chosen_paths before
 * handing it back. The export dialog derives one filter from the suggested name's extension, and
 * the unsaved-changes question maps GTK response codes onto UnsavedChoice.
 */
#include "host/app/dialogs.h"

#include "host/common/host_context.h"

namespace quillon::host {

namespace {

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& ext : f.extensions) {
      // Extensions match in any case: "*.[jJ][sS][oO][nN]".
      std::string pattern = "*.";
      // Only letters are bracketed, since only they have two cases; digits and other characters
      // are copied unchanged.
      for (char c : ext) {
        if (g_ascii_isalpha(c)) {
          pattern += '[';
          pattern += static_cast<char>(g_ascii_tolower(c));
          pattern += static_cast<char>(g_ascii_toupper(c));
          pattern += ']';
        } else {
          pattern += c;
        }
      }
      gtk_file_filter_add_pattern(filter, pattern.c_str());
    }
    // The chooser takes ownership of the new filter. An empty filters list adds no filter, so the
    // chooser shows every file.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

std::optional<std::string> run_chooser(GtkWidget* dialog) {
  std::optional<std::string> chosen;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    // Cancel, Escape or closing the chooser give a response other than ACCEPT and leave chosen
    // empty. A null filename, as for a location without a local path, also yields nullopt.
    gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (path) {
      chosen = path;
      // The path is allowed before it is returned, so the page can use it as soon as the caller
      // passes it on.
      host_context().chosen_paths.allow(path);
      g_free(path);
    }
  }
  // The dialog is destroyed only after its filename has been read and copied into chosen.
  gtk_widget_destroy(dialog);
  return chosen;
}

}  // namespace

std::optional<std::string> run_open_dialog(const std::vector<FileFilter>& filters) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Open", GTK_WINDOW(host_context().window),
                                                  GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                  "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  // Making Open the default response lets Enter confirm the current selection.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  add_filters(GTK_FILE_CHOOSER(dialog), filters);
  return run_chooser(dialog);
}

std::optional<std::string> run_save_dialog(const std::string& suggested_name, const std::vector<FileFilter>& filters) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Save", GTK_WINDOW(host_context().window),
                                                  GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
                                                  "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  // GTK asks before replacing an existing file; answering no keeps the chooser open rather than
  // returning.
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested_name.c_str());
  add_filters(GTK_FILE_CHOOSER(dialog), filters);
  return run_chooser(dialog);
}

std::optional<std::string> run_export_save_dialog(const std::string& suggested_name) {
  std::vector<FileFilter> filters;
  // rfind takes the last dot, so "data.tar.gz" yields the filter "GZ" for "gz". A name without a
  // dot, or one ending in a dot such as "notes.", gets no filter at all.
  auto dot = suggested_name.rfind('.');
  if (dot != std::string::npos && dot + 1 < suggested_name.size()) {
    std::string ext = suggested_name.substr(dot + 1);
    std::string upper = ext;
    // The upper-cased extension only names the filter; the pattern is built from ext as given.
    for (auto& c : upper) c = static_cast<char>(g_ascii_toupper(c));
    filters.push_back({upper, {ext}});
  }
  return run_save_dialog(suggested_name, filters);
}

void run_message_dialog(const std::string& title, const std::string& message) {
  GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(host_context().window), GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_OK, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

UnsavedChoice run_unsaved_changes_dialog(const std::string& title, const std::string& message) {
  GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(host_context().window), GTK_DIALOG_MODAL,
                                             GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Discard", GTK_RESPONSE_REJECT, "_Cancel", GTK_RESPONSE_CANCEL, "_Save",
                         GTK_RESPONSE_ACCEPT, nullptr);
  // Save is the default, so pressing Enter saves rather than discards.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  switch (response) {
    case GTK_RESPONSE_ACCEPT: return UnsavedChoice::Save;
    case GTK_RESPONSE_REJECT: return UnsavedChoice::Discard;
    // Cancel, the delete-event response from Escape or the window's close button, and any other
    // code all fall here.
    default: return UnsavedChoice::Cancel;
  }
}

}  // namespace quillon::host
