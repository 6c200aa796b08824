#pragma once

#include <functional>
#include <string>

#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"
#include "profile/profile_codes.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

struct ProfileDependencies {
  UserStore& users;
  ProfileCodes& codes;
  ChatbotServices chatbots;
  // Where a code "e-mailed" to the user is shown; the sandbox has no mail.
  std::function<void(const std::string& line)> deliver;
};

// The signed-in user's own profile: e-mail and phone changes confirmed by a code
// (/user/initiate-email-change, /user/initiate-profile-update,
// /user/resend-verification-otp, PATCH /user/update-profile), the profile photo
// (POST /files) and account deletion (/user/delete-otp, /user/verify-delete-otp).
void addProfileRoutes(Router& router, ProfileDependencies deps);

}  // namespace palvinor::sandbox
