#include "host/app/close_guard.h"

#include <string>

#include "core/document/write.h"
#include "host/common/host_context.h"

namespace quillon::host {

namespace {

constexpr const char* kCloseRequestedEvent = "quillon://close-requested";
// Long enough for a busy page to finish what it is doing; short enough that a
// stuck page does not leave the user wondering why nothing happens.
constexpr guint kPageAnswerSeconds = 5;

struct CloseState {
  bool pending = false;   // the page has been asked and has not finished answering
  bool closing = false;   // the window is going; nothing asks any more
  guint fallback = 0;     // timer for a page that never answers
};

CloseState& state() {
  static CloseState s;
  return s;
}

void stop_fallback() {
  if (state().fallback) {
    g_source_remove(state().fallback);
    state().fallback = 0;
  }
}

bool ask_close_anyway() {
  GtkWidget* dialog =
      gtk_message_dialog_new(GTK_WINDOW(host_context().window), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                             GTK_BUTTONS_NONE, "%s", "Quillon is not responding.");
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                           "Close the window anyway? Unsaved changes will be lost.");
  gtk_window_set_title(GTK_WINDOW(dialog), "Close Quillon");
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Wait", GTK_RESPONSE_CANCEL, "_Close Anyway", GTK_RESPONSE_ACCEPT,
                         nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  bool close = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
  gtk_widget_destroy(dialog);
  return close;
}

gboolean on_page_silent(gpointer) {
  state().fallback = 0;
  if (state().closing) return G_SOURCE_REMOVE;
  bool close = ask_close_anyway();
  state().pending = false;
  if (close) close_now();
  return G_SOURCE_REMOVE;
}

void on_delivered(GObject* view, GAsyncResult* res, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), res, &error);
  int listeners = 0;
  if (value) {
    if (jsc_value_is_number(value)) listeners = jsc_value_to_int32(value);
    g_object_unref(value);
  }
  g_clear_error(&error);
  if (state().closing || !state().pending) return;
  // Nobody in the page guards unsaved work (not loaded yet, or a page without
  // the workspace): nothing can be lost by closing.
  if (listeners <= 0) close_now();
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer) {
  if (state().closing) return FALSE;
  request_close();
  return TRUE;
}

}  // namespace

void install_close_guard(GtkWidget* window) {
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), nullptr);
}

void request_close() {
  CloseState& s = state();
  if (s.closing || s.pending) return;
  WebKitWebView* view = host_context().view;
  if (!view) return close_now();
  s.pending = true;
  s.fallback = g_timeout_add_seconds(kPageAnswerSeconds, on_page_silent, nullptr);
  std::string script = "window.__quillonHostEvent ? window.__quillonHostEvent(" + json_string(kCloseRequestedEvent) +
                       ", null) : 0";
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      "quillon-close-request", nullptr, on_delivered, nullptr);
}

void close_request_taken() { stop_fallback(); }

void close_request_finished() {
  stop_fallback();
  state().pending = false;
}

void close_now() {
  CloseState& s = state();
  if (s.closing) return;
  s.closing = true;
  stop_fallback();
  g_idle_add(
      [](gpointer) -> gboolean {
        if (host_context().window) gtk_widget_destroy(host_context().window);
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

}  // namespace quillon::host
