/*
 * Turns a refused sign-in answer into "status:reason": 422 with {"message":"Invalid code"} gives
 * "422:Invalid code".
 */
#include "commands/auth/sign_in_rejection.hpp"

#include <nlohmann/json.hpp>

namespace palvinor {

std::string signInRejection(long status, std::string_view body, std::string_view fallback) {
  std::string reason(fallback);
  // The non-throwing parse yields a discarded value on bad JSON, which is not an object, so HTML
  // bodies keep the fallback.
  const auto answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_object()) {
    if (auto message = answer.find("message"); message != answer.end() && message->is_string()) {
      reason = message->get<std::string>();
    }
  }
  return std::to_string(status) + ":" + reason;
}

}  // namespace palvinor
