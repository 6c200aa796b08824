#pragma once

#include <string>
#include <string_view>

#include "auth/sign_in_codes.hpp"
#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// What a profile code confirms.
enum class CodePurpose { kEmailChange, kProfileChange, kAccountDeletion };

// Six-digit codes that confirm a change to a signed-in user's own account, one live code
// per user and purpose. A code is bound to its target (the new address of an e-mail
// change), so a code sent for one address cannot confirm another. Only a salted hash is
// kept; five wrong tries kill the code; it lasts 10 minutes.
class ProfileCodes {
 public:
  using Check = SignInCodes::Check;

  ProfileCodes(Database& db, CodeGenerator generator);

  std::string issue(const std::string& userId, CodePurpose purpose, const std::string& target,
                    TimePoint now);
  Check check(const std::string& userId, CodePurpose purpose, const std::string& target,
              std::string_view code, TimePoint now);

 private:
  Database& db_;
  CodeGenerator generator_;
};

// 400 with the sign-in screen's texts unless the check accepted the code.
void requireAccepted(ProfileCodes::Check check);

}  // namespace palvinor::sandbox
