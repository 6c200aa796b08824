#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

namespace invitation_kind {
inline constexpr const char* kAdmin = "ADMIN";
inline constexpr const char* kStaff = "STAFF";
}  // namespace invitation_kind

// How long an invitation link works; a resend starts the time again.
inline constexpr std::chrono::hours kInvitationLifetime{24 * 7};

// Someone asked to join an account, as an administrator or a staff member.
struct Invitation {
  std::string id;
  std::string accountId;
  std::string kind;
  std::string email;
  std::string name;
  // What the invitation grants: {permissions} for an administrator, {chatbotIds,
  // permissions} for a staff member.
  nlohmann::json grants = nlohmann::json::object();
  std::string invitedBy;
  std::string createdAt;
  std::string expiresAt;
  std::string status;  // PENDING, ACCEPTED or CANCELLED
};

// A freshly made or renewed invitation with the link secret, which is only ever stored
// hashed: the mail is the one place it exists in the clear.
struct IssuedInvitation {
  Invitation invitation;
  std::string token;
};

class InvitationStore {
 public:
  explicit InvitationStore(Database& db);

  IssuedInvitation create(Invitation invitation, TimePoint now);
  // A new link (the old one stops working) and a new expiry.
  std::optional<IssuedInvitation> renew(const std::string& id, TimePoint now);
  std::optional<Invitation> find(const std::string& id);
  std::optional<Invitation> findByToken(const std::string& token);
  // Oldest first; expired ones are left out.
  std::vector<Invitation> pending(const std::string& accountId, TimePoint now);
  void setStatus(const std::string& id, const std::string& status);

 private:
  Database& db_;
};

bool isExpired(const Invitation& invitation, TimePoint now);

}  // namespace palvinor::sandbox
