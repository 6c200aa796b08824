/*
 * Serves the browser redirect of a Google sign-in on the loopback listener until a code, a
 * cancellation, a state mismatch, an accept failure or the deadline ends the wait. The listener is
 * polled without blocking. Each accepted connection is read once, parsed and judged against the
 * expected state, and every judged request gets an HTTP answer before the loop continues or
 * returns.
 */
#include "commands/auth/google_loopback_wait.hpp"

#include <thread>

#include "commands/auth/google_callback.hpp"
#include "commands/loopback/loopback_answer.hpp"

namespace palvinor {
namespace {

using Waited = Result<std::string>;

std::string notCompletedAnswer() {
  return loopbackOkAnswer(closeTabPage("Sign-in was not completed",
                                       "You can close this tab and try again from the app."));
}

}  // namespace

Waited waitForGoogleCallback(LoopbackListener listener, const std::string& expectedState,
                             GoogleWaitTimings timings) {
  // Without non-blocking mode, accept could wait past the deadline for a connection that never
  // arrives.
  if (auto switched = listener.makeNonBlocking(); !switched.ok()) {
    return Waited::failure("loopback: " + switched.error());
  }
  const auto deadline = std::chrono::steady_clock::now() + timings.deadline;
  while (std::chrono::steady_clock::now() < deadline) {
    auto accepted = listener.accept();
    if (std::holds_alternative<LoopbackListener::NothingWaiting>(accepted)) {
      std::this_thread::sleep_for(timings.acceptPoll);
      continue;
    }
    if (auto* failed = std::get_if<LoopbackListener::AcceptFailed>(&accepted)) {
      return Waited::failure("loopback: " + failed->error);
    }
    auto& connection = std::get<LoopbackConnection>(accepted);
    auto callback =
        parseGoogleCallback(connection.readOnce(kLoopbackReadTimeout, kLoopbackReadLimit));
    auto outcome = judgeGoogleCallback(callback, expectedState);
    // Requests without a code, and errors that carry another state, get a 404 while the loop keeps
    // waiting until the deadline.
    if (std::holds_alternative<KeepWaiting>(outcome)) {
      connection.writeAll(loopbackNotFoundAnswer());
      continue;
    }
    if (auto* cancelled = std::get_if<SignInCancelled>(&outcome)) {
      connection.writeAll(notCompletedAnswer());
      return Waited::failure("Google sign-in was cancelled (" + cancelled->error + ")");
    }
    if (std::holds_alternative<StateMismatch>(outcome)) {
      connection.writeAll(notCompletedAnswer());
      return Waited::failure(kGoogleStateMismatch);
    }
    connection.writeAll(loopbackOkAnswer(closeTabPage("Signed in", kReturnToAppSentence)));
    return Waited::success(std::get<CodeReceived>(outcome).code);
  }
  return Waited::failure(kGoogleTimeout);
}

}  // namespace palvinor
