/*
 * Keeps leads in a `leads` table that is created, if absent, when the store is built. A chatbot's
 * rows are loaded newest first, and the date and search filter is applied in memory to each row.
 * The same Lead values feed the JSON replies, the CSV export and the choice of ids for a bulk
 * deletion.
 */
#include "leads/lead_store.hpp"

#include <algorithm>
#include <set>

#include "shared/csv.hpp"

namespace palvinor::sandbox {
namespace {

// The index on (chatbot_id, created_at) fits the per-chatbot query ordered by created_at in
// matching.
constexpr const char* kLeadStoreSchema = R"sql(
CREATE TABLE IF NOT EXISTS leads (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  name TEXT,
  email TEXT,
  phone_country_code TEXT,
  phone_number TEXT,
  message TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS leads_bot ON leads (chatbot_id, created_at);
)sql";

// This order must match the indexes leadFrom reads, 0 for id through 7 for created_at.
constexpr const char* kLeadStoreColumns =
    "id, chatbot_id, name, email, phone_country_code, phone_number, message, created_at";

// The fields are filled in Lead's declaration order, which matches the column list.
Lead leadFrom(const Row& row) {
  return Lead{row.text(0),         row.text(1),         row.optionalText(2), row.optionalText(3),
              row.optionalText(4), row.optionalText(5), row.optionalText(6), row.text(7)};
}

// Example: "+34" and "612345678" give "+34 612345678". A missing or empty number gives an empty
// cell, even when there is a code.
std::string phoneText(const Lead& lead) {
  if (!lead.phoneNumber || lead.phoneNumber->empty()) return "";
  if (lead.phoneCountryCode && !lead.phoneCountryCode->empty()) {
    return *lead.phoneCountryCode + " " + *lead.phoneNumber;
  }
  return *lead.phoneNumber;
}

}  // namespace

nlohmann::json toJson(const Lead& lead) {
  nlohmann::json json = {
      {"id", lead.id}, {"chatbotId", lead.chatbotId}, {"createdAt", lead.createdAt}};
  if (lead.name) json["name"] = *lead.name;
  if (lead.email) json["email"] = *lead.email;
  if (lead.message) json["message"] = *lead.message;
  // The phone object appears whenever a number is set, with an empty countryCode when there is
  // none.
  if (lead.phoneNumber) {
    json["phone"] = {{"countryCode", lead.phoneCountryCode.value_or("")},
                     {"number", *lead.phoneNumber}};
  }
  return json;
}

// The date range is checked first. The search is then tried against name, e-mail, message and
// phone number but not the country code. With no search, the date alone decides.
bool leadMatches(const Lead& lead, const RecordFilter& filter) {
  if (!filter.admitsTime(lead.createdAt)) return false;
  if (!filter.search) return true;
  for (const auto& field : {lead.name, lead.email, lead.message, lead.phoneNumber}) {
    if (field && containsFolded(*field, *filter.search)) return true;
  }
  return false;
}

std::string leadsCsv(const std::vector<Lead>& leads) {
  std::string csv = csvRecord({"Name", "Email", "Phone", "Message", "Created At"});
  for (const auto& lead : leads) {
    csv += csvRecord({lead.name.value_or(""), lead.email.value_or(""), phoneText(lead),
                      lead.message.value_or(""), lead.createdAt});
  }
  return csv;
}

std::vector<std::string> leadsToDelete(const std::vector<Lead>& matching, bool selectAll,
                                       const std::vector<std::string>& leadIds,
                                       const std::vector<std::string>& excludeIds) {
  const std::set<std::string> chosen(leadIds.begin(), leadIds.end());
  const std::set<std::string> excluded(excludeIds.begin(), excludeIds.end());
  std::vector<std::string> ids;
  for (const auto& lead : matching) {
    // Ids not among `matching` are never returned, repeated ids collapse in the sets, and the
    // result keeps the order of `matching`.
    const bool picked = selectAll ? !excluded.contains(lead.id) : chosen.contains(lead.id);
    if (picked) ids.push_back(lead.id);
  }
  return ids;
}

LeadStore::LeadStore(Database& db) : db_(db) { db_.runScript(kLeadStoreSchema); }

// INSERT OR IGNORE leaves a row that already has this id untouched.
void LeadStore::insertIfAbsent(const Lead& lead) {
  db_.execute(
      "INSERT OR IGNORE INTO leads (id, chatbot_id, name, email, phone_country_code, "
      "phone_number, message, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {lead.id, lead.chatbotId, lead.name, lead.email, lead.phoneCountryCode, lead.phoneNumber,
       lead.message, lead.createdAt});
}

std::optional<Lead> LeadStore::find(const std::string& id) {
  std::optional<Lead> lead;
  db_.query(std::string("SELECT ") + kLeadStoreColumns + " FROM leads WHERE id = ?", {id},
            [&](const Row& row) { lead = leadFrom(row); });
  return lead;
}

std::vector<Lead> LeadStore::matching(const std::string& chatbotId, const RecordFilter& filter,
                                      bool ascending) {
  std::vector<Lead> leads;
  // Ordering by id after created_at fixes the order of leads created at the same instant.
  db_.query(std::string("SELECT ") + kLeadStoreColumns +
                " FROM leads WHERE chatbot_id = ? ORDER BY created_at DESC, id DESC",
            {chatbotId}, [&](const Row& row) {
              Lead lead = leadFrom(row);
              if (leadMatches(lead, filter)) leads.push_back(std::move(lead));
            });
  // Ascending order is the exact reverse, ties included.
  if (ascending) std::reverse(leads.begin(), leads.end());
  return leads;
}

int LeadStore::remove(const std::vector<std::string>& ids) {
  int removed = 0;
  // All deletions run in one transaction, and the count sums what execute returns for each id.
  db_.transaction([&] {
    for (const auto& id : ids) removed += db_.execute("DELETE FROM leads WHERE id = ?", {id});
  });
  return removed;
}

}  // namespace palvinor::sandbox
