/*
 * Keeps visitor sign-in state in memory behind one mutex. open mints a random token and stores its
 * session under the token's SHA-256 digest, and find looks that session up again. issueCode and
 * redeemCode hold one hashed sign-in code for each bot and e-mail pair. Neither map keeps a token
 * or code in the clear, so only the returned strings can be matched later. Sessions last twelve
 * hours and codes ten minutes from the `now` passed in.
 */
#include "deploy/visitor_sessions.hpp"

#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "crypto/random.hpp"

namespace palvinor::sandbox {
namespace {

constexpr std::chrono::hours kSessionLifetime{12};
constexpr std::chrono::minutes kCodeLifetime{10};
constexpr int kMaxWrongTries = 5;

// The newline between the parts keeps pairs apart, so bot "ab" with "c@x" and bot "a" with "bc@x"
// get different keys.
std::string codeKey(const std::string& chatbotId, const std::string& email) {
  return chatbotId + '\n' + email;
}

}  // namespace

std::string VisitorSessions::open(Visitor visitor, TimePoint now) {
  const auto bytes = randomBytes(32);
  auto token =
      base64UrlEncode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::lock_guard lock(mutex_);
  sessions_[sha256Hex(token)] = Session{std::move(visitor), now + kSessionLifetime};
  return token;
}

std::optional<Visitor> VisitorSessions::find(const std::string& token, const std::string& chatbotId,
                                             TimePoint now) {
  const std::lock_guard lock(mutex_);
  const auto found = sessions_.find(sha256Hex(token));
  if (found == sessions_.end() || found->second.expires <= now ||
      found->second.visitor.chatbotId != chatbotId) {
    return std::nullopt;
  }
  return found->second.visitor;
}

std::string VisitorSessions::issueCode(const std::string& chatbotId, const std::string& email,
                                       TimePoint now) {
  auto code = newCode_();
  const std::lock_guard lock(mutex_);
  codes_[codeKey(chatbotId, email)] = Code{sha256Hex(code), now + kCodeLifetime, 0};
  return code;
}

bool VisitorSessions::redeemCode(const std::string& chatbotId, const std::string& email,
                                 const std::string& code, TimePoint now) {
  const std::lock_guard lock(mutex_);
  const auto found = codes_.find(codeKey(chatbotId, email));
  if (found == codes_.end()) return false;
  if (found->second.expires <= now) {
    codes_.erase(found);
    return false;
  }
  if (!constantTimeEquals(found->second.digest, sha256Hex(code))) {
    // Example: the fifth mismatch raises wrongTries to 5 and erases the entry. A sixth try then
    // fails even with the right code, until issueCode stores a new code with the count back at 0.
    if (++found->second.wrongTries >= kMaxWrongTries) codes_.erase(found);
    return false;
  }
  codes_.erase(found);
  return true;
}

}  // namespace palvinor::sandbox
