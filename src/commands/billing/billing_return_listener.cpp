#include "commands/billing/billing_return_listener.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "commands/billing/billing_return.hpp"
#include "commands/loopback/loopback_answer.hpp"
#include "commands/loopback/loopback_socket.hpp"

namespace palvinor {

class BillingReturnListeners::StopSignal {
 public:
  void raise() {
    {
      std::lock_guard lock(mutex_);
      raised_ = true;
    }
    changed_.notify_all();
  }

  bool raised() {
    std::lock_guard lock(mutex_);
    return raised_;
  }

  // Waits up to `period`; true when the listener is to close. Waking at
  // once on a stop closes the older port before the page can use the newer.
  bool waitFor(std::chrono::milliseconds period) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, period, [this] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

namespace {

using StopSignal = BillingReturnListeners::StopSignal;

void serve(LoopbackListener listener, Shell& shell, BillingListenerTimings timings,
           std::shared_ptr<StopSignal> stop) {
  if (!listener.makeNonBlocking().ok()) return;
  const auto deadline = std::chrono::steady_clock::now() + timings.lifetime;
  while (std::chrono::steady_clock::now() < deadline && !stop->raised()) {
    auto accepted = listener.accept();
    if (std::holds_alternative<LoopbackListener::NothingWaiting>(accepted)) {
      if (stop->waitFor(timings.acceptPoll)) return;
      continue;
    }
    if (std::holds_alternative<LoopbackListener::AcceptFailed>(accepted)) return;
    // A connection that raced the stop is closed unanswered: a superseded
    // checkout reports nothing.
    if (stop->raised()) return;

    auto& connection = std::get<LoopbackConnection>(accepted);
    auto status =
        billingReturnStatus(connection.readOnce(kLoopbackReadTimeout, kLoopbackReadLimit));
    if (!status) {
      connection.writeAll(loopbackNotFoundAnswer());
      continue;
    }
    connection.writeAll(loopbackOkAnswer(billingReturnPage(*status)));
    // Window and webview calls belong on the main thread.
    shell.postToMain([&shell, status = *status] {
      if (shell.hasMainWindow()) shell.requestFocus();
      shell.emit(kBillingReturnEvent, status);
    });
    return;
  }
}

}  // namespace

BillingReturnListeners::BillingReturnListeners(Shell& shell, BillingListenerTimings timings)
    : shell_(shell), timings_(timings) {}

BillingReturnListeners::~BillingReturnListeners() {
  if (current_) current_->raise();
}

Result<int> BillingReturnListeners::start() {
  // Opened before the older one closes, so the two never share a port and
  // the page cannot mistake one for the other.
  auto opened = LoopbackListener::open();
  if (current_) current_->raise();
  current_.reset();
  if (!opened.ok()) return Result<int>::failure("loopback: " + opened.error());
  const int port = opened.value().port();
  current_ = std::make_shared<StopSignal>();
  std::thread(serve, std::move(opened.value()), std::ref(shell_), timings_, current_).detach();
  return Result<int>::success(port);
}

}  // namespace palvinor
