#pragma once

#include <functional>
#include <string>

#include "auth/access_tokens.hpp"
#include "auth/refresh_tokens.hpp"
#include "auth/sign_in_codes.hpp"
#include "core/clock.hpp"
#include "http/router.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

// The sandbox's stand-in for sending an e-mail with the code.
using CodeDelivery = std::function<void(const std::string& email, const std::string& code)>;

struct AuthDependencies {
  UserStore& users;
  SignInCodes& codes;
  RefreshTokens& refreshTokens;
  const AccessTokens& accessTokens;
  Clock clock;
  CodeDelivery deliverCode;
};

// "/auth/login/email", "/auth/verify/email", "/auth/refresh", "/auth/logout", "/auth/me".
void addAuthRoutes(Router& router, AuthDependencies deps);

}  // namespace palvinor::sandbox
