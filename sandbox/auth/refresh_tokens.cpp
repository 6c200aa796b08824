#include "auth/refresh_tokens.hpp"

#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "crypto/random.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kRefreshTokensSchema = R"sql(
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  issued_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  used_at INTEGER,
  revoked_at INTEGER,
  family_id TEXT
);
)sql";

constexpr const char* kFamilyIndex =
    "CREATE INDEX IF NOT EXISTS refresh_tokens_family ON refresh_tokens (family_id)";

// Only the SHA-256 of the returned text is ever written to the table.
std::string randomToken() {
  const auto bytes = randomBytes(32);
  return base64UrlEncode(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A --db file from before families were kept: add the column, and let each stored
// token be a family of its own (what it was before).
void addFamilyColumn(Database& db) {
  bool hasFamily = false;
  db.query("SELECT name FROM pragma_table_info('refresh_tokens')", {},
           [&](const Row& row) { hasFamily = hasFamily || row.text(0) == "family_id"; });
  if (hasFamily) return;
  db.runScript("ALTER TABLE refresh_tokens ADD COLUMN family_id TEXT");
  db.execute("UPDATE refresh_tokens SET family_id = token_hash WHERE family_id IS NULL");
}

}  // namespace

RefreshTokens::RefreshTokens(Database& db, std::chrono::seconds lifetime)
    : db_(db), lifetime_(lifetime) {
  db_.runScript(kRefreshTokensSchema);
  addFamilyColumn(db_);
  // The index is built after addFamilyColumn because an older table has no family_id column to
  // index yet.
  db_.runScript(kFamilyIndex);
}

std::string RefreshTokens::insert(const std::string& userId, const std::string& familyId,
                                  TimePoint now) {
  std::string token = randomToken();
  const auto issuedAt = toUnixSeconds(now);
  // Expiry is the issue second plus the lifetime: issued at 1,000 with a 30-day lifetime, it
  // expires at 2,593,000.
  db_.execute(
      "INSERT INTO refresh_tokens (token_hash, user_id, issued_at, expires_at, family_id) "
      "VALUES (?, ?, ?, ?, ?)",
      {sha256Hex(token), userId, issuedAt, issuedAt + lifetime_.count(), familyId});
  return token;
}

std::string RefreshTokens::issue(const std::string& userId, TimePoint now) {
  return insert(userId, randomToken(), now);
}

std::optional<RefreshTokens::Rotated> RefreshTokens::rotate(std::string_view token, TimePoint now) {
  const auto nowSeconds = toUnixSeconds(now);
  const auto hash = sha256Hex(token);
  std::optional<Rotated> rotated;
  db_.transaction([&] {
    std::optional<std::string> userId;
    std::string familyId;
    // The conditional UPDATE both checks and spends the token, so of two concurrent rotations of
    // one token only one gets a row back.
    db_.query(
        "UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ? AND used_at IS NULL "
        "AND revoked_at IS NULL AND expires_at > ? RETURNING user_id, family_id",
        {nowSeconds, hash, nowSeconds}, [&](const Row& row) {
          userId = row.text(0);
          // A NULL family falls back to the token's own hash, the same rule addFamilyColumn
          // applies to older rows.
          familyId = row.optionalText(1).value_or(hash);
        });
    if (userId) {
      rotated = Rotated{*userId, insert(*userId, familyId, now)};
      return;
    }
    // No row came back, so the token is unknown, revoked, expired or already used; only the
    // already-used case revokes the family, while an expired unused one just fails.
    const bool reused = db_.queryInteger(
                               "SELECT COUNT(*) FROM refresh_tokens WHERE token_hash = ? AND "
                               "used_at IS NOT NULL",
                               {hash})
                            .value_or(0) > 0;
    if (reused) revokeFamilyOf(hash, nowSeconds);
  });
  return rotated;
}

void RefreshTokens::revoke(std::string_view token, TimePoint now) {
  db_.transaction([&] { revokeFamilyOf(sha256Hex(token), toUnixSeconds(now)); });
}

void RefreshTokens::revokeFamilyOf(const std::string& tokenHash, std::int64_t nowSeconds) {
  // Every not yet revoked token sharing the family of this hash is revoked, and already revoked
  // ones keep their first time; an unknown hash makes the subquery NULL, which matches no row.
  db_.execute(
      "UPDATE refresh_tokens SET revoked_at = ? WHERE revoked_at IS NULL AND family_id = "
      "(SELECT family_id FROM refresh_tokens WHERE token_hash = ?)",
      {nowSeconds, tokenHash});
}

}  // namespace palvinor::sandbox
