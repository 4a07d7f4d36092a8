/*
 * Holds the menu bar's layout and the map from item id to host event. Both are function-local
 * statics, built on first call and returned for the rest of the run. The helpers fill MenuItem in
 * field order (kind, id, caption, hint), so standard items and separators carry empty strings and
 * get their text from the builder. The two tables are linked by id: every custom id in the layout
 * has an event except help_about, which the menu bar handles itself.
 */
#include "host/app/menu_model.h"

#include <map>

namespace quillon::host {

namespace {
// The default empty hint means no shortcut is drawn, because build_item skips empty hints.
MenuItem custom(const char* id, const char* caption, const char* hint = "") {
  return {MenuItemKind::Custom, id, caption, hint};
}
MenuItem separator() { return {MenuItemKind::Separator, "", "", ""}; }
MenuItem standard(MenuItemKind kind) { return {kind, "", "", ""}; }
}  // namespace

const std::vector<Menu>& menu_bar_model() {
  // Built once on first use; later calls return the same vector, so references to it stay valid.
  static const std::vector<Menu> menus = {
      {"_File",
       {custom("file_open", "Open...", "Ctrl+O"), custom("file_save", "Save", "Ctrl+S"),
        custom("file_save_as", "Save As...", "Ctrl+Shift+S"), separator(), standard(MenuItemKind::Quit)}},
      {"_Edit",
       {standard(MenuItemKind::Undo), standard(MenuItemKind::Redo), separator(), standard(MenuItemKind::Cut),
        standard(MenuItemKind::Copy), standard(MenuItemKind::Paste), standard(MenuItemKind::SelectAll)}},
      {"_View",
       {custom("view_text", "Text Editor"), separator(), custom("view_tree", "Tree View"),
        custom("view_graph", "Graph View"), custom("view_node", "Node View"), custom("view_table", "Table View"),
        separator(), custom("view_stats", "Stats"), custom("view_jq", "JQ Filter")}},
      {"_Tools",
       {custom("tools_viewer", "JSON Viewer"), custom("tools_diff", "JSON Diff"), custom("tools_schema", "Schema"),
        custom("tools_jwt", "JWT Decoder"), separator(), custom("tools_encoder", "Encoder / Decoder"),
        custom("tools_types", "Types"), custom("tools_compare", "Text Compare")}},
      {"_Help",
       {custom("help_check_updates", "Check for Updates...", "Ctrl+Shift+U"), separator(),
        custom("help_about", "About Quillon")}},
  };
  return menus;
}

std::optional<HostEvent> menu_event_for(const std::string& id) {
  // The view items share one event name and differ only by payload. Items with a nullopt payload
  // send null as their payload.
  static const std::map<std::string, HostEvent> events = {
      {"file_open", {"quillon://open", std::nullopt}},
      {"file_save", {"quillon://save", std::nullopt}},
      {"file_save_as", {"quillon://save-as", std::nullopt}},
      {"view_text", {"quillon://view-tab", "text"}},
      {"view_tree", {"quillon://view-tab", "tree"}},
      {"view_graph", {"quillon://view-tab", "graph"}},
      {"view_node", {"quillon://view-tab", "node"}},
      {"view_table", {"quillon://view-tab", "table"}},
      {"view_stats", {"quillon://view-tab", "stats"}},
      {"view_jq", {"quillon://view-tab", "jq"}},
      {"tools_viewer", {"quillon://navigate", "/"}},
      {"tools_diff", {"quillon://navigate", "/json-diff"}},
      {"tools_schema", {"quillon://navigate", "/json-schema"}},
      {"tools_jwt", {"quillon://navigate", "/jwt-decoder"}},
      {"tools_encoder", {"quillon://navigate", "/encoder-decoder"}},
      {"tools_types", {"quillon://navigate", "/json-types"}},
      {"tools_compare", {"quillon://navigate", "/compare-view"}},
      {"help_check_updates", {"quillon://check-updates", std::nullopt}},
  };
  auto it = events.find(id);
  // Any id missing from the map, including help_about, gives nullopt.
  if (it == events.end()) return std::nullopt;
  return it->second;
}

}  // namespace quillon::host
