#pragma once

#include <string>
#include <string_view>

#include "lib/http_client.hpp"

namespace palvinor {

// GET /auth/refresh with the refresh token as the bearer credential.
HttpRequest refreshRequest(std::string_view apiBase, std::string_view refreshToken);

// POST /auth/verify/email with exactly `email` and `otp`, as given.
HttpRequest verifyEmailRequest(std::string_view apiBase, const std::string& email,
                               const std::string& otp);

}  // namespace palvinor
