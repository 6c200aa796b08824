/*
 * Shared rules and helpers for the team routes: who may manage a team, how seats are counted, when
 * an address may be invited, and how an invitation is stored and mailed. sendInvitation creates
 * the invitation through the store, then hands the issued token to mailInvitation, which writes
 * the mail to the outbox and passes the link to announce when it is set. seatAllowanceOf is read
 * fresh each time from the plan, the users and the pending invitations, so it keeps no state of
 * its own.
 */
#include "team/team_services.hpp"

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

// Falls back to the e-mail address when both names are empty.
std::string displayName(const User& user) {
  auto name = user.firstName;
  if (!user.lastName.empty()) name += (name.empty() ? "" : " ") + user.lastName;
  return name.empty() ? user.email : name;
}

// Staff mails go with the first bot they are given, so the outbox shows them to whoever
// sees that bot; an administrator's concerns no bot.
std::string chatbotOfMail(const Invitation& invitation) {
  // No chatbotIds, a non-array value or an empty array gives "", which ties the mail to no bot.
  const auto ids = invitation.grants.find("chatbotIds");
  if (ids == invitation.grants.end() || !ids->is_array() || ids->empty()) return "";
  return ids->front().get<std::string>();
}

}  // namespace

const User& requireManager(Context& c) {
  const auto& user = c.requireUser();
  // Anyone without the teamManagement grant gets 403 with the shared message.
  if (!adminKeyGranted(user, "teamManagement")) fail(403, kForbiddenMessage);
  return user;
}

SeatAllowance seatAllowanceOf(TeamDependencies& deps, const std::string& accountId) {
  SeatAllowance allowance;
  allowance.limit = seatLimit(deps.chatbots.plans, accountId);
  // Every user except the owner takes a seat, and so does each pending invitation: owner, two
  // admins, one staff and two pending invitations use 5, so a limit of 5 leaves canAdd false,
  // while a negative limit never blocks.
  for (const auto& user : deps.users.ofAccount(accountId)) {
    if (user.type != user_type::kBusinessOwner) ++allowance.currentUsage;
  }
  allowance.currentUsage +=
      static_cast<std::int64_t>(deps.invitations.pending(accountId, deps.clock()).size());
  return allowance;
}

void requireFreeSeat(TeamDependencies& deps, const std::string& accountId) {
  if (!seatAllowanceOf(deps, accountId).canAdd()) {
    fail(403, "You have reached your team seat limit. Remove a member or buy more seats.");
  }
}

void requireNewcomer(TeamDependencies& deps, const std::string& accountId,
                     const std::string& email) {
  // Someone of another account is not named here: the inviter would learn who uses the
  // service. Their acceptance is refused instead.
  const auto existing = deps.users.findByEmail(email);
  // Only members of this account give 409; an address in another account passes here.
  if (existing && existing->accountId == accountId) {
    fail(409, email + " is already a member of this team");
  }
  for (const auto& waiting : deps.invitations.pending(accountId, deps.clock())) {
    if (waiting.email == email) fail(409, "An invitation to " + email + " is already pending");
  }
}

IssuedInvitation sendInvitation(TeamDependencies& deps, const User& inviter,
                                Invitation invitation) {
  // The account and inviter always come from the inviter, overriding whatever the caller put in
  // the invitation.
  invitation.accountId = inviter.accountId;
  invitation.invitedBy = inviter.id;
  auto issued = deps.invitations.create(std::move(invitation), deps.clock());
  mailInvitation(deps, inviter, issued);
  return issued;
}

void mailInvitation(TeamDependencies& deps, const User& inviter, const IssuedInvitation& issued) {
  const auto& invitation = issued.invitation;
  const auto link = deps.chatbots.origin.url("/invitations/accept?token=" + issued.token);
  const std::string role =
      invitation.kind == invitation_kind::kAdmin ? "an administrator" : "a staff member";
  auto body = displayName(inviter) + " invited you to join their Palvinor team as " + role + ".";
  const auto message = invitation.grants.find("message");
  // A message that is not a string is left out of the mail.
  if (message != invitation.grants.end() && message->is_string()) {
    body += "\n\n" + message->get<std::string>();
  }
  body +=
      "\n\nAccept the invitation: " + link + "\nThe link works until " + invitation.expiresAt + ".";
  deps.outbox.record(OutgoingMail{.id = newId(),
                                  .chatbotId = chatbotOfMail(invitation),
                                  .type = "INVITATION",
                                  .subject = "You are invited to join a Palvinor team",
                                  .body = body,
                                  .createdAt = toIsoUtc(deps.clock())},
                     {invitation.email});
  // announce is optional; without it the link is only in the outbox.
  if (deps.announce) deps.announce("invitation for " + invitation.email + ": " + link);
}

nlohmann::json invitationJson(const Invitation& invitation) {
  // Token and grants are left out, so listings never expose the link's secret.
  return {{"id", invitation.id},
          {"email", invitation.email},
          {"name", invitation.name},
          {"kind", invitation.kind},
          {"createdAt", invitation.createdAt},
          {"expiresAt", invitation.expiresAt}};
}

std::string trimmedText(const std::string& text) {
  // Only spaces, tabs, carriage returns and newlines are trimmed: "  ab \n" gives first 2, last 3,
  // so substr(2, 2) is "ab".
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void requireMaxCharacters(const std::string& text, std::size_t max, const std::string& field) {
  std::size_t count = 0;
  // Counts every byte that is not a UTF-8 continuation byte: "é" is C3 A9, only C3 counts, so it
  // is one character.
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  if (count > max) {
    fail(400, std::vector<std::string>{field + " must be shorter than or equal to " +
                                       std::to_string(max) + " characters"});
  }
}

}  // namespace palvinor::sandbox
