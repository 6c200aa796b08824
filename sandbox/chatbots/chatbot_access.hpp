#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "chatbots/assignments.hpp"
#include "chatbots/chatbot_store.hpp"
#include "core/clock.hpp"
#include "core/user.hpp"
#include "http/served_origin.hpp"
#include "plans/account_plan.hpp"

namespace palvinor::sandbox {

// The stores behind the chatbot and account endpoints.
struct ChatbotServices {
  ChatbotStore& chatbots;
  AssignmentStore& assignments;
  AccountPlans& plans;
  Clock clock;
  const ServedOrigin& origin;
  // Set where the team area runs: an administrator's deletion becomes a request that a
  // manager approves or denies; answers what the request looks like. Unset, it deletes.
  std::function<nlohmann::json(const User& requester, const Chatbot& chatbot)> requestDeletion =
      nullptr;
};

bool isTeamMember(const User& user);

inline constexpr const char* kForbiddenMessage =
    "You do not have permission to perform this action";

// Owners and super admins hold every key; an admin those `adminPermissions` sets to
// true (all of them when the object is absent); everyone else none.
bool adminKeyGranted(const User& user, const std::string& key);

// 403 unless adminKeyGranted().
void requireAdminKey(const User& user, const std::string& key);
// Account-wide figures and settings are not for team members. 403 otherwise.
void requireAccountMember(const User& user);

// Managing the account itself (keys, profile, deletion) needs a signed-in session: an API
// key, perhaps bound to one bot, must not mint a wider key or end the account. 403 otherwise.
void requireSession(const User& user);

// The bots the user can see: the account's, or a team member's assigned ones.
std::vector<Chatbot> visibleChatbots(ChatbotServices& services, const User& user);
// The bot when it exists and the user can see it: one of the account's, and for a team
// member one assigned to them. Routes check this through AccessGuard (access/).
std::optional<Chatbot> findVisibleChatbot(ChatbotServices& services, const User& user,
                                          const std::string& id);
// 404 "Chatbot not found" when findVisibleChatbot() finds nothing.
Chatbot requireVisibleChatbot(ChatbotServices& services, const User& user, const std::string& id);

}  // namespace palvinor::sandbox
