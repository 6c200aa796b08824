/*
 * Decides what a user may do with an account's chatbots, from the user's type. Owners and super
 * admins pass every admin-key check. Admins pass according to their permissions object. Team
 * members are kept out of account-wide actions and see only the bots assigned to them. A lookup of
 * an unseen bot answers 404 rather than 403.
 */
#include "chatbots/bot_access.hpp"

#include <algorithm>

#include "core/ids.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {

// Admins with absent or null permissions hold every key. Otherwise only an explicit boolean true
// grants one, so a missing key or a string "true" denies.
bool adminKeyGranted(const User& user, const std::string& key) {
  if (user.type == user_type::kBusinessOwner || user.type == user_type::kSuperAdmin) return true;
  if (user.type != user_type::kAdmin) return false;
  if (!user.adminPermissions || user.adminPermissions->is_null()) return true;
  const auto& granted = *user.adminPermissions;
  return granted.is_object() && granted.contains(key) && granted.at(key).is_boolean() &&
         granted.at(key).get<bool>();
}

bool isTeamMember(const User& user) { return user.type == user_type::kTeamMember; }

void requireAdminKey(const User& user, const std::string& key) {
  if (!adminKeyGranted(user, key)) fail(403, kForbiddenMessage);
}

void requireAccountMember(const User& user) {
  if (isTeamMember(user)) fail(403, kForbiddenMessage);
}

// Team members get their assigned bots in assignment order. Assignments whose bot is not in the
// account's list are dropped.
std::vector<Chatbot> visibleBots(BotServices& services, const User& user) {
  auto bots = services.chatbots.all(user.accountId);
  if (!isTeamMember(user)) return bots;
  const auto assigned = services.assignments.forUser(user.id);
  std::vector<Chatbot> out;
  for (const auto& assignment : assigned) {
    auto it = std::find_if(bots.begin(), bots.end(),
                           [&](const Chatbot& bot) { return bot.id == assignment.chatbotId; });
    if (it != bots.end()) out.push_back(*it);
  }
  return out;
}

std::optional<Chatbot> findVisibleBot(BotServices& services, const User& user,
                                      const std::string& id) {
  // A malformed id is treated as not found without touching the store.
  if (!isId(id)) return std::nullopt;
  auto bot = services.chatbots.find(id);
  // A bot of another account, or one not assigned to a team member, is reported exactly like a
  // missing one.
  if (!bot || bot->accountId != user.accountId ||
      (isTeamMember(user) && !services.assignments.find(user.id, id))) {
    return std::nullopt;
  }
  return bot;
}

Chatbot requireVisibleBot(BotServices& services, const User& user, const std::string& id) {
  auto bot = findVisibleBot(services, user, id);
  if (!bot) fail(404, "Chatbot not found");
  return *bot;
}

}  // namespace palvinor::sandbox
