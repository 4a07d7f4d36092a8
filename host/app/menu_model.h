#pragma once
// The native menu as data: what each menu holds and what each custom item
// sends to the page. The GTK menu bar is built from these tables.

#include <optional>
#include <string>
#include <vector>

namespace quillon::host {

enum class MenuItemKind { Custom, Separator, Quit, Undo, Redo, Cut, Copy, Paste, SelectAll };

struct MenuItem {
  MenuItemKind kind;
  std::string id;       // custom items only
  std::string caption;  // custom items only
  std::string hint;     // shortcut shown beside a custom item, e.g. "Ctrl+O" (not bound)
};

struct Menu {
  std::string caption;  // with a GTK mnemonic underscore, e.g. "_File"
  std::vector<MenuItem> items;
};

const std::vector<Menu>& menu_bar_model();

struct HostEvent {
  std::string name;                    // "quillon://view-tab"
  std::optional<std::string> payload;  // none: null
};

// The event a custom item sends; nullopt for ids without an event (help_about, unknown).
std::optional<HostEvent> menu_event_for(const std::string& id);

}  // namespace quillon::host
