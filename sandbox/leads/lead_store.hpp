#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "shared/record_filter.hpp"

namespace palvinor::sandbox {

// Contact details a visitor left through the widget's lead form.
struct Lead {
  std::string id;
  std::string chatbotId;
  std::optional<std::string> name;
  std::optional<std::string> email;
  std::optional<std::string> phoneCountryCode;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> message;
  std::string createdAt;
};

nlohmann::json toJson(const Lead& lead);

// Whether the search (lower-cased) finds the lead by name, e-mail, phone or message.
bool leadMatches(const Lead& lead, const RecordFilter& filter);

// The CSV export: a header row and one row per lead, in the given order.
std::string leadsCsv(const std::vector<Lead>& leads);

// Which of the `matching` leads a bulk deletion removes: all but `excludeIds` when
// everything is selected, else those of `leadIds` that are among them (so a search the
// user applied narrows the deletion as well).
std::vector<std::string> leadsToDelete(const std::vector<Lead>& matching, bool selectAll,
                                       const std::vector<std::string>& leadIds,
                                       const std::vector<std::string>& excludeIds);

class LeadStore {
 public:
  explicit LeadStore(Database& db);

  void insertIfAbsent(const Lead& lead);
  std::optional<Lead> find(const std::string& id);
  // The bot's leads that pass the filter, newest first (oldest first with `ascending`).
  std::vector<Lead> matching(const std::string& chatbotId, const RecordFilter& filter,
                             bool ascending = false);
  int remove(const std::vector<std::string>& ids);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
