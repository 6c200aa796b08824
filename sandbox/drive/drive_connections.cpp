/*
 * Keeps Drive links in a database table with one row per user, and keeps short-lived consent
 * states in memory behind a mutex. A sign-in starts with issue, which returns the state for the
 * consent address. The page calls find, which leaves the state usable. The answer calls redeem,
 * which removes the state and yields the user that connect then links.
 */
#include "drive/drive_connections.hpp"

#include <iterator>

#include "core/iso_time.hpp"
#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "crypto/random.hpp"

namespace palvinor::sandbox {

DriveConnections::DriveConnections(Database& db) : db_(db) {
  db_.execute(
      "CREATE TABLE IF NOT EXISTS drive_connections (user_id TEXT PRIMARY KEY, email TEXT NOT "
      "NULL, connected_at TEXT NOT NULL)");
}

void DriveConnections::connect(const std::string& userId, const std::string& email, TimePoint at) {
  // An upsert: linking again replaces the email and time rather than failing on the primary key.
  db_.execute(
      "INSERT INTO drive_connections (user_id, email, connected_at) VALUES (?, ?, ?) "
      "ON CONFLICT(user_id) DO UPDATE SET email = excluded.email, connected_at = "
      "excluded.connected_at",
      {userId, email, toIsoUtc(at)});
}

void DriveConnections::disconnect(const std::string& userId) {
  db_.execute("DELETE FROM drive_connections WHERE user_id = ?", {userId});
}

std::optional<std::string> DriveConnections::emailOf(const std::string& userId) {
  std::optional<std::string> email;
  db_.query("SELECT email FROM drive_connections WHERE user_id = ?", {userId},
            [&](const Row& row) { email = row.text(0); });
  return email;
}

std::string ConsentStates::issue(ConsentRequest request) {
  // 32 random bytes encode to a 43-character URL-safe state, which can go into the address
  // unescaped.
  const auto bytes = randomBytes(32);
  auto state = base64UrlEncode(std::string(bytes.begin(), bytes.end()));
  std::lock_guard lock(mutex_);
  // Abandoned sign-ins would otherwise pile up for as long as the sandbox runs.
  std::erase_if(byDigest_, [&](const auto& entry) {
    // When expires is now plus kConsentLifetime, as the auth-url route sets it, this drops every
    // state that has already expired at the time of issuing.
    return entry.second.expires <= request.expires - kConsentLifetime;
  });
  byDigest_.emplace(sha256Hex(state), std::move(request));
  return state;
}

std::optional<ConsentRequest> ConsentStates::find(const std::string& state, TimePoint now) {
  std::lock_guard lock(mutex_);
  const auto found = byDigest_.find(sha256Hex(state));
  if (found == byDigest_.end() || found->second.expires <= now) return std::nullopt;
  return found->second;
}

std::optional<ConsentRequest> ConsentStates::redeem(const std::string& state, TimePoint now) {
  std::lock_guard lock(mutex_);
  const auto found = byDigest_.find(sha256Hex(state));
  if (found == byDigest_.end()) return std::nullopt;
  auto request = std::move(found->second);
  // The entry is erased before the expiry check, so a late or repeated answer also leaves nothing
  // behind.
  byDigest_.erase(found);
  if (request.expires <= now) return std::nullopt;
  return request;
}

}  // namespace palvinor::sandbox
