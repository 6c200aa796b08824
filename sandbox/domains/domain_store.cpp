/*
 * Persists branded domains in the branded_domains table and converts them to the JSON the domain
 * routes send. All reads share one column list and one row decoder. After insert, writes touch
 * only the attempt count and the verified flag.
 */
#include "domains/domain_store.hpp"

namespace palvinor::sandbox {
namespace {

// full_domain is UNIQUE, so the table itself rejects a second row with the same name, apart from
// the route's findByName check.
constexpr const char* kDomainSchema = R"sql(
CREATE TABLE IF NOT EXISTS branded_domains (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  full_domain TEXT NOT NULL UNIQUE,
  cname_target TEXT NOT NULL,
  verify_attempts INTEGER NOT NULL DEFAULT 0,
  verified INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
)sql";

// The trailing space lets a WHERE clause be appended directly, and the column order here is the
// index order domainFromRow reads.
constexpr const char* kDomainColumns =
    "SELECT id, chatbot_id, full_domain, cname_target, verify_attempts, verified, created_at "
    "FROM branded_domains ";

BrandedDomain domainFromRow(const Row& row) {
  // Positional fields follow BrandedDomain's declaration order. verified is stored as an integer,
  // and any non-zero value reads as true.
  return BrandedDomain{row.text(0),    row.text(1),         row.text(2), row.text(3),
                       row.integer(4), row.integer(5) != 0, row.text(6)};
}

}  // namespace

nlohmann::json toJson(const BrandedDomain& domain) {
  // domainType is always "NEW", the only type registration accepts, and status is derived from
  // verified.
  return {{"id", domain.id},
          {"chatbotId", domain.chatbotId},
          {"fullDomain", domain.fullDomain},
          {"domainType", "NEW"},
          {"status", domain.verified ? "VERIFIED" : "PENDING"},
          {"cnameRecord",
           {{"type", "CNAME"}, {"name", domain.fullDomain}, {"value", domain.cnameTarget}}},
          {"createdAt", domain.createdAt}};
}

DomainStore::DomainStore(Database& db) : db_(db) { db_.runScript(kDomainSchema); }

void DomainStore::insert(const BrandedDomain& d) {
  db_.execute(
      "INSERT INTO branded_domains (id, chatbot_id, full_domain, cname_target, verify_attempts, "
      "verified, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {d.id, d.chatbotId, d.fullDomain, d.cnameTarget, d.verifyAttempts, d.verified, d.createdAt});
}

std::optional<BrandedDomain> DomainStore::find(const std::string& id) {
  std::optional<BrandedDomain> found;
  db_.query(std::string(kDomainColumns) + "WHERE id = ?", {id},
            [&](const Row& row) { found = domainFromRow(row); });
  return found;
}

std::optional<BrandedDomain> DomainStore::findByName(const std::string& fullDomain) {
  std::optional<BrandedDomain> found;
  db_.query(std::string(kDomainColumns) + "WHERE full_domain = ?", {fullDomain},
            [&](const Row& row) { found = domainFromRow(row); });
  return found;
}

std::vector<BrandedDomain> DomainStore::ofChatbots(const std::vector<std::string>& chatbotIds) {
  std::vector<BrandedDomain> domains;
  // Runs one query per bot: each bot's domains come ordered by created_at then id, and the bots
  // follow the order of chatbotIds. An empty list returns no rows.
  for (const auto& chatbotId : chatbotIds) {
    db_.query(std::string(kDomainColumns) + "WHERE chatbot_id = ? ORDER BY created_at, id",
              {chatbotId}, [&](const Row& row) { domains.push_back(domainFromRow(row)); });
  }
  return domains;
}

void DomainStore::save(const BrandedDomain& d) {
  db_.execute("UPDATE branded_domains SET verify_attempts = ?, verified = ? WHERE id = ?",
              {d.verifyAttempts, d.verified, d.id});
}

}  // namespace palvinor::sandbox
