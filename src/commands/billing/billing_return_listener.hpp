#pragma once

#include <chrono>

#include "lib/result.hpp"
#include "shell/shell.hpp"

namespace palvinor {

struct BillingListenerTimings {
  std::chrono::milliseconds lifetime{std::chrono::minutes(30)};
  std::chrono::milliseconds acceptPoll{200};
};

// Opens a one-shot listener on 127.0.0.1 and serves it on a thread of its
// own: requests without a `status` get 404; the first with one gets its page,
// the main window is asked for the keyboard focus (not shown), "billing:return"
// carries the status to the page, and the listener closes. It also closes,
// silently, when its lifetime ends. Answers the port, or "loopback: …".
Result<int> start_billing_return_listener(Shell& shell, BillingListenerTimings timings = {});

}  // namespace palvinor
