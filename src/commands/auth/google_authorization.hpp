#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace palvinor {

struct AuthorizationRequest {
  std::string endpoint;  // the authorisation endpoint, without a query
  std::string clientId;
  std::string redirectUri;
  std::string codeChallenge;
  std::string state;
};

// The endpoint with the eight keys in their fixed order (client_id,
// redirect_uri, response_type, scope, code_challenge, code_challenge_method,
// state, prompt), form-encoded. Fails when the endpoint is not an absolute
// http(s) address without a query.
Result<std::string> authorizationUrl(const AuthorizationRequest& request);

// application/x-www-form-urlencoded: space as "+", letters, digits and
// "*-._" kept, every other byte as %XX.
std::string formEncode(std::string_view text);

}  // namespace palvinor
