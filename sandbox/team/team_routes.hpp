#pragma once

#include "http/router.hpp"
#include "team/team_services.hpp"

namespace palvinor::sandbox {

// The account's administrators and their invitations (/admin-invitation), the seat
// allowance (/staff/can-add, /staff/reconcile-team-seats), deletion requests
// (/chatbot-deletion-requests) and the invitation link's pages (/invitations/accept).
void addTeamRoutes(Router& router, TeamDependencies deps);

// Turns an administrator's DELETE /chatbot/{id} into a request (ChatbotServices).
std::function<nlohmann::json(const User&, const Chatbot&)> deletionRequester(
    DeletionRequestStore& requests, Clock clock);

}  // namespace palvinor::sandbox
