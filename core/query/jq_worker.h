#pragma once
// The jq worker: a child process (`quillon --jq-worker`) that runs jq filters
// for the query panel, so that a filter that never ends can be stopped by
// killing the process and a libjq crash never reaches the window.
//
// The messages it exchanges with its client are in jq_frames.h.

namespace quillon {

// The worker process's body: readies the process for running filters
// (jq_containment.h; it is the first to go should the machine run out of
// memory; standard output, when it is `out_fd`, is moved aside so that no
// stray print can break a frame), then serves requests. Returns the process
// exit status (0 when the client closed the channel).
int run_jq_worker(int in_fd, int out_fd);

// Serves requests from `in_fd` until it closes; answers on `out_fd`. Returns
// 0 when the client closed the channel, 1 when an answer could not be sent.
int serve_jq_requests(int in_fd, int out_fd);

}  // namespace quillon
