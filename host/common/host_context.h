#pragma once
// What the running host holds: the window, its view and the per-run choices.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "core/api/document_store.h"
#include "host/files/file_access.h"

namespace quillon::host {

struct HostContext {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitWebContext* web_context = nullptr;
  std::vector<std::string> args;  // the command line as given, program path first
  std::string web_root;           // the packaged interface
  bool automation = false;
  bool inspect = false;
  ChosenPaths chosen_paths;
  DocumentStore documents;
};

HostContext& host_context();

}  // namespace quillon::host
