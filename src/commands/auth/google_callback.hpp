#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace palvinor {

// The query keys the sign-in redirect carries, decoded; a key given twice
// counts with its later value.
struct GoogleCallback {
  std::optional<std::string> code;
  std::optional<std::string> state;
  std::optional<std::string> error;
};

GoogleCallback parseGoogleCallback(std::string_view requestBytes);

// What the loopback wait does with one request. An error counts only with the
// attempt's state (otherwise it is ignored like any stray request); a code
// with a wrong or missing state ends the attempt as a mismatch.
struct KeepWaiting {};  // 404, the attempt goes on
struct SignInCancelled {
  std::string error;
};
struct StateMismatch {};
struct CodeReceived {
  std::string code;
};
using CallbackOutcome = std::variant<KeepWaiting, SignInCancelled, StateMismatch, CodeReceived>;

CallbackOutcome judgeGoogleCallback(const GoogleCallback& callback, std::string_view expectedState);

}  // namespace palvinor
