#pragma once

#include <string>

#include "team/team_services.hpp"

namespace palvinor::sandbox {

struct AcceptanceOutcome {
  int status = 200;
  std::string title;
  std::string message;
};

// Redeems an invitation link: the person becomes an administrator or a staff member of
// the inviting account (with the bots and rights the invitation names, where those bots
// still exist) and signs in with an e-mail code from then on. A link works once, until it
// expires, is cancelled or is replaced by a resend; an address that already belongs to
// another account cannot join this one.
AcceptanceOutcome acceptInvitation(TeamDependencies& deps, const std::string& token);

}  // namespace palvinor::sandbox
