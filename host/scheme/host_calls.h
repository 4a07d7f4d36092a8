#pragma once
// Calls served by the host itself beside the core table: jq filters, which run
// in the killable worker process, and the user's chosen files, whose texts are
// too big for the message channel (it stalls the window for seconds at 100 MB).

#include <optional>
#include <string>
#include <string_view>

#include "core/api/call_table.h"

namespace quillon::host {

bool is_host_call(std::string_view name);

// jq_run {id, filter} with the JSON text as body → {superseded, result, error};
// jq_close {} stops the worker (the JQ tab went away).
// file_read {path} → {size, textId} with the file's text as body (held for the page to name); file_write {path} with
// the text as body → null. Both serve only paths the user chose in this run.
// export_save {format, fileName, table?} with the JSON text as body (or textId): the
// export is written off the main thread, then the save dialog asks where, and the
// host writes the file itself → {path}, {path: null} when cancelled, or the
// writer's or the file system's message. The exported text never reaches the page.
CallOutput run_host_call(std::string_view name, std::string_view args_json, std::string_view body);

// The part of a host call that must run on the main thread (dialogs), given what
// run_host_call answered; other calls pass through unchanged.
CallOutput finish_host_call(std::string_view name, CallOutput out);

}  // namespace quillon::host
