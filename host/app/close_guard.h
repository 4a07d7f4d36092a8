#pragma once
// Closing the window (its close button or Quit) first asks the page, which holds
// the user's unsaved work: the page answers by asking Save / Discard / Cancel and
// then calling close_window, or by doing nothing when the user cancels. A page
// that is not listening lets the window close at once; a page that does not
// answer at all gets a native "close anyway?" question rather than a window that
// can never be closed.

#include <gtk/gtk.h>

namespace quillon::host {

void install_close_guard(GtkWidget* window);

// The close button and Quit come here.
void request_close();

// The page took the request over (it is asking the user): no fallback question.
void close_request_taken();
// The page's question was answered: a later request asks again.
void close_request_finished();

// Closes for good, after the current event (so a pending reply can still be sent).
void close_now();

}  // namespace quillon::host
