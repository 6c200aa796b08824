#include "commands/billing/billing_return_listener.hpp"

#include <thread>

#include "commands/billing/billing_return.hpp"
#include "commands/loopback/loopback_answer.hpp"
#include "commands/loopback/loopback_socket.hpp"

namespace palvinor {
namespace {

void serve(LoopbackListener listener, Shell& shell, BillingListenerTimings timings) {
  if (!listener.makeNonBlocking().ok()) return;
  const auto deadline = std::chrono::steady_clock::now() + timings.lifetime;
  while (std::chrono::steady_clock::now() < deadline) {
    auto accepted = listener.accept();
    if (std::holds_alternative<LoopbackListener::NothingWaiting>(accepted)) {
      std::this_thread::sleep_for(timings.acceptPoll);
      continue;
    }
    if (std::holds_alternative<LoopbackListener::AcceptFailed>(accepted)) return;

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

Result<int> start_billing_return_listener(Shell& shell, BillingListenerTimings timings) {
  auto opened = LoopbackListener::open();
  if (!opened.ok()) return Result<int>::failure("loopback: " + opened.error());
  const int port = opened.value().port();
  std::thread(serve, std::move(opened.value()), std::ref(shell), timings).detach();
  return Result<int>::success(port);
}

}  // namespace palvinor
