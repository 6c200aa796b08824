/*
 * Builds the two HTTP requests of the session commands by appending the endpoint path directly to
 * apiBase.
 */
#include "commands/auth/session_requests.hpp"

#include <nlohmann/json.hpp>

namespace palvinor {

HttpRequest refreshRequest(std::string_view apiBase, std::string_view refreshToken) {
  HttpRequest request;
  request.method = "GET";
  request.url = std::string(apiBase) + "/auth/refresh";
  request.headers = {{"Accept", "application/json"},
                     {"Authorization", "Bearer " + std::string(refreshToken)}};
  return request;
}

HttpRequest verifyEmailRequest(std::string_view apiBase, const std::string& email,
                               const std::string& otp) {
  HttpRequest request;
  request.method = "POST";
  request.url = std::string(apiBase) + "/auth/verify/email";
  request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
  // nlohmann::json escapes quotes and control characters in the e-mail and code, so the body stays
  // valid JSON whatever they hold.
  request.body = nlohmann::json{{"email", email}, {"otp", otp}}.dump();
  return request;
}

}  // namespace palvinor
