/*
 * Keeps one hashed code per address in sign_in_codes and a log of request times in
 * sign_in_code_requests, both keyed by address without regard to ASCII letter case. issue prunes
 * the log to the request window, refuses when the address already has the maximum number of
 * requests in it, and otherwise logs the request and replaces any earlier code with a fresh one
 * and a zero attempt count. check compares the presented code in constant time and deletes the row
 * on success, on expiry or on the last allowed wrong attempt.
 */
#include "auth/sign_in_codes.hpp"

#include <cstdio>

#include "crypto/digest.hpp"
#include "crypto/random.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kSignInCodeSchema = R"sql(
CREATE TABLE IF NOT EXISTS sign_in_codes (
  email TEXT PRIMARY KEY COLLATE NOCASE,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  wrong_attempts INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS sign_in_code_requests (
  email TEXT NOT NULL COLLATE NOCASE,
  requested_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sign_in_code_requests_email ON sign_in_code_requests (email);
)sql";

// Salted with the address so equal codes of two people do not share a hash.
std::string codeHash(const std::string& email, std::string_view code) {
  return sha256Hex(email + ":" + std::string(code));
}

}  // namespace

CodeGenerator randomCodes() {
  return [] {
    // Seven characters: the six digits plus the terminating NUL.
    char digits[7];
    // %06u zero-pads short values, so 42 becomes "000042" and every code has six digits.
    std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(randomBelow(1'000'000)));
    return std::string(digits);
  };
}

CodeGenerator fixedCode(std::string code) {
  return [code = std::move(code)] { return code; };
}

SignInCodes::SignInCodes(Database& db, SignInCodePolicy policy, CodeGenerator generator)
    : db_(db), policy_(policy), generator_(std::move(generator)) {
  db_.runScript(kSignInCodeSchema);
}

std::variant<SignInCodes::Issued, SignInCodes::RateLimited> SignInCodes::issue(
    const std::string& email, TimePoint now) {
  const auto nowSeconds = toUnixSeconds(now);
  const auto windowStart = nowSeconds - policy_.requestWindow.count();
  std::variant<Issued, RateLimited> result = RateLimited{0};
  db_.transaction([&] {
    // Requests at or before windowStart are dropped for every address, so the count below covers
    // only the last requestWindow seconds.
    db_.execute("DELETE FROM sign_in_code_requests WHERE requested_at <= ?", {windowStart});
    if (policy_.maxRequestsPerWindow > 0) {
      const auto count =
          db_.queryInteger("SELECT COUNT(*) FROM sign_in_code_requests WHERE email = ?", {email});
      if (count.value_or(0) >= policy_.maxRequestsPerWindow) {
        const auto oldest = db_.queryInteger(
            "SELECT MIN(requested_at) FROM sign_in_code_requests WHERE email = ?", {email});
        // The wait runs until the oldest logged request leaves the window: with a 600-second
        // window at now 10,000, windowStart is 9,400, and an oldest request at 9,500 gives 100
        // seconds.
        result = RateLimited{oldest.value_or(nowSeconds) - windowStart};
        return;
      }
    }
    // Only requests that pass the limit are logged, so refused requests do not push the wait
    // further out.
    db_.execute("INSERT INTO sign_in_code_requests (email, requested_at) VALUES (?, ?)",
                {email, nowSeconds});
    std::string code = generator_();
    // The upsert replaces the hash, expiry and attempt count, so the previous code of the address
    // stops working.
    db_.execute(
        "INSERT INTO sign_in_codes (email, code_hash, expires_at, wrong_attempts) "
        "VALUES (?, ?, ?, 0) ON CONFLICT (email) DO UPDATE SET code_hash = excluded.code_hash, "
        "expires_at = excluded.expires_at, wrong_attempts = 0",
        {email, codeHash(email, code), nowSeconds + policy_.lifetime.count()});
    result = Issued{std::move(code)};
  });
  return result;
}

SignInCodes::Check SignInCodes::check(const std::string& email, std::string_view code,
                                      TimePoint now) {
  Check result = Check::Missing;
  db_.transaction([&] {
    std::optional<std::string> storedHash;
    std::int64_t expiresAt = 0;
    std::int64_t wrongAttempts = 0;
    db_.query("SELECT code_hash, expires_at, wrong_attempts FROM sign_in_codes WHERE email = ?",
              {email}, [&](const Row& row) {
                storedHash = row.text(0);
                expiresAt = row.integer(1);
                wrongAttempts = row.integer(2);
              });
    // Expiry is exclusive, and an expired row is deleted so later checks also answer Missing.
    if (!storedHash || toUnixSeconds(now) >= expiresAt) {
      db_.execute("DELETE FROM sign_in_codes WHERE email = ?", {email});
      result = Check::Missing;
    } else if (constantTimeEquals(*storedHash, codeHash(email, code))) {
      db_.execute("DELETE FROM sign_in_codes WHERE email = ?", {email});
      result = Check::Accepted;
    } else if (wrongAttempts + 1 >= policy_.maxWrongAttempts) {
      db_.execute("DELETE FROM sign_in_codes WHERE email = ?", {email});
      result = Check::Exhausted;
    } else {
      db_.execute("UPDATE sign_in_codes SET wrong_attempts = wrong_attempts + 1 WHERE email = ?",
                  {email});
      result = Check::Wrong;
    }
  });
  return result;
}

}  // namespace palvinor::sandbox
