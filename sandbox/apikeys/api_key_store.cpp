/*
 * Keeps API keys in an api_keys table that the constructor creates. For each key it stores an id,
 * owner, name, optional bot and expiry, a short visible prefix and the SHA-256 hex of the secret.
 * create makes the secret and hands it back once; list and remove are scoped by owner. findLive
 * finds a key by hashing the presented secret and drops it once it has expired.
 */
#include "apikeys/api_key_store.hpp"

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "crypto/random.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kApiKeySchema = R"sql(
CREATE TABLE IF NOT EXISTS api_keys (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  name TEXT NOT NULL,
  chatbot_id TEXT,
  key_prefix TEXT NOT NULL,
  key_hash TEXT NOT NULL UNIQUE,
  created_at TEXT NOT NULL,
  expires_at TEXT
);
CREATE INDEX IF NOT EXISTS api_keys_user ON api_keys (user_id);
)sql";

// The trailing space lets each caller append its WHERE clause directly; keyOf reads columns in
// exactly this order.
constexpr const char* kApiKeyColumns =
    "SELECT id, user_id, name, chatbot_id, key_prefix, created_at, expires_at FROM api_keys ";

constexpr const char* kSecretMark = "pvk_";
// The mark counts toward the prefix, so a prefix shows the four mark characters and eight of the
// encoded random part.
constexpr std::size_t kPrefixLength = 12;

ApiKey keyOf(const Row& row) {
  return ApiKey{.id = row.text(0),
                .userId = row.text(1),
                .name = row.text(2),
                .chatbotId = row.optionalText(3),
                .keyPrefix = row.text(4),
                .createdAt = row.text(5),
                .expiresAt = row.optionalText(6)};
}

}  // namespace

nlohmann::json toJson(const ApiKey& key) {
  // An absent bot or expiry is sent as null, so every answer carries the same fields.
  nlohmann::json json = {{"id", key.id},
                         {"name", key.name},
                         {"keyPrefix", key.keyPrefix},
                         {"createdAt", key.createdAt},
                         {"chatbotId", nullptr},
                         {"expiresAt", nullptr}};
  if (key.chatbotId) json["chatbotId"] = *key.chatbotId;
  if (key.expiresAt) json["expiresAt"] = *key.expiresAt;
  return json;
}

ApiKeyStore::ApiKeyStore(Database& db) : db_(db) { db_.runScript(kApiKeySchema); }

ApiKeyStore::Created ApiKeyStore::create(const std::string& userId, const std::string& name,
                                         const std::optional<std::string>& chatbotId,
                                         const std::optional<std::string>& expiresAt,
                                         TimePoint now) {
  const auto bytes = randomBytes(32);
  // The mark is part of the hashed secret, so findLive only matches when the mark is in front.
  std::string secret = kSecretMark + base64UrlEncode(std::string(bytes.begin(), bytes.end()));
  ApiKey key{.id = newId(),
             .userId = userId,
             .name = name,
             .chatbotId = chatbotId,
             .keyPrefix = secret.substr(0, kPrefixLength),
             .createdAt = toIsoUtc(now),
             .expiresAt = expiresAt};
  db_.execute(
      "INSERT INTO api_keys (id, user_id, name, chatbot_id, key_prefix, key_hash, created_at, "
      "expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {key.id, key.userId, key.name, key.chatbotId, key.keyPrefix, sha256Hex(secret), key.createdAt,
       key.expiresAt});
  return Created{std::move(key), std::move(secret)};
}

std::vector<ApiKey> ApiKeyStore::list(const std::string& userId) {
  std::vector<ApiKey> keys;
  db_.query(std::string(kApiKeyColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id",
            {userId}, [&](const Row& row) { keys.push_back(keyOf(row)); });
  return keys;
}

bool ApiKeyStore::remove(const std::string& userId, const std::string& id) {
  return db_.execute("DELETE FROM api_keys WHERE id = ? AND user_id = ?", {id, userId}) > 0;
}

// key_hash is UNIQUE, so the query yields at most one row; a key whose expiry equals now already
// counts as expired.
std::optional<ApiKey> ApiKeyStore::findLive(const std::string& secret, TimePoint now) {
  // A secret without the mark is turned away before any hashing or query.
  if (secret.rfind(kSecretMark, 0) != 0) return std::nullopt;
  std::optional<ApiKey> key;
  // Looked up by hash, so the secret is never compared character by character.
  db_.query(std::string(kApiKeyColumns) + "WHERE key_hash = ?", {sha256Hex(secret)},
            [&](const Row& row) { key = keyOf(row); });
  // Both sides are toIsoUtc text, which sorts as time does.
  if (key && key->expiresAt && *key->expiresAt <= toIsoUtc(now)) return std::nullopt;
  return key;
}

}  // namespace palvinor::sandbox
