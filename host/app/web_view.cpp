/*
 * Creates the WebKit context and view that the host uses, and keeps the page's navigation within
 * the app origin. The context stores site data under the user's data and cache directories, runs
 * sandboxed and serves the app scheme. With automation on, it hands the existing view to each
 * automation session. The view gets the bridge's content manager and fixed settings. Its policy
 * handler refuses new windows and navigation outside the origin, and a page-initiated close
 * destroys the main window. create_web_context must run before create_web_view.
 */
#include "host/app/web_view.h"

#include <string>

#include "host/bridge/channel.h"
#include "host/common/identity.h"
#include "host/scheme/app_scheme.h"
#include "host/scheme/scheme_rules.h"

namespace quillon::host {

namespace {

bool is_app_uri(const char* uri) {
  std::string prefix = std::string(kAppOrigin) + "/";
  // The trailing slash keeps an origin that merely begins with the same characters from matching.
  // A null uri counts as outside.
  return uri && std::string(uri).compare(0, prefix.size(), prefix) == 0;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // New-window requests are refused whatever their target, app pages included.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The page lives at app://quillon/ only; links leave through open_external_url.
    if (!is_app_uri(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  // FALSE leaves every other decision, including navigation within the app origin, to WebKit's
  // default handling.
  return FALSE;
}

// Returning null refuses the new view that the page asked for.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Automation sessions drive the one existing view instead of getting a new one.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer) { return host_context().view; }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "quillon");
  webkit_application_info_set_version(info, 0, 1, 8);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), nullptr);
}

}  // namespace

WebKitWebContext* create_web_context(HostContext& ctx) {
  std::string data_dir = std::string(g_get_user_data_dir()) + "/quillon";
  std::string cache_dir = std::string(g_get_user_cache_dir()) + "/quillon";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  // The context keeps its own reference to the data manager, so the local one is dropped.
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(context);
  if (ctx.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  }
  return context;
}

WebKitWebView* create_web_view(HostContext& ctx) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The channel is installed before the view is created, so it is present from the page's first
  // load.
  install_channel(content);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ctx.web_context,
                                            "user-content-manager", content, "is-controlled-by-automation",
                                            ctx.automation ? TRUE : FALSE, nullptr));
  // The view holds the content manager from here on.
  g_object_unref(content);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  // Developer extras, and so the inspector, are enabled only with --inspect.
  webkit_settings_set_enable_developer_extras(settings, ctx.inspect ? TRUE : FALSE);
  // Together with the new-window policy and the null create handler, this stops scripts from
  // opening windows.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  if (!ctx.inspect) {
    // No "Inspect Element" in the context menu without --inspect.
    g_signal_connect(view, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
                       // The walk stops at the first match because removing an item changes the
                       // list being walked. Returning FALSE lets WebKit show the edited menu.
                       GList* items = webkit_context_menu_get_items(menu);
                       for (GList* l = items; l; l = l->next) {
                         auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
                         if (webkit_context_menu_item_get_stock_action(item) ==
                             WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) {
                           webkit_context_menu_remove(menu, item);
                           break;
                         }
                       }
                       return FALSE;
                     }),
                     nullptr);
  }
  // A close requested by the page destroys the window directly, without going through
  // request_close, and the window's destroy handler then ends the main loop.
  g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer) {
                     if (host_context().window) gtk_widget_destroy(host_context().window);
                   }),
                   nullptr);
  return view;
}

}  // namespace quillon::host
