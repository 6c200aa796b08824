#include "auth/refresh_tokens.hpp"

#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "crypto/random.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  issued_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  used_at INTEGER,
  revoked_at INTEGER
);
)sql";

}  // namespace

RefreshTokens::RefreshTokens(Database& db, std::chrono::seconds lifetime)
    : db_(db), lifetime_(lifetime) {
  db_.runScript(kSchema);
}

std::string RefreshTokens::issue(const std::string& userId, TimePoint now) {
  const auto bytes = randomBytes(32);
  std::string token =
      base64UrlEncode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const auto issuedAt = toUnixSeconds(now);
  db_.execute(
      "INSERT INTO refresh_tokens (token_hash, user_id, issued_at, expires_at) VALUES (?, ?, ?, ?)",
      {sha256Hex(token), userId, issuedAt, issuedAt + lifetime_.count()});
  return token;
}

std::optional<std::string> RefreshTokens::redeem(std::string_view token, TimePoint now) {
  const auto nowSeconds = toUnixSeconds(now);
  std::optional<std::string> userId;
  db_.query(
      "UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ? AND used_at IS NULL "
      "AND revoked_at IS NULL AND expires_at > ? RETURNING user_id",
      {nowSeconds, sha256Hex(token), nowSeconds}, [&](const Row& row) { userId = row.text(0); });
  return userId;
}

void RefreshTokens::revoke(std::string_view token, TimePoint now) {
  db_.execute(
      "UPDATE refresh_tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL",
      {toUnixSeconds(now), sha256Hex(token)});
}

}  // namespace palvinor::sandbox
