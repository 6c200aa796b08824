/*
 * Implements the session commands over the credential store, the backend and a generation counter.
 * Sign-ins and logout advance the generation around their store write or delete. refresh_session
 * reads the token in the current generation and talks to the backend with no generation lock held.
 * It then writes only if the generation is unchanged, so a slow refresh cannot undo a newer
 * sign-in or sign-out. The auth state's refresh lock keeps refreshes one at a time.
 */
#include "commands/auth/session_commands.hpp"

#include <mutex>
#include <optional>

#include "commands/auth/session_requests.hpp"
#include "commands/auth/sign_in_rejection.hpp"
#include "commands/auth/token_answer.hpp"
#include "commands/auth/token_vault.hpp"

namespace palvinor {
namespace {

using TokenResult = Result<std::string>;

bool isSuccess(long status) { return status >= 200 && status <= 299; }

// The token read together with the generation it was read in, so later steps can check that the
// session is still the same one.
struct StoredToken {
  SessionGeneration::Number generation;
  Result<std::optional<std::string>> token;
};

}  // namespace

Result<bool> has_session(CredentialStore& credentials) {
  auto stored = read_refresh_token(credentials);
  if (!stored.ok()) return Result<bool>::failure(stored.error());
  return Result<bool>::success(stored.value().has_value());
}

TokenResult refresh_session(const SessionServices& services) {
  // Held for the whole exchange, network round trip included, because a refresh retires the token
  // it sends and a second concurrent one would send a retired token.
  std::lock_guard refreshing(services.auth.refreshLock);

  auto stored = services.generation.withCurrent([&](SessionGeneration::Number generation) {
    return StoredToken{generation, read_refresh_token(services.credentials)};
  });
  if (!stored.token.ok()) return TokenResult::failure(stored.token.error());
  // An empty store reads as success with nullopt, so it maps to the expired code rather than a
  // store error.
  if (!stored.token.value()) return TokenResult::failure(kSessionExpired);

  auto response =
      services.auth.http.send(refreshRequest(services.auth.apiBase, *stored.token.value()));
  if (!response.ok()) return TokenResult::failure("network: " + response.error());
  const long status = response.value().status;

  // Only 401 and 403 end the session. The stored token is deleted unless a newer session replaced
  // it meanwhile, in which case nothing is touched.
  if (status == 401 || status == 403) {
    return services.generation.withCurrent([&](SessionGeneration::Number now) {
      if (now != stored.generation) return TokenResult::failure(kSessionChangedDuringRefresh);
      auto deleted = delete_refresh_token(services.credentials);
      // A failed delete reports the store's error instead of the expired code.
      return TokenResult::failure(deleted.ok() ? kSessionExpired : deleted.error());
    });
  }
  // Other non-2xx statuses give, for example, "transient:503" and keep the stored token for a
  // later attempt.
  if (!isSuccess(status)) return TokenResult::failure("transient:" + std::to_string(status));

  auto tokens = parseTokenAnswer(response.value().body);
  if (!tokens.ok()) return TokenResult::failure("parse: " + tokens.error());
  return services.generation.withCurrent([&](SessionGeneration::Number now) {
    if (now != stored.generation) return TokenResult::failure(kSessionChangedDuringRefresh);
    // The backend has already retired the token we sent; an access token
    // whose refresh token could not be kept would leave the UI with a session
    // that dies at its next refresh, so it is dropped.
    auto kept = store_refresh_token(services.credentials, tokens.value().refreshToken);
    if (!kept.ok()) return TokenResult::failure(kept.error());
    return TokenResult::success(std::move(tokens.value().accessToken));
  });
}

TokenResult verify_otp(const SessionServices& services, const std::string& email,
                       const std::string& otp) {
  auto response = services.auth.http.send(verifyEmailRequest(services.auth.apiBase, email, otp));
  if (!response.ok()) return TokenResult::failure("network: " + response.error());
  if (!isSuccess(response.value().status)) {
    return TokenResult::failure(signInRejection(response.value().status, response.value().body));
  }
  return startSessionFromAnswer(services, response.value().body);
}

TokenResult startSessionFromAnswer(const SessionServices& services, const std::string& body) {
  auto tokens = parseTokenAnswer(body);
  if (!tokens.ok()) return TokenResult::failure("parse: " + tokens.error());
  // The write runs inside advance, so any refresh that started earlier finds a different
  // generation and drops its outcome. The generation moves even when the write fails.
  auto kept = services.generation.advance(
      [&] { return store_refresh_token(services.credentials, tokens.value().refreshToken); });
  if (!kept.ok()) return TokenResult::failure(kept.error());
  return TokenResult::success(std::move(tokens.value().accessToken));
}

Status logout(const SessionServices& services) {
  // Advancing voids any refresh under way, whether or not the delete then succeeds.
  return services.generation.advance([&] { return delete_refresh_token(services.credentials); });
}

}  // namespace palvinor
