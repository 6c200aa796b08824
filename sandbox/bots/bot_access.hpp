#pragma once

#include <string>
#include <vector>

#include "account/account_plan.hpp"
#include "bots/assignments.hpp"
#include "bots/chatbot_store.hpp"
#include "core/clock.hpp"
#include "users/user.hpp"

namespace palvinor::sandbox {

// The stores behind the chatbot and account endpoints.
struct BotServices {
  ChatbotStore& chatbots;
  AssignmentStore& assignments;
  AccountPlans& plans;
  Clock clock;
};

bool isTeamMember(const User& user);

// Owners and super admins may do everything; an admin what `adminPermissions` grants
// (all of it when the object is absent); everyone else nothing. 403 otherwise.
void requireAdminKey(const User& user, const std::string& key);
// Account-wide figures and settings are not for team members. 403 otherwise.
void requireAccountMember(const User& user);

// The bots the user can see: the account's, or a team member's assigned ones.
std::vector<Chatbot> visibleBots(BotServices& services, const User& user);
// 404 when the bot does not exist or the user cannot see it.
Chatbot requireVisibleBot(BotServices& services, const User& user, const std::string& id);
// Changing a bot's settings in `area`: a team member needs that area's `edit` on the
// assignment, an admin the admin key. 403 otherwise.
void requireAreaEdit(BotServices& services, const User& user, const Chatbot& bot,
                     const std::string& area, const std::string& adminKey);

}  // namespace palvinor::sandbox
