/*
 * Runs the desktop Google sign-in from a worker thread. It opens a loopback listener whose port
 * forms the redirect address, makes the PKCE values, builds the consent address and has the main
 * thread open it in the browser. It then waits, on a thread of its own, for the redirect's code.
 * It posts that code with the verifier and the same redirect address to the backend, whose answer
 * starts the session. Each failing step returns early with a prefixed error, so no later step
 * runs.
 */
#include "commands/auth/google_login.hpp"

#include <future>
#include <nlohmann/json.hpp>

#include "commands/auth/google_authorization.hpp"
#include "commands/auth/pkce.hpp"
#include "commands/auth/session_commands.hpp"
#include "commands/auth/sign_in_rejection.hpp"
#include "commands/auth/token_answer.hpp"
#include "commands/auth/token_vault.hpp"

namespace palvinor {
namespace {

using TokenResult = Result<std::string>;

// The shell's opener belongs to the main thread; this worker waits for it.
Status openOnMainThread(Shell& shell, const std::string& url) {
  // The promise lives in a shared_ptr that is copied into the posted task. get() blocks this
  // worker until the main thread sets the promise, so the task's reference to shell stays valid
  // while it runs.
  auto opened = std::make_shared<std::promise<Status>>();
  auto answer = opened->get_future();
  shell.postToMain([&shell, url, opened] { opened->set_value(shell.openUrl(url)); });
  return answer.get();
}

HttpRequest exchangeRequest(const std::string& apiBase, const std::string& code,
                            const std::string& verifier, const std::string& redirectUri) {
  HttpRequest request;
  request.method = "POST";
  request.url = apiBase + "/auth/google/desktop";
  request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
  request.body =
      nlohmann::json{{"code", code}, {"codeVerifier", verifier}, {"redirectUri", redirectUri}}
          .dump();
  return request;
}

// The blocking wait runs on a thread of its own, like a blocking pool's task,
// so a fault in it ends as "loopback task: …" rather than taking the worker.
TokenResult awaitCallback(LoopbackListener listener, const std::string& state,
                          GoogleWaitTimings timings) {
  try {
    auto waiting =
        std::async(std::launch::async, waitForGoogleCallback, std::move(listener), state, timings);
    return waiting.get();
  } catch (const std::exception& e) {
    return TokenResult::failure(std::string("loopback task: ") + e.what());
  }
}

}  // namespace

TokenResult google_login(const SessionServices& services, Shell& shell,
                         const GoogleSignInConfig& config) {
  auto listener = LoopbackListener::open();
  if (!listener.ok()) return TokenResult::failure("loopback: " + listener.error());
  // The backend's exchange must receive the same redirect address that the consent page was given,
  // so it is built once here and reused in exchangeRequest.
  const std::string redirectUri = "http://127.0.0.1:" + std::to_string(listener.value().port());

  auto pkce = makePkceValues();
  if (!pkce.ok()) return TokenResult::failure("auth url: " + pkce.error());
  const auto& values = pkce.value();

  auto url = authorizationUrl(
      {config.authorizeEndpoint, config.clientId, redirectUri, values.challenge, values.state});
  if (!url.ok()) return TokenResult::failure("auth url: " + url.error());

  if (auto opened = openOnMainThread(shell, url.value()); !opened.ok()) {
    return TokenResult::failure("browser: " + opened.error());
  }

  // The listener is moved into the wait, which closes it before returning, so no later step may
  // touch listener.value().
  auto code = awaitCallback(std::move(listener.value()), values.state, config.timings);
  if (!code.ok()) return code;

  auto response = services.auth.http.send(
      exchangeRequest(services.auth.apiBase, code.value(), values.verifier, redirectUri));
  if (!response.ok()) return TokenResult::failure("network: " + response.error());
  const long status = response.value().status;
  if (status < 200 || status > 299) {
    return TokenResult::failure(
        signInRejection(status, response.value().body, "Google login failed"));
  }
  return startSessionFromAnswer(services, response.value().body);
}

}  // namespace palvinor
