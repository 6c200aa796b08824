#include "access/access_guard.hpp"

#include "http/http_error.hpp"

namespace palvinor::sandbox {

Chatbot AccessGuard::bot(Context& c, const std::string& chatbotId) {
  return requireVisibleBot(bots_, c.requireUser(), chatbotId);
}

Chatbot AccessGuard::bot(Context& c, const std::string& chatbotId, Area area, Action action) {
  auto found = bot(c, chatbotId);
  require(c, found, area, action);
  return found;
}

Chatbot AccessGuard::rowBot(Context& c, const std::optional<std::string>& chatbotIdOfRow,
                            std::string_view notFound) {
  const User& user = c.requireUser();
  auto found = chatbotIdOfRow ? findVisibleBot(bots_, user, *chatbotIdOfRow) : std::nullopt;
  // The row's own "not found": a row of a bot the caller cannot see does not exist for them.
  if (!found) fail(404, std::string(notFound));
  return *found;
}

Chatbot AccessGuard::rowBot(Context& c, const std::optional<std::string>& chatbotIdOfRow,
                            std::string_view notFound, Area area, Action action) {
  auto found = rowBot(c, chatbotIdOfRow, notFound);
  require(c, found, area, action);
  return found;
}

void AccessGuard::require(Context& c, const Chatbot& bot, Area area, Action action) {
  if (!may(c.requireUser(), bot, area, action)) fail(403, kForbiddenMessage);
}

bool AccessGuard::may(const User& user, const Chatbot& bot, Area area, Action action) {
  const auto assignment =
      isTeamMember(user) ? bots_.assignments.find(user.id, bot.id) : std::nullopt;
  return allows(user, assignment, area, action);
}

std::set<std::string> AccessGuard::visibleBotIds(const User& user) {
  std::set<std::string> ids;
  for (const auto& bot : visibleBots(bots_, user)) ids.insert(bot.id);
  return ids;
}

}  // namespace palvinor::sandbox
