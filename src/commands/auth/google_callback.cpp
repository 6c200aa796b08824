#include "commands/auth/google_callback.hpp"

#include "commands/loopback/loopback_request.hpp"

namespace palvinor {

GoogleCallback parseGoogleCallback(std::string_view requestBytes) {
  GoogleCallback callback;
  auto query = requestQuery(utf8WithReplacement(requestBytes));
  if (!query) return callback;
  const auto pairs = splitQuery(*query);
  auto decoded = [&](const char* key) -> std::optional<std::string> {
    auto value = lastValue(pairs, key);
    if (!value) return std::nullopt;
    return formDecode(*value);
  };
  callback.code = decoded("code");
  callback.state = decoded("state");
  callback.error = decoded("error");
  return callback;
}

CallbackOutcome judgeGoogleCallback(const GoogleCallback& callback,
                                    std::string_view expectedState) {
  const bool stateMatches = callback.state && *callback.state == expectedState;
  // Any page the browser shows can send a request to the loopback port; an
  // error without this attempt's state is such a stray and must not end the
  // sign-in the user is still busy with.
  if (callback.error && stateMatches) return SignInCancelled{*callback.error};
  if (!callback.code) return KeepWaiting{};
  if (!stateMatches) return StateMismatch{};
  return CodeReceived{*callback.code};
}

}  // namespace palvinor
