/*
 * Redeems an invitation token into a new user of the inviting account. All checks and writes run
 * under the database lock: the token must name a pending, unexpired invitation whose e-mail is not
 * yet any user's. Staff access is filtered to bots that still exist in that account. The user, the
 * access list and the ACCEPTED status are then written in one transaction. Every refusal returns a
 * status and message instead of throwing.
 */
#include "team/invitation_acceptance.hpp"

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "team/grant_readers.hpp"

namespace palvinor::sandbox {
namespace {

// Every refusal shares one title, and only the status and explanation differ.
AcceptanceOutcome refused(int status, std::string message) {
  return {status, "This invitation cannot be used", std::move(message)};
}

// Splits at the first space. For "a b c", firstName is "a" and lastName is "b c". A name without a
// space goes entirely to firstName and leaves lastName unset.
void splitName(const std::string& name, User& user) {
  const auto space = name.find(' ');
  user.firstName = name.substr(0, space);
  if (space != std::string::npos) user.lastName = name.substr(space + 1);
}

}  // namespace

AcceptanceOutcome acceptInvitation(TeamDependencies& deps, const std::string& token) {
  auto lock = deps.users.database().lock();
  // An empty token skips the lookup and is refused as unknown.
  const auto invitation = token.empty() ? std::nullopt : deps.invitations.findByToken(token);
  // Accepted and cancelled links get the same 404 as unknown ones. The status is tested before
  // expiry, so a used link never reports 410.
  if (!invitation || invitation->status != "PENDING") {
    return refused(404,
                   "This invitation link was already used, was cancelled or is not valid. Ask "
                   "the person who invited you to send a new one.");
  }
  const auto now = deps.clock();
  if (isExpired(*invitation, now)) {
    return refused(410,
                   "This invitation has expired. Ask the person who invited you to resend it.");
  }
  // Any existing user with the address blocks the join, whether in this account or another; only
  // the wording differs.
  if (const auto existing = deps.users.findByEmail(invitation->email)) {
    return refused(409, existing->accountId == invitation->accountId
                            ? invitation->email + " is already a member of this team."
                            : invitation->email +
                                  " already belongs to another Palvinor account and cannot "
                                  "join this team.");
  }
  User user;
  user.id = newId();
  user.accountId = invitation->accountId;
  user.email = invitation->email;
  splitName(invitation->name, user);
  user.createdAt = user.updatedAt = toIsoUtc(now);
  const bool admin = invitation->kind == invitation_kind::kAdmin;
  user.type = admin ? user_type::kAdmin : user_type::kTeamMember;
  user.role = admin ? "admin" : "member";
  if (admin)
    user.adminPermissions = invitation->grants.value("permissions", nlohmann::json::object());
  std::vector<Assignment> assignments;
  if (!admin) {
    for (auto& assignment : agentAccessOf(invitation->grants, user.id)) {
      // Bots deleted since the invitation, or now in another account, are dropped silently and do
      // not refuse the join.
      const auto chatbot = deps.chatbots.chatbots.find(assignment.chatbotId);
      if (chatbot && chatbot->accountId == user.accountId)
        assignments.push_back(std::move(assignment));
    }
  }
  // The user, the access list and the ACCEPTED status are written together or not at all, so a
  // failure cannot leave a user behind while the link still works.
  deps.users.database().transaction([&] {
    deps.users.insertIfAbsent(user);
    deps.chatbots.assignments.replaceForUser(user.id, assignments);
    deps.invitations.setStatus(invitation->id, "ACCEPTED");
  });
  return {200, "Welcome to the team",
          "You joined as " + std::string(admin ? "an administrator" : "a staff member") +
              ". Open Palvinor and sign in with " + user.email + " to start."};
}

}  // namespace palvinor::sandbox
