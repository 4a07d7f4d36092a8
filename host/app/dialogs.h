#pragma once
// The host's own file dialogs. A path they answer becomes readable and
// writable by the page for the rest of the run.

#include <optional>
#include <string>
#include <vector>

namespace quillon::host {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

std::optional<std::string> run_open_dialog(const std::vector<FileFilter>& filters);
std::optional<std::string> run_save_dialog(const std::string& suggested_name, const std::vector<FileFilter>& filters);
// The save dialog of an export: the suggested name, filtered by its extension.
std::optional<std::string> run_export_save_dialog(const std::string& suggested_name);
void run_message_dialog(const std::string& title, const std::string& message);

enum class UnsavedChoice { Save, Discard, Cancel };
// Escape or closing the question counts as Cancel: nothing is lost by accident.
UnsavedChoice run_unsaved_changes_dialog(const std::string& title, const std::string& message);

}  // namespace quillon::host
