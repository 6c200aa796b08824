#pragma once

#include <string>

#include "base/result.hpp"
#include "commands/auth/session_generation.hpp"
#include "credentials/credential_store.hpp"
#include "lib/auth_state.hpp"

namespace palvinor {

// What the session commands work with; all of it outlives the commands.
struct SessionServices {
  AuthState& auth;
  CredentialStore& credentials;
  SessionGeneration& generation;
};

// The code the UI's token manager takes as the end of the session. Only a
// missing stored token and a refused refresh give it.
inline constexpr const char* kSessionExpired = "SESSION_EXPIRED";

// A refresh overtaken by a sign-out or a new sign-in: its outcome is dropped
// and the stored session is left as the newer command made it.
inline constexpr const char* kSessionChangedDuringRefresh =
    "session: signed out or signed in again during the refresh";

// Whether a refresh token is stored. Never contacts the backend.
Result<bool> has_session(CredentialStore& credentials);

// Exchanges the stored refresh token for a new pair, stores the rotated
// refresh token and answers the access token. One refresh at a time.
Result<std::string> refresh_session(const SessionServices& services);

// Signs in with an e-mail one-time code; the issued session replaces any
// stored one. Answers the access token.
Result<std::string> verify_otp(const SessionServices& services, const std::string& email,
                               const std::string& otp);

// The end of every sign-in: reads the token pair from a successful answer,
// keeps the refresh token as the new session and answers the access token.
Result<std::string> startSessionFromAnswer(const SessionServices& services,
                                           const std::string& body);

// Forgets the stored session on this machine; the backend is not told.
Status logout(const SessionServices& services);

}  // namespace palvinor
