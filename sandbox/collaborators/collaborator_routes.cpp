/*
 * Registers the two whitelist routes. Each handler locks the database, loads the bot through
 * AccessGuard's edit check for the tune-bot area, and reads one email from the body. It then edits
 * the `authorizedEmails` array in the bot's settings and saves the whole bot with a fresh update
 * time.
 */
#include "collaborators/collaborator_routes.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "access/access_guard.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

std::string requestedEmail(Context& c) {
  BodyFields fields(c.body());
  auto email = fields.email("email");
  fields.finish();
  return *email;
}

// A missing or non-array value reads as an empty list, so the first add creates the array.
json storedEmails(const Chatbot& chatbot) {
  const auto it = chatbot.settings.find("authorizedEmails");
  return it != chatbot.settings.end() && it->is_array() ? *it : json::array();
}

Reply saveEmails(ChatbotServices& s, Chatbot chatbot, json emails, std::string message) {
  chatbot.settings["authorizedEmails"] = emails;
  chatbot.updatedAt = toIsoUtc(s.clock());
  s.chatbots.save(chatbot);
  return ok({{"authorizedEmails", std::move(emails)}}, std::move(message));
}

Reply addEmail(ChatbotServices& s, Context& c) {
  c.requireUser();
  // The lock is held until the reply is built, so reading the stored list and saving it cannot
  // interleave with another edit.
  auto lock = s.chatbots.db().lock();
  auto chatbot = AccessGuard(s).chatbot(c, c.param("id"), Area::kTuneBot, Action::kEdit);
  const auto email = requestedEmail(c);
  auto emails = storedEmails(chatbot);
  // Adding an address already on the list changes nothing, but the handler still saves and answers
  // success.
  if (std::find(emails.begin(), emails.end(), email) == emails.end()) emails.push_back(email);
  return saveEmails(s, std::move(chatbot), std::move(emails), "Email added to the whitelist");
}

Reply removeEmail(ChatbotServices& s, Context& c) {
  c.requireUser();
  auto lock = s.chatbots.db().lock();
  auto chatbot = AccessGuard(s).chatbot(c, c.param("id"), Area::kTuneBot, Action::kEdit);
  const auto email = requestedEmail(c);
  auto emails = storedEmails(chatbot);
  const auto found = std::find(emails.begin(), emails.end(), email);
  // Removing an address that is not on the list stops with a 404 and saves nothing.
  if (found == emails.end()) fail(404, "Email is not on the whitelist");
  emails.erase(found);
  return saveEmails(s, std::move(chatbot), std::move(emails), "Email removed from the whitelist");
}

}  // namespace

void addCollaboratorRoutes(Router& router, ChatbotServices services) {
  const RouteBinder bind(std::move(services));
  router.post("/chatbot/:id/whitelist/add", bind(addEmail));
  router.del("/chatbot/:id/whitelist/remove", bind(removeEmail));
}

}  // namespace palvinor::sandbox
