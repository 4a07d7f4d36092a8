/*
 * Turns the tables from menu_bar_model into a GTK menu bar and routes what the user selects. A
 * custom item carries its id as its widget name, and on_custom_item reads that name back for
 * dispatch_menu_item. dispatch_menu_item opens the About dialog or sends the event that
 * menu_event_for gives. Standard editing items forward a WebKit editing command to the current
 * view, and Quit calls the close guard's request_close. Only Quit adds an accelerator to the
 * group; every other shortcut is drawn on its label alone.
 */
#include "host/app/menu_bar.h"

#include <string>

#include "host/app/about_dialog.h"
#include "host/app/close_guard.h"
#include "host/app/menu_model.h"
#include "host/bridge/events.h"
#include "host/common/host_context.h"

namespace quillon::host {

namespace {

// "Ctrl+Shift+S" → "<Control><Shift>s"
std::string accelerator_from_hint(const std::string& hint) {
  // Each part before the last '+' becomes a modifier, and only "Ctrl" is renamed; the others are
  // wrapped as written, so "Alt" becomes "<Alt>". The last part is lower-cased, so "Ctrl+Shift+S"
  // ends in "s". A hint with no '+' is just its lower-cased key.
  std::string out;
  std::size_t start = 0;
  while (true) {
    auto plus = hint.find('+', start);
    std::string part = hint.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (plus == std::string::npos) {
      for (auto& c : part) c = static_cast<char>(g_ascii_tolower(c));
      return out + part;
    }
    out += part == "Ctrl" ? "<Control>" : "<" + part + ">";
    start = plus + 1;
  }
}

void show_accelerator(GtkWidget* item, const char* accelerator) {
  guint key = 0;
  GdkModifierType mods{};
  // If the string does not parse, key stays 0 and the label shows no shortcut.
  gtk_accelerator_parse(accelerator, &key, &mods);
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  // This changes only what the label draws; nothing is added to an accel group, so the key press
  // still reaches the page.
  if (key && GTK_IS_ACCEL_LABEL(label)) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
}

// The widget name was set to the model's id in build_item; this is how the id travels to dispatch.
void on_custom_item(GtkMenuItem* item, gpointer) { dispatch_menu_item(gtk_widget_get_name(GTK_WIDGET(item))); }

void on_editing_command(GtkMenuItem*, gpointer command) {
  WebKitWebView* view = host_context().view;
  // The command runs in the view's focused content; if no view exists, nothing happens.
  if (view) webkit_web_view_execute_editing_command(view, static_cast<const char*>(command));
}

struct StandardItem {
  const char* label;
  const char* accelerator;
  const char* editing_command;  // nullptr: Quit
};

StandardItem standard_item(MenuItemKind kind) {
  switch (kind) {
    case MenuItemKind::Quit: return {"_Quit", "<Control>q", nullptr};
    case MenuItemKind::Undo: return {"_Undo", "<Control>z", WEBKIT_EDITING_COMMAND_UNDO};
    case MenuItemKind::Redo: return {"_Redo", "<Control><Shift>z", WEBKIT_EDITING_COMMAND_REDO};
    case MenuItemKind::Cut: return {"Cu_t", "<Control>x", WEBKIT_EDITING_COMMAND_CUT};
    case MenuItemKind::Copy: return {"_Copy", "<Control>c", WEBKIT_EDITING_COMMAND_COPY};
    case MenuItemKind::Paste: return {"_Paste", "<Control>v", WEBKIT_EDITING_COMMAND_PASTE};
    // The default covers SelectAll. Custom and Separator never reach this switch because
    // build_item returns for them first.
    default: return {"Select _All", "<Control>a", WEBKIT_EDITING_COMMAND_SELECT_ALL};
  }
}

GtkWidget* build_item(const MenuItem& model, GtkAccelGroup* accel) {
  if (model.kind == MenuItemKind::Separator) return gtk_separator_menu_item_new();
  if (model.kind == MenuItemKind::Custom) {
    GtkWidget* item = gtk_menu_item_new_with_label(model.caption.c_str());
    gtk_widget_set_name(item, model.id.c_str());
    if (!model.hint.empty()) show_accelerator(item, accelerator_from_hint(model.hint).c_str());
    g_signal_connect(item, "activate", G_CALLBACK(on_custom_item), nullptr);
    return item;
  }
  StandardItem standard = standard_item(model.kind);
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(standard.label);
  if (standard.editing_command) {
    // Editing keys belong to the focused text in the page; the menu only shows them.
    gtk_widget_set_name(item, standard.editing_command);
    show_accelerator(item, standard.accelerator);
    // The command is a string constant passed as signal user data; the handler only reads it.
    g_signal_connect(item, "activate", G_CALLBACK(on_editing_command), const_cast<char*>(standard.editing_command));
  } else {
    gtk_widget_set_name(item, "quit");
    guint key = 0;
    GdkModifierType mods{};
    gtk_accelerator_parse(standard.accelerator, &key, &mods);
    // Quit is the only item added to the accel group, so Ctrl+Q works through the window itself.
    gtk_widget_add_accelerator(item, "activate", accel, key, mods, GTK_ACCEL_VISIBLE);
    show_accelerator(item, standard.accelerator);
    // The unary + turns the captureless lambda into a plain function pointer that G_CALLBACK can
    // cast.
    g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer) { request_close(); }), nullptr);
  }
  return item;
}

}  // namespace

GtkWidget* build_menu_bar(GtkAccelGroup* accel) {
  GtkWidget* bar = gtk_menu_bar_new();
  if (!bar) return nullptr;
  for (const Menu& menu_model : menu_bar_model()) {
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(menu_model.caption.c_str());
    GtkWidget* menu = gtk_menu_new();
    // Giving each submenu the group lets Quit's accelerator show and fire from its menu.
    gtk_menu_set_accel_group(GTK_MENU(menu), accel);
    for (const MenuItem& item : menu_model.items) gtk_menu_shell_append(GTK_MENU_SHELL(menu), build_item(item, accel));
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  }
  return bar;
}

void dispatch_menu_item(const char* id) {
  if (!id) return;
  std::string name = id;
  // help_about is handled here because menu_event_for has no entry for it.
  if (name == "help_about") {
    show_about_dialog(GTK_WINDOW(host_context().window));
    return;
  }
  // An id with no event, such as an unknown one, is silently ignored.
  if (auto event = menu_event_for(name)) emit_host_event(event->name, event->payload);
}

}  // namespace quillon::host
