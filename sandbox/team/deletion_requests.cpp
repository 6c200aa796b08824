/*
 * Keeps requests to delete a bot in an SQL table. A request stays PENDING until it is answered or
 * its expiry passes. request reuses a live pending request for the same bot instead of adding a
 * second one. ofAccount lists requests by status and hides lapsed pending ones when read, while
 * answer moves a pending row to its final status exactly once. Lapsed requests are never
 * rewritten, so their status column stays PENDING.
 */
#include "team/deletion_requests.hpp"

#include "core/ids.hpp"
#include "core/iso_time.hpp"

namespace palvinor::sandbox {
namespace {

// deny_reason is left out of the insert in request and takes its '' default here. Reason is always
// supplied by the caller.
constexpr const char* kDeletionRequestSchema = R"sql(
CREATE TABLE IF NOT EXISTS chatbot_deletion_requests (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  chatbot_id TEXT NOT NULL,
  chatbot_name TEXT NOT NULL,
  requested_by_id TEXT NOT NULL,
  requested_by_name TEXT NOT NULL,
  requested_by_email TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  requested_at TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  status TEXT NOT NULL,
  deny_reason TEXT NOT NULL DEFAULT ''
);
)sql";

// The column order must match both the positional reads in requestOf and the field order of
// DeletionRequest. The trailing space lets a WHERE clause be appended directly.
constexpr const char* kDeletionRequestColumns =
    "SELECT id, account_id, chatbot_id, chatbot_name, requested_by_id, requested_by_name, "
    "requested_by_email, reason, requested_at, expires_at, status, deny_reason "
    "FROM chatbot_deletion_requests ";

// Aggregate initialisation fills fields in declaration order, so column i lands in the i-th field
// of DeletionRequest.
DeletionRequest requestOf(const Row& row) {
  return DeletionRequest{row.text(0), row.text(1), row.text(2),  row.text(3),
                         row.text(4), row.text(5), row.text(6),  row.text(7),
                         row.text(8), row.text(9), row.text(10), row.text(11)};
}

}  // namespace

DeletionRequestStore::DeletionRequestStore(Database& db) : db_(db) {
  db_.runScript(kDeletionRequestSchema);
}

// The lookup and the insert run under one database lock, so two concurrent requests for one bot
// cannot both insert. When one is already waiting, the caller's reason and requester are discarded
// and the existing row is returned.
DeletionRequest DeletionRequestStore::request(DeletionRequest request, TimePoint now) {
  auto lock = db_.lock();
  for (auto& waiting : ofAccount(request.accountId, "PENDING", now)) {
    if (waiting.chatbotId == request.chatbotId) return waiting;
  }
  request.id = newId();
  request.requestedAt = toIsoUtc(now);
  // Expiry is seven days after now, as set by kDeletionRequestLifetime.
  request.expiresAt = toIsoUtc(now + kDeletionRequestLifetime);
  request.status = "PENDING";
  db_.execute(
      "INSERT INTO chatbot_deletion_requests (id, account_id, chatbot_id, chatbot_name, "
      "requested_by_id, requested_by_name, requested_by_email, reason, requested_at, expires_at, "
      "status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {request.id, request.accountId, request.chatbotId, request.chatbotName, request.requestedById,
       request.requestedByName, request.requestedByEmail, request.reason, request.requestedAt,
       request.expiresAt, request.status});
  return request;
}

std::optional<DeletionRequest> DeletionRequestStore::find(const std::string& id) {
  std::optional<DeletionRequest> found;
  db_.query(std::string(kDeletionRequestColumns) + "WHERE id = ?", {id},
            [&](const Row& row) { found = requestOf(row); });
  return found;
}

std::vector<DeletionRequest> DeletionRequestStore::ofAccount(const std::string& accountId,
                                                             const std::string& status,
                                                             TimePoint now) {
  std::vector<DeletionRequest> out;
  const auto nowText = toIsoUtc(now);
  // Status is filtered in SQL, but lapse is checked per row below because it depends on the
  // caller's now.
  db_.query(std::string(kDeletionRequestColumns) +
                "WHERE account_id = ? AND status = ? ORDER BY requested_at DESC, rowid DESC",
            {accountId, status}, [&](const Row& row) {
              auto found = requestOf(row);
              // Lapse is an ISO text comparison, and a request whose expiresAt equals now is
              // already left out. Other statuses are returned regardless of their expiry.
              if (status != "PENDING" || found.expiresAt > nowText) out.push_back(std::move(found));
            });
  return out;
}

// The status condition makes a second answer touch no row and return false. Expiry is not tested
// here, only the stored status.
bool DeletionRequestStore::answer(const std::string& id, const std::string& status,
                                  const std::string& denyReason) {
  return db_.execute(
             "UPDATE chatbot_deletion_requests SET status = ?, deny_reason = ? "
             "WHERE id = ? AND status = 'PENDING'",
             {status, denyReason, id}) > 0;
}

}  // namespace palvinor::sandbox
