#pragma once

#include <httplib.h>

#include "auth/access_tokens.hpp"
#include "auth/refresh_tokens.hpp"
#include "core/clock.hpp"
#include "http/router.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

struct OAuthDependencies {
  UserStore& users;
  RefreshTokens& refreshTokens;
  const AccessTokens& accessTokens;
  Clock clock;
};

// The client id the dev build sends; other ids are refused like Google would.
inline constexpr const char* kDevOAuthClientId = "palvinor-desktop-dev.apps.googleusercontent.com";

// Google's part of the desktop sign-in, played locally:
//   GET  /o/oauth2/v2/auth        the consent page ("Allow" / "Deny", with a demo account to pick)
//   POST /oauth/decision          sends the browser to the loopback redirect with code and state,
//                                 or error=access_denied
//   POST /auth/google/desktop     the backend's exchange: checks the code, its redirect URI and the
//                                 PKCE verifier against the S256 challenge, answers a token pair
void addOAuthRoutes(httplib::Server& server, Router& router, OAuthDependencies deps);

}  // namespace palvinor::sandbox
