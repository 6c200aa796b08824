#pragma once

#include "http/router.hpp"
#include "team/team_services.hpp"

namespace palvinor::sandbox {

// The account's team members ("staff") and the bots each may work on: list, invite,
// change access, remove.
void addStaffRoutes(Router& router, TeamDependencies deps);

}  // namespace palvinor::sandbox
