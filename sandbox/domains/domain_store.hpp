/*
 * Declares the branded-domain record, whose fields mirror one table row in the order the store
 * decodes them, and DomainStore, which reads and writes those rows through a borrowed Database
 * that must outlive it.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"

namespace palvinor::sandbox {

struct BrandedDomain {
  std::string id;
  std::string chatbotId;
  std::string fullDomain;
  std::string cnameTarget;
  std::int64_t verifyAttempts = 0;
  bool verified = false;
  std::string createdAt;
};

nlohmann::json toJson(const BrandedDomain& domain);

class DomainStore {
 public:
  explicit DomainStore(Database& db);

  void insert(const BrandedDomain& domain);
  std::optional<BrandedDomain> find(const std::string& id);
  std::optional<BrandedDomain> findByName(const std::string& fullDomain);
  // Oldest first.
  std::vector<BrandedDomain> ofChatbots(const std::vector<std::string>& chatbotIds);
  void save(const BrandedDomain& domain);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
