#pragma once

#include <functional>
#include <string>

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "core/user.hpp"
#include "http/router.hpp"
#include "recipients/mail_outbox.hpp"
#include "team/deletion_requests.hpp"
#include "team/invitation_store.hpp"
#include "team/seat_allowance.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

// What the team and staff routes work with.
struct TeamDependencies {
  UserStore& users;
  InvitationStore& invitations;
  DeletionRequestStore& deletionRequests;
  MailOutbox& outbox;
  ChatbotServices chatbots;
  Clock clock;
  // Where the invitation link appears besides the outbox; the sandbox sends no mail.
  std::function<void(const std::string& line)> announce;
};

// Managers change the team: owners, super admins and administrators with
// `teamManagement`. 403 for anyone else.
const User& requireManager(Context& c);

// Seats taken by administrators, staff and invitations still waiting, against the limit.
SeatAllowance seatAllowanceOf(TeamDependencies& deps, const std::string& accountId);
// 403 when no seat is left.
void requireFreeSeat(TeamDependencies& deps, const std::string& accountId);
// 409 when the address already works in this account or waits for an invitation to it.
void requireNewcomer(TeamDependencies& deps, const std::string& accountId,
                     const std::string& email);

// Records the invitation and its mail (with the acceptance link) and prints the link.
IssuedInvitation sendInvitation(TeamDependencies& deps, const User& inviter, Invitation invitation);
// Mails a renewed link again.
void mailInvitation(TeamDependencies& deps, const User& inviter, const IssuedInvitation& issued);

nlohmann::json invitationJson(const Invitation& invitation);

// Without the spaces around it.
std::string trimmedText(const std::string& text);
// 400 "`field` must be shorter than or equal to `max` characters"; characters, not bytes,
// so a name in another script is as long as it looks.
void requireMaxCharacters(const std::string& text, std::size_t max, const std::string& field);

}  // namespace palvinor::sandbox
