#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

struct ApiKey {
  std::string id;
  std::string userId;
  std::string name;
  std::optional<std::string> chatbotId;
  // The first characters of the secret, so the owner can tell keys apart.
  std::string keyPrefix;
  std::string createdAt;
  std::optional<std::string> expiresAt;
};

// The record as the key routes answer it; never the secret.
nlohmann::json toJson(const ApiKey& key);

// Each user's keys for server-to-server calls. Only the SHA-256 of a secret is kept (it is
// 32 random bytes, so a salt or a slow hash would add nothing): the secret exists in the
// answer that creates it and nowhere else.
class ApiKeyStore {
 public:
  struct Created {
    ApiKey key;
    std::string secret;
  };

  explicit ApiKeyStore(Database& db);

  Created create(const std::string& userId, const std::string& name,
                 const std::optional<std::string>& chatbotId,
                 const std::optional<std::string>& expiresAt, TimePoint now);
  std::vector<ApiKey> list(const std::string& userId);
  // False when the user has no such key.
  bool remove(const std::string& userId, const std::string& id);
  // The key a secret belongs to while it has not expired; nothing otherwise.
  std::optional<ApiKey> findLive(const std::string& secret, TimePoint now);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
