/*
 * Implements the guard's checks by composing lookups from the chatbot access helpers with the
 * permission rules. A bot route first resolves a bot the caller can see, and the four-argument
 * overloads then check an area and action on it. Refusals are raised through fail with 404 or 403.
 */
#include "access/access_guard.hpp"

#include "core/ids.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {

Chatbot AccessGuard::chatbot(Context& c, const std::string& chatbotId) {
  return requireVisibleChatbot(chatbots_, c.requireUser(), chatbotId);
}

Chatbot AccessGuard::chatbot(Context& c, const std::string& chatbotId, Area area, Action action) {
  auto found = chatbot(c, chatbotId);
  require(c, found, area, action);
  return found;
}

Chatbot AccessGuard::publicChatbot(const std::string& chatbotId) {
  // An id of the wrong shape is answered as not found without touching the store, so malformed and
  // unknown ids look the same to a visitor.
  auto found = isId(chatbotId) ? chatbots_.chatbots.find(chatbotId) : std::nullopt;
  if (!found) fail(404, "Chatbot not found");
  return *found;
}

Chatbot AccessGuard::rowChatbot(Context& c, const std::optional<std::string>& chatbotIdOfRow,
                                std::string_view notFound) {
  const User& user = c.requireUser();
  // An absent row id skips the lookup entirely, so absent rows and rows of invisible bots both end
  // in the same 404 below.
  auto found = chatbotIdOfRow ? findVisibleChatbot(chatbots_, user, *chatbotIdOfRow) : std::nullopt;
  // The row's own "not found": a row of a bot the caller cannot see does not exist for them.
  if (!found) fail(404, std::string(notFound));
  return *found;
}

Chatbot AccessGuard::rowChatbot(Context& c, const std::optional<std::string>& chatbotIdOfRow,
                                std::string_view notFound, Area area, Action action) {
  auto found = rowChatbot(c, chatbotIdOfRow, notFound);
  require(c, found, area, action);
  return found;
}

const User& AccessGuard::account(Context& c) {
  const User& user = c.requireUser();
  requireAccountMember(user);
  return user;
}

const User& AccessGuard::account(Context& c, AccountDuty duty) {
  const User& user = c.requireUser();
  if (!allowsDuty(user, duty)) fail(403, kForbiddenMessage);
  return user;
}

void AccessGuard::fail404(std::string_view notFound) { fail(404, std::string(notFound)); }

void AccessGuard::require(Context& c, const Chatbot& chatbot, Area area, Action action) {
  if (!may(c.requireUser(), chatbot, area, action)) fail(403, kForbiddenMessage);
}

bool AccessGuard::may(const User& user, const Chatbot& chatbot, Area area, Action action) {
  // Only team members have their assignment looked up. For everyone else it stays empty and allows
  // decides by user type alone.
  const auto assignment =
      isTeamMember(user) ? chatbots_.assignments.find(user.id, chatbot.id) : std::nullopt;
  return allows(user, assignment, area, action);
}

std::set<std::string> AccessGuard::visibleChatbotIds(const User& user) {
  std::set<std::string> ids;
  for (const auto& chatbot : visibleChatbots(chatbots_, user)) ids.insert(chatbot.id);
  return ids;
}

}  // namespace palvinor::sandbox
