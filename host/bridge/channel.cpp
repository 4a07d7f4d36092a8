/*
 * Receives the page's script messages, checks that each is an object with a string command and
 * object args, and hands it to the host command dispatcher. The reply and the JS context are kept
 * alive until the command answers, which may happen after the handler has returned.
 * install_channel both injects the bridge script and registers the handler that script looks for.
 */
#include "host/bridge/channel.h"

#include <jsc/jsc.h>

#include <string>

#include "core/document/parse.h"
#include "host/bridge/bridge_script.h"
#include "host/bridge/host_commands.h"

namespace quillon::host {

namespace {

void reply_error(WebKitScriptMessageReply* reply, const std::string& text) {
  webkit_script_message_reply_return_error_message(reply, text.c_str());
}

// Sets ok only for a property that exists and is a string; any other value gives false and an
// empty result. The fetched value is released in every case.
std::string string_property(JSCValue* object, const char* name, bool* ok) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  *ok = value && jsc_value_is_string(value);
  std::string out;
  if (*ok) {
    gchar* s = jsc_value_to_string(value);
    out = s;
    g_free(s);
  }
  if (value) g_object_unref(value);
  return out;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  if (!jsc_value_is_object(message) || jsc_value_is_array(message)) {
    reply_error(reply, "A host message must be an object with a command name");
    return TRUE;
  }
  bool has_name = false;
  std::string command = string_property(message, "command", &has_name);
  if (!has_name) {
    reply_error(reply, "A host message must be an object with a command name");
    return TRUE;
  }
  // Missing, undefined or null args become an empty object; arrays and other non-objects are
  // refused before any command runs.
  std::string args_json = "{}";
  JSCValue* args = jsc_value_object_get_property(message, "args");
  if (args && !jsc_value_is_undefined(args) && !jsc_value_is_null(args)) {
    gchar* json = jsc_value_is_object(args) && !jsc_value_is_array(args) ? jsc_value_to_json(args, 0) : nullptr;
    if (!json) {
      g_object_unref(args);
      reply_error(reply, "invalid args for command `" + command + "`: expected an object of JSON values");
      return TRUE;
    }
    args_json = json;
    g_free(json);
  }
  if (args) g_object_unref(args);

  auto parsed = parse_json(args_json);
  if (!parsed.ok() || parsed.value().kind(0) != Kind::Object) {
    reply_error(reply, "invalid args for command `" + command + "`: expected an object of JSON values");
    return TRUE;
  }

  // Both references are taken because the command may answer after this handler returns; the
  // answer callback drops both of them.
  JSCContext* js = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  WebKitScriptMessageReply* held = webkit_script_message_reply_ref(reply);
  dispatch_host_command(command, parsed.value(), [js, held](CallOutput answer) {
    if (answer.ok) {
      // An answer whose JSON text does not parse reaches the page as null, not as an error.
      JSCValue* value = jsc_value_new_from_json(js, answer.json.c_str());
      if (!value) value = jsc_value_new_null(js);
      webkit_script_message_reply_return_value(held, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(held, answer.error.c_str());
    }
    webkit_script_message_reply_unref(held);
    g_object_unref(js);
  });
  // TRUE tells WebKit that this handler takes charge of the reply, now or later.
  return TRUE;
}

}  // namespace

void install_channel(WebKitUserContentManager* manager) {
  WebKitUserScript* script = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  // The signal is connected before the handler name is registered, so a message cannot arrive
  // while no handler is connected.
  g_signal_connect(manager, "script-message-with-reply-received::quillon", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "quillon", nullptr);
}

}  // namespace quillon::host
