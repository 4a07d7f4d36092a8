// The real GTK menu bar, built under a virtual display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "host/app/menu_bar.h"
#include "host/app/menu_model.h"

using namespace quillon::host;

namespace {

// One row of a menu as read back from the widgets; a separator is kept as an all-empty Shown, so
// expected lists can write {} in its place.
struct Shown {
  std::string name;         // widget name: custom id, editing command or "quit"
  std::string label;        // "" for separators
  std::string accelerator;  // shown accelerator, e.g. "Ctrl+O"
};

// Walks the direct children of a GtkMenu in order; for each non-separator it reads the widget name
// and the text of the item's child label, and, when that label is an accelerator label with a key
// bound, the shortcut rendered by gtk_accelerator_get_label.
std::vector<Shown> items_of(GtkWidget* menu) {
  std::vector<Shown> out;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* l = children; l; l = l->next) {
    GtkWidget* item = GTK_WIDGET(l->data);
    Shown shown;
    // Separators are checked first because they have no label child for gtk_bin_get_child to
    // return.
    if (GTK_IS_SEPARATOR_MENU_ITEM(item)) {
      out.push_back(shown);
      continue;
    }
    shown.name = gtk_widget_get_name(item);
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
    shown.label = gtk_label_get_text(GTK_LABEL(label));
    // Only accelerator labels can report a shortcut; a plain label leaves accelerator empty.
    if (GTK_IS_ACCEL_LABEL(label)) {
      guint key = 0;
      GdkModifierType mods{};
      gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, &mods);
      // A key of 0 means no shortcut is bound, so accelerator stays "", which is what the View and
      // Tools entries expect.
      if (key) {
        // The returned string belongs to the caller, hence the g_free after copying it.
        gchar* text = gtk_accelerator_get_label(key, mods);
        shown.accelerator = text;
        g_free(text);
      }
    }
    out.push_back(shown);
  }
  // Frees only the list nodes; the widgets still belong to the menu.
  g_list_free(children);
  return out;
}

TEST(MenuBar, HasEveryMenuItemWithItsShortcut) {
  // gtk_init_check returns false when no display can be opened, so the test stops here instead of
  // failing inside the GTK calls below.
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (run under xvfb-run)";
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // The same accelerator group is given to build_menu_bar and attached to the window, so the
  // shortcuts it registers belong to this window.
  GtkAccelGroup* accel = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(window), accel);
  GtkWidget* bar = build_menu_bar(accel);
  ASSERT_NE(bar, nullptr);
  gtk_container_add(GTK_CONTAINER(window), bar);
  gtk_widget_show_all(window);

  std::vector<std::string> captions;
  std::vector<std::vector<Shown>> menus;
  // Top-level items are read in order; gtk_menu_item_get_label returns the raw label with its
  // mnemonic underscore, hence "_File".
  GList* tops = gtk_container_get_children(GTK_CONTAINER(bar));
  for (GList* l = tops; l; l = l->next) {
    captions.push_back(gtk_menu_item_get_label(GTK_MENU_ITEM(l->data)));
    menus.push_back(items_of(gtk_menu_item_get_submenu(GTK_MENU_ITEM(l->data))));
  }
  g_list_free(tops);
  EXPECT_EQ(captions, (std::vector<std::string>{"_File", "_Edit", "_View", "_Tools", "_Help"}));
  // Stops before menus[0] to menus[4] are indexed when fewer than five top-level menus were found.
  ASSERT_EQ(menus.size(), 5u);

  // A size mismatch ends only this lambda call, so the remaining menus are still compared; each
  // field is then checked by position and tagged with menu name and index.
  auto expect_menu = [](const std::vector<Shown>& got, const std::vector<Shown>& want, const char* which) {
    ASSERT_EQ(got.size(), want.size()) << which;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].name, want[i].name) << which << " item " << i;
      EXPECT_EQ(got[i].label, want[i].label) << which << " item " << i;
      EXPECT_EQ(got[i].accelerator, want[i].accelerator) << which << " item " << i;
    }
  };
  // "Shift+Ctrl+S" is how gtk_accelerator_get_label renders Shift together with Control.
  expect_menu(menus[0],
              {{"file_open", "Open...", "Ctrl+O"},
               {"file_save", "Save", "Ctrl+S"},
               {"file_save_as", "Save As...", "Shift+Ctrl+S"},
               {},
               {"quit", "Quit", "Ctrl+Q"}},
              "File");
  // Edit items are named by their editing command rather than by a lowercase custom id.
  expect_menu(menus[1],
              {{"Undo", "Undo", "Ctrl+Z"},
               {"Redo", "Redo", "Shift+Ctrl+Z"},
               {},
               {"Cut", "Cut", "Ctrl+X"},
               {"Copy", "Copy", "Ctrl+C"},
               {"Paste", "Paste", "Ctrl+V"},
               {"SelectAll", "Select All", "Ctrl+A"}},
              "Edit");
  expect_menu(menus[2],
              {{"view_text", "Text Editor", ""},
               {},
               {"view_tree", "Tree View", ""},
               {"view_graph", "Graph View", ""},
               {"view_node", "Node View", ""},
               {"view_table", "Table View", ""},
               {},
               {"view_stats", "Stats", ""},
               {"view_jq", "JQ Filter", ""}},
              "View");
  expect_menu(menus[3],
              {{"tools_viewer", "JSON Viewer", ""},
               {"tools_diff", "JSON Diff", ""},
               {"tools_schema", "Schema", ""},
               {"tools_jwt", "JWT Decoder", ""},
               {},
               {"tools_encoder", "Encoder / Decoder", ""},
               {"tools_types", "Types", ""},
               {"tools_compare", "Text Compare", ""}},
              "Tools");
  // About carries no shortcut; the next test shows it also has no event.
  expect_menu(menus[4],
              {{"help_check_updates", "Check for Updates...", "Shift+Ctrl+U"}, {}, {"help_about", "About Quillon", ""}},
              "Help");
  // Destroying the window also destroys the bar and its submenus.
  gtk_widget_destroy(window);
}

// Custom ids map to an event name plus an optional payload: all View ids share one event and
// differ by tab name, all Tools ids share the navigate event and differ by route path.
TEST(MenuModel, EveryCustomItemExceptAboutSendsItsEvent) {
  struct Case {
    const char* id;
    const char* event;
    const char* payload;  // nullptr: none
  };
  const Case cases[] = {
      {"file_open", "quillon://open", nullptr},          {"file_save", "quillon://save", nullptr},
      {"file_save_as", "quillon://save-as", nullptr},    {"view_text", "quillon://view-tab", "text"},
      {"view_tree", "quillon://view-tab", "tree"},       {"view_graph", "quillon://view-tab", "graph"},
      {"view_node", "quillon://view-tab", "node"},       {"view_table", "quillon://view-tab", "table"},
      {"view_stats", "quillon://view-tab", "stats"},     {"view_jq", "quillon://view-tab", "jq"},
      {"tools_viewer", "quillon://navigate", "/"},       {"tools_diff", "quillon://navigate", "/json-diff"},
      {"tools_schema", "quillon://navigate", "/json-schema"}, {"tools_jwt", "quillon://navigate", "/jwt-decoder"},
      {"tools_encoder", "quillon://navigate", "/encoder-decoder"},
      {"tools_types", "quillon://navigate", "/json-types"},
      {"tools_compare", "quillon://navigate", "/compare-view"},
      {"help_check_updates", "quillon://check-updates", nullptr},
  };
  for (const auto& c : cases) {
    auto event = menu_event_for(c.id);
    // An id without an event ends the whole test here, since the remaining checks would
    // dereference an empty result.
    ASSERT_TRUE(event) << c.id;
    EXPECT_EQ(event->name, c.event) << c.id;
    // A nullptr payload in the table must match an empty optional, not an empty string.
    EXPECT_EQ(event->payload, c.payload ? std::optional<std::string>(c.payload) : std::nullopt) << c.id;
  }
  // The About item and an unknown id both yield no event.
  EXPECT_FALSE(menu_event_for("help_about"));
  EXPECT_FALSE(menu_event_for("nothing"));
}

}  // namespace
