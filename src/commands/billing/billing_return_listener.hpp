#pragma once

#include <chrono>
#include <memory>

#include "base/result.hpp"
#include "shell/shell.hpp"

namespace palvinor {

struct BillingListenerTimings {
  std::chrono::milliseconds lifetime{std::chrono::minutes(30)};
  std::chrono::milliseconds acceptPoll{200};
};

// The billing return listener, one at a time. Each start opens a one-shot
// listener on 127.0.0.1 and serves it on a thread of its own: requests
// without a `status` get 404; the first with one gets its page, the main
// window is asked for the keyboard focus (not shown), "billing:return"
// carries the status to the page, and the listener closes. It also closes,
// silently, when its lifetime ends or when a newer listener starts: only the
// checkout the page opened last may report back, and an abandoned one does
// not keep a port open for half an hour.
class BillingReturnListeners {
 public:
  explicit BillingReturnListeners(Shell& shell, BillingListenerTimings timings = {});
  ~BillingReturnListeners();
  BillingReturnListeners(const BillingReturnListeners&) = delete;
  BillingReturnListeners& operator=(const BillingReturnListeners&) = delete;

  // Closes the open listener, if any, and opens a new one. Answers its port,
  // or "loopback: …". Call on the main thread.
  Result<int> start();

  // Tells a listener's thread to close; shared with that thread, which may
  // outlive this object.
  class StopSignal;

 private:
  Shell& shell_;
  BillingListenerTimings timings_;
  std::shared_ptr<StopSignal> current_;
};

}  // namespace palvinor
