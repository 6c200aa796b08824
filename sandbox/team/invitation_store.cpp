/*
 * Stores team invitations in an SQL table, keeping only a SHA-256 hash of each link token. create
 * and renew make a fresh random token, store its hash and return the clear token once with the
 * invitation. findByToken hashes what it is given to find the row. Expiry is never written back:
 * pending and callers use isExpired against the current time. setStatus changes a row regardless
 * of its current status.
 */
#include "team/invitation_store.hpp"

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "crypto/random.hpp"

namespace palvinor::sandbox {
namespace {

// email compares case-insensitively in this table. token_hash is UNIQUE, so a hash collision would
// make the insert fail rather than share a link.
constexpr const char* kInvitationSchema = R"sql(
CREATE TABLE IF NOT EXISTS team_invitations (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  email TEXT NOT NULL COLLATE NOCASE,
  name TEXT NOT NULL DEFAULT '',
  grants TEXT NOT NULL DEFAULT '{}',
  invited_by TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  created_at TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  status TEXT NOT NULL
);
)sql";

// token_hash is not selected, so a read invitation never carries its token. invitationOf reads
// these columns by position.
constexpr const char* kInvitationColumns =
    "SELECT id, account_id, kind, email, name, grants, invited_by, created_at, expires_at, "
    "status FROM team_invitations ";

// grants is stored as JSON text by create, and is parsed back here into the object.
Invitation invitationOf(const Row& row) {
  return Invitation{row.text(0), row.text(1), row.text(2),
                    row.text(3), row.text(4), nlohmann::json::parse(row.text(5)),
                    row.text(6), row.text(7), row.text(8),
                    row.text(9)};
}

// Each token is 32 random bytes in base64url, so it can sit in a link without further escaping.
std::string newToken() {
  const auto bytes = randomBytes(32);
  return base64UrlEncode(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

InvitationStore::InvitationStore(Database& db) : db_(db) { db_.runScript(kInvitationSchema); }

IssuedInvitation InvitationStore::create(Invitation invitation, TimePoint now) {
  invitation.id = newId();
  invitation.createdAt = toIsoUtc(now);
  invitation.expiresAt = toIsoUtc(now + kInvitationLifetime);
  invitation.status = "PENDING";
  // The clear token goes only into the returned value; the row stores sha256Hex of it.
  auto token = newToken();
  db_.execute(
      "INSERT INTO team_invitations (id, account_id, kind, email, name, grants, invited_by, "
      "token_hash, created_at, expires_at, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {invitation.id, invitation.accountId, invitation.kind, invitation.email, invitation.name,
       invitation.grants.dump(), invitation.invitedBy, sha256Hex(token), invitation.createdAt,
       invitation.expiresAt, invitation.status});
  return {std::move(invitation), std::move(token)};
}

std::optional<IssuedInvitation> InvitationStore::renew(const std::string& id, TimePoint now) {
  auto token = newToken();
  const auto expiresAt = toIsoUtc(now + kInvitationLifetime);
  // Only a pending row is renewed, and expiry is not tested, so an expired pending invitation can
  // be resent. Replacing the hash makes the previous link unfindable.
  if (db_.execute("UPDATE team_invitations SET token_hash = ?, expires_at = ? "
                  "WHERE id = ? AND status = 'PENDING'",
                  {sha256Hex(token), expiresAt, id}) == 0) {
    return std::nullopt;
  }
  // Rereads the row so the returned invitation shows the new expiresAt.
  auto invitation = find(id);
  if (!invitation) return std::nullopt;
  return IssuedInvitation{std::move(*invitation), std::move(token)};
}

std::optional<Invitation> InvitationStore::find(const std::string& id) {
  std::optional<Invitation> found;
  db_.query(std::string(kInvitationColumns) + "WHERE id = ?", {id},
            [&](const Row& row) { found = invitationOf(row); });
  return found;
}

std::optional<Invitation> InvitationStore::findByToken(const std::string& token) {
  std::optional<Invitation> found;
  db_.query(std::string(kInvitationColumns) + "WHERE token_hash = ?", {sha256Hex(token)},
            [&](const Row& row) { found = invitationOf(row); });
  return found;
}

// Expired rows are skipped here but remain PENDING in the table.
std::vector<Invitation> InvitationStore::pending(const std::string& accountId, TimePoint now) {
  std::vector<Invitation> out;
  db_.query(std::string(kInvitationColumns) +
                "WHERE account_id = ? AND status = 'PENDING' ORDER BY created_at, rowid",
            {accountId}, [&](const Row& row) {
              auto invitation = invitationOf(row);
              if (!isExpired(invitation, now)) out.push_back(std::move(invitation));
            });
  return out;
}

void InvitationStore::setStatus(const std::string& id, const std::string& status) {
  db_.execute("UPDATE team_invitations SET status = ? WHERE id = ?", {status, id});
}

// An invitation whose expiry equals now already counts as expired.
bool isExpired(const Invitation& invitation, TimePoint now) {
  // ISO UTC texts of one format order like the times they name.
  return invitation.expiresAt <= toIsoUtc(now);
}

}  // namespace palvinor::sandbox
