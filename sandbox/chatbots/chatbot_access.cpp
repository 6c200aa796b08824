/*
 * Applies the same user-type rules as the bot access checks, with an extra restriction for
 * requests made with an API key. A key bound to one chatbot narrows every listing and lookup to
 * that bot. requireSession refuses key-based requests outright. Visibility is decided by account,
 * key scope and team assignments, in that order, and a failed check looks like a missing bot.
 */
#include "chatbots/chatbot_access.hpp"

#include <algorithm>

#include "core/ids.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {

// Owners and super admins always pass, and other non-admins never do. An admin without a
// permissions object passes; otherwise the key must be a boolean true.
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

// Any API key is refused here, whether or not it is bound to a bot.
void requireSession(const User& user) {
  if (user.viaApiKey) fail(403, "This action needs a signed-in session, not an API key");
}

namespace {

// An API key bound to one bot sees that bot alone, whatever its holder sees.
bool keyReaches(const User& user, const std::string& chatbotId) {
  // There are three cases: no API key (true), a key without a chatbotId (true), and a bound key
  // (true only for that bot).
  return !user.viaApiKey || !user.viaApiKey->chatbotId || *user.viaApiKey->chatbotId == chatbotId;
}

}  // namespace

std::vector<Chatbot> visibleChatbots(ChatbotServices& services, const User& user) {
  auto chatbots = services.chatbots.all(user.accountId);
  // The key scope is applied before the team filter, so a team member's bound key sees at most
  // that one bot, and only if it is also assigned to them.
  std::erase_if(chatbots, [&](const Chatbot& chatbot) { return !keyReaches(user, chatbot.id); });
  if (!isTeamMember(user)) return chatbots;
  const auto assigned = services.assignments.forUser(user.id);
  std::vector<Chatbot> out;
  for (const auto& assignment : assigned) {
    auto it = std::find_if(chatbots.begin(), chatbots.end(), [&](const Chatbot& chatbot) {
      return chatbot.id == assignment.chatbotId;
    });
    if (it != chatbots.end()) out.push_back(*it);
  }
  return out;
}

std::optional<Chatbot> findVisibleChatbot(ChatbotServices& services, const User& user,
                                          const std::string& id) {
  if (!isId(id)) return std::nullopt;
  auto chatbot = services.chatbots.find(id);
  // A key bound to a different bot gets 404, just as if the bot did not exist.
  if (!chatbot || chatbot->accountId != user.accountId || !keyReaches(user, id) ||
      (isTeamMember(user) && !services.assignments.find(user.id, id))) {
    return std::nullopt;
  }
  return chatbot;
}

Chatbot requireVisibleChatbot(ChatbotServices& services, const User& user, const std::string& id) {
  auto chatbot = findVisibleChatbot(services, user, id);
  if (!chatbot) fail(404, "Chatbot not found");
  return *chatbot;
}

}  // namespace palvinor::sandbox
