/*
 * Keeps handoff requests and each bot's handoff switch in two tables created at construction. It
 * also holds the helpers the routes use: status checks, allowed transitions, JSON shaping and
 * counts. list loads all of a bot's rows newest first and filters them in memory through matches.
 * updateStatus sets respondedAt only on the first status change. countHandoffs averages
 * respondedAt minus createdAt into the mean response time in minutes.
 */
#include "handoff/handoff_store.hpp"

#include <chrono>

#include "shared/record_filter.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kHandoffStoreSchema = R"sql(
CREATE TABLE IF NOT EXISTS handoff_requests (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  status TEXT NOT NULL,
  user_name TEXT,
  user_email TEXT,
  user_message TEXT,
  category TEXT,
  status_note TEXT,
  conversation_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  responded_at TEXT
);
CREATE INDEX IF NOT EXISTS handoff_requests_bot ON handoff_requests (chatbot_id, created_at);
CREATE TABLE IF NOT EXISTS handoff_settings (
  chatbot_id TEXT PRIMARY KEY,
  enabled INTEGER NOT NULL
);
)sql";

// The order must match the indexes read in requestFrom.
constexpr const char* kHandoffStoreColumns =
    "id, chatbot_id, status, user_name, user_email, user_message, category, status_note, "
    "conversation_id, created_at, updated_at, responded_at";

HandoffRequest requestFrom(const Row& row) {
  HandoffRequest request;
  request.id = row.text(0);
  request.chatbotId = row.text(1);
  request.status = row.text(2);
  request.userName = row.optionalText(3);
  request.userEmail = row.optionalText(4);
  request.userMessage = row.optionalText(5);
  request.category = row.optionalText(6);
  request.statusNote = row.optionalText(7);
  request.conversationId = row.optionalText(8);
  request.createdAt = row.text(9);
  request.updatedAt = row.text(10);
  request.respondedAt = row.optionalText(11);
  return request;
}

// Status must match exactly. A request with no category never passes a category filter. Search
// passes when any of name, email or message contains the text under containsFolded.
bool matches(const HandoffRequest& request, const HandoffFilter& filter) {
  if (filter.status && request.status != *filter.status) return false;
  if (filter.category && request.category != filter.category) return false;
  if (!filter.search) return true;
  for (const auto& field : {request.userName, request.userEmail, request.userMessage}) {
    if (field && containsFolded(*field, *filter.search)) return true;
  }
  return false;
}

// Milliseconds since the epoch of a stored time (always the normalised ISO form).
std::int64_t millisOf(const std::string& iso) {
  // A time that does not normalise counts as 0 milliseconds.
  const auto normal = normaliseIsoTime(iso);
  if (!normal) return 0;
  using namespace std::chrono;
  const auto text = *normal;
  // Reads fixed positions of the normalised form: year at 0-3, month 5-6, day 8-9, hour 11-12,
  // minute 14-15, second 17-18 and milliseconds 20-22.
  const year_month_day date{year(std::stoi(text.substr(0, 4))),
                            month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                            day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
  const auto point = sys_days(date) + hours(std::stoi(text.substr(11, 2))) +
                     minutes(std::stoi(text.substr(14, 2))) +
                     seconds(std::stoi(text.substr(17, 2))) +
                     milliseconds(std::stoi(text.substr(20, 3)));
  return duration_cast<milliseconds>(point.time_since_epoch()).count();
}

}  // namespace

bool isHandoffStatus(std::string_view status) {
  return status == handoff_status::kPending || status == handoff_status::kInProgress ||
         status == handoff_status::kResolved || status == handoff_status::kCancelled;
}

// PENDING may move to any other status, and IN_PROGRESS only to RESOLVED or CANCELLED. Any other
// starting status, RESOLVED and CANCELLED included, allows nothing.
bool handoffTransitionAllowed(std::string_view from, std::string_view to) {
  if (from == handoff_status::kPending) return to != handoff_status::kPending;
  if (from == handoff_status::kInProgress) {
    return to == handoff_status::kResolved || to == handoff_status::kCancelled;
  }
  return false;
}

nlohmann::json toJson(const HandoffRequest& request) {
  nlohmann::json json = {{"id", request.id},
                         {"chatbotId", request.chatbotId},
                         {"status", request.status},
                         {"createdAt", request.createdAt},
                         {"updatedAt", request.updatedAt}};
  // Optional fields are written only when set, so unset ones are absent from the JSON rather than
  // null.
  const std::pair<const char*, const std::optional<std::string>*> optional[] = {
      {"userName", &request.userName},       {"userEmail", &request.userEmail},
      {"userMessage", &request.userMessage}, {"category", &request.category},
      {"statusNote", &request.statusNote},   {"conversationId", &request.conversationId}};
  for (const auto& [name, value] : optional) {
    if (*value) json[name] = **value;
  }
  return json;
}

// Requests with a status outside the four are skipped in the counts but still count toward the
// average if responded.
HandoffCounts countHandoffs(const std::vector<HandoffRequest>& requests) {
  HandoffCounts counts;
  double totalMinutes = 0;
  int responded = 0;
  for (const auto& request : requests) {
    if (request.status == handoff_status::kPending) ++counts.pending;
    if (request.status == handoff_status::kInProgress) ++counts.inProgress;
    if (request.status == handoff_status::kResolved) ++counts.resolved;
    if (request.status == handoff_status::kCancelled) ++counts.cancelled;
    if (request.respondedAt) {
      // Two responses after 6 and 21 minutes give an average of 13.5.
      totalMinutes +=
          static_cast<double>(millisOf(*request.respondedAt) - millisOf(request.createdAt)) /
          60000.0;
      ++responded;
    }
  }
  // With no responded request the average stays unset.
  if (responded > 0) counts.avgResponseTimeMinutes = totalMinutes / responded;
  return counts;
}

HandoffStore::HandoffStore(Database& db) : db_(db) { db_.runScript(kHandoffStoreSchema); }

// id is the primary key, so an existing row is kept as it is.
void HandoffStore::insertIfAbsent(const HandoffRequest& r) {
  db_.execute(
      "INSERT OR IGNORE INTO handoff_requests (id, chatbot_id, status, user_name, user_email, "
      "user_message, category, status_note, conversation_id, created_at, updated_at, "
      "responded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {r.id, r.chatbotId, r.status, r.userName, r.userEmail, r.userMessage, r.category,
       r.statusNote, r.conversationId, r.createdAt, r.updatedAt, r.respondedAt});
}

std::optional<HandoffRequest> HandoffStore::find(const std::string& id) {
  std::optional<HandoffRequest> request;
  // id is the primary key, so at most one row sets request; none leaves it empty.
  db_.query(std::string("SELECT ") + kHandoffStoreColumns + " FROM handoff_requests WHERE id = ?",
            {id}, [&](const Row& row) { request = requestFrom(row); });
  return request;
}

std::vector<HandoffRequest> HandoffStore::list(const std::string& chatbotId,
                                               const HandoffFilter& filter) {
  std::vector<HandoffRequest> requests;
  // The id tie-break gives requests created at the same time a fixed order, which paging depends
  // on.
  db_.query(std::string("SELECT ") + kHandoffStoreColumns +
                " FROM handoff_requests WHERE chatbot_id = ? ORDER BY created_at DESC, id DESC",
            {chatbotId}, [&](const Row& row) {
              auto request = requestFrom(row);
              if (matches(request, filter)) requests.push_back(std::move(request));
            });
  return requests;
}

void HandoffStore::updateStatus(const std::string& id, const std::string& status,
                                const std::optional<std::string>& note, const std::string& now) {
  // A null note keeps the stored note. respondedAt is set once, on the first change, and later
  // updates only move updated_at.
  db_.execute(
      "UPDATE handoff_requests SET status = ?, status_note = COALESCE(?, status_note), "
      "updated_at = ?, responded_at = COALESCE(responded_at, ?) WHERE id = ?",
      {status, note, now, now, id});
}

bool HandoffStore::enabled(const std::string& chatbotId) {
  // A bot with no settings row counts as enabled.
  return db_.queryInteger("SELECT enabled FROM handoff_settings WHERE chatbot_id = ?", {chatbotId})
             .value_or(1) != 0;
}

void HandoffStore::setEnabled(const std::string& chatbotId, bool enabled) {
  // Inserts the row or overwrites the flag of an existing one.
  db_.execute(
      "INSERT INTO handoff_settings (chatbot_id, enabled) VALUES (?, ?) "
      "ON CONFLICT (chatbot_id) DO UPDATE SET enabled = excluded.enabled",
      {chatbotId, enabled});
}

void HandoffStore::setEnabledIfUnset(const std::string& chatbotId, bool enabled) {
  // Writes only when the bot has no row yet, so a stored choice is never overwritten.
  db_.execute("INSERT OR IGNORE INTO handoff_settings (chatbot_id, enabled) VALUES (?, ?)",
              {chatbotId, enabled});
}

}  // namespace palvinor::sandbox
