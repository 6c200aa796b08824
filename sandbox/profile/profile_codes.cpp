/*
 * Stores and checks the one-time codes that confirm changes to a signed-in user's own account, in
 * a profile_codes table that the constructor creates. issue() takes a code from the generator and
 * keeps only its hash, keyed by user and purpose, replacing any live code for that pair. check()
 * reads the row, judges the code and then either deletes the row or counts a wrong try, all inside
 * one transaction. Callers must pass the same target to both calls, since the hash covers it.
 */
#include "profile/profile_codes.hpp"

#include <optional>

#include "crypto/digest.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kProfileCodeSchema = R"sql(
CREATE TABLE IF NOT EXISTS profile_codes (
  user_id TEXT NOT NULL,
  purpose INTEGER NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  wrong_attempts INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, purpose)
);
)sql";

// Ten minutes: expires_at is the issue time in Unix seconds plus this.
constexpr std::int64_t kLifetimeSeconds = 600;
constexpr std::int64_t kMaxWrongAttempts = 5;

// Hashes the user id, purpose number, target and code joined with colons. Changing any one of them
// gives a different hash, so a stored row matches only its own combination.
std::string codeHash(const std::string& userId, CodePurpose purpose, const std::string& target,
                     std::string_view code) {
  return sha256Hex(userId + ":" + std::to_string(static_cast<int>(purpose)) + ":" + target + ":" +
                   std::string(code));
}

}  // namespace

ProfileCodes::ProfileCodes(Database& db, CodeGenerator generator)
    : db_(db), generator_(std::move(generator)) {
  db_.runScript(kProfileCodeSchema);
}

std::string ProfileCodes::issue(const std::string& userId, CodePurpose purpose,
                                const std::string& target, TimePoint now) {
  std::string code = generator_();
  // The upsert resets wrong_attempts to 0, so asking again gives a fresh five tries and the
  // earlier code stops matching.
  db_.execute(
      "INSERT INTO profile_codes (user_id, purpose, code_hash, expires_at, wrong_attempts) "
      "VALUES (?, ?, ?, ?, 0) ON CONFLICT (user_id, purpose) DO UPDATE SET "
      "code_hash = excluded.code_hash, expires_at = excluded.expires_at, wrong_attempts = 0",
      {userId, static_cast<int>(purpose), codeHash(userId, purpose, target, code),
       toUnixSeconds(now) + kLifetimeSeconds});
  return code;
}

ProfileCodes::Check ProfileCodes::check(const std::string& userId, CodePurpose purpose,
                                        const std::string& target, std::string_view code,
                                        TimePoint now) {
  Check result = Check::Missing;
  const SqlParam purposeValue = static_cast<int>(purpose);
  db_.transaction([&] {
    std::optional<std::string> storedHash;
    std::int64_t expiresAt = 0;
    std::int64_t wrongAttempts = 0;
    db_.query(
        "SELECT code_hash, expires_at, wrong_attempts FROM profile_codes "
        "WHERE user_id = ? AND purpose = ?",
        {userId, purposeValue}, [&](const Row& row) {
          storedHash = row.text(0);
          expiresAt = row.integer(1);
          wrongAttempts = row.integer(2);
        });
    const auto forget = [&] {
      db_.execute("DELETE FROM profile_codes WHERE user_id = ? AND purpose = ?",
                  {userId, purposeValue});
    };
    // A missing row and an expired one give the same answer; the expired row is deleted. A check
    // made exactly at expires_at already counts as expired.
    if (!storedHash || toUnixSeconds(now) >= expiresAt) {
      forget();
      result = Check::Missing;
    } else if (constantTimeEquals(*storedHash, codeHash(userId, purpose, target, code))) {
      forget();
      result = Check::Accepted;
    } else if (wrongAttempts + 1 >= kMaxWrongAttempts) {
      forget();
      result = Check::Exhausted;
    } else {
      db_.execute(
          "UPDATE profile_codes SET wrong_attempts = wrong_attempts + 1 "
          "WHERE user_id = ? AND purpose = ?",
          {userId, purposeValue});
      result = Check::Wrong;
    }
  });
  return result;
}

void requireAccepted(ProfileCodes::Check check) {
  switch (check) {
    case ProfileCodes::Check::Accepted:
      return;
    case ProfileCodes::Check::Wrong:
      fail(400, "Invalid verification code");
    case ProfileCodes::Check::Exhausted:
      fail(400, "Too many incorrect attempts. Request a new code.");
    case ProfileCodes::Check::Missing:
      fail(400, "Verification code has expired. Request a new code.");
  }
}

}  // namespace palvinor::sandbox
