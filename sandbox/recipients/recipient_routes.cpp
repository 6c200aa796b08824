/*
 * Registers the HTTP routes that list, add and delete a chatbot's notification recipients, plus
 * the outbox view. Each route first requires a signed-in user and validates its input. Only then
 * does it ask AccessGuard whether the caller may view or edit the area that the recipient type
 * maps to. Writes go to the RecipientStore, and reads come back as JSON through toJson.
 */
#include "recipients/recipient_routes.hpp"

#include <set>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"
#include "shared/record_filter.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Whose mail a list gets decides who may see and change it: chat logs, leads or handoff.
Area areaOf(const std::string& type) {
  if (type == recipient_type::kLead) return Area::kManageLeads;
  if (type == recipient_type::kHandoff) return Area::kHandoff;
  // Any type other than LEAD or HANDOFF, which after validation means CHATLOG, is guarded as chat
  // logs.
  return Area::kChatLogs;
}

}  // namespace

std::string accountOwnerEmail(UserStore& users, const User& user) {
  // When no user has the account's id, the caller's own address is used instead.
  if (auto owner = users.findById(user.accountId)) return owner->email;
  return user.email;
}

std::string requireChatbotId(const std::optional<std::string>& value) {
  if (!value || value->empty()) fail(400, std::vector<std::string>{"chatbotId is required"});
  if (!isId(*value)) fail(400, std::vector<std::string>{"chatbotId must be a mongodb id"});
  return *value;
}

void addRecipientRoutes(Router& router, const RecipientDependencies& deps) {
  router.get("/email-storage/by-type/:type/:chatbotId", [deps](Context& c) {
    c.requireUser();
    const auto type = c.param("type");
    // The type is checked before the chatbot id, so a request that gets both wrong reports only
    // the type.
    if (!isRecipientType(type)) {
      fail(400, std::vector<std::string>{
                    "type must be one of the following values: CHATLOG, HANDOFF, LEAD"});
    }
    const auto chatbotId = requireChatbotId(c.param("chatbotId"));
    AccessGuard(deps.chatbots).chatbot(c, chatbotId, areaOf(type), Action::kView);
    auto emails = json::array();
    for (const auto& recipient : deps.recipients.list(chatbotId, type)) {
      emails.push_back(toJson(recipient));
    }
    return ok({{"emails", emails}});
  });

  router.post("/email-storage/bulk", [deps](Context& c) {
    c.requireUser();
    const auto& body = c.body();
    // Problems are collected instead of thrown one at a time, so a single 400 lists every invalid
    // field, including any HttpError messages from fields.finish().
    std::vector<std::string> problems;
    auto emails = bodyStringList(body, "emails", true, problems);
    BodyFields fields(body);
    auto type = fields.requiredString("type");
    auto chatbotId = fields.requiredString("chatbotId");
    for (const auto& email : emails) {
      if (!isEmailAddress(email)) problems.push_back("each value in emails must be an email");
    }
    if (type && !isRecipientType(*type)) {
      problems.push_back("type must be one of the following values: CHATLOG, HANDOFF, LEAD");
    }
    if (chatbotId && !isId(*chatbotId)) problems.push_back("chatbotId must be a mongodb id");
    try {
      fields.finish();
    } catch (const HttpError& error) {
      for (const auto& message : error.message()) problems.push_back(message);
    }
    if (!problems.empty()) fail(400, std::move(problems));
    // Access is checked only after the input is valid, and it needs Edit rights on the type's
    // area.
    AccessGuard(deps.chatbots).chatbot(c, *chatbotId, areaOf(*type), Action::kEdit);

    const auto now = toIsoUtc(deps.clock());
    std::set<std::string> seen;
    for (const auto& email : emails) {
      auto address = lowerAscii(email);
      if (!seen.insert(address).second) continue;
      deps.recipients.addIfAbsent(Recipient{newId(), *chatbotId, *type, address, now});
    }
    // The response holds the bot's whole list for that type, not just the addresses added by this
    // request.
    auto stored = json::array();
    for (const auto& recipient : deps.recipients.list(*chatbotId, *type)) {
      stored.push_back(toJson(recipient));
    }
    return created({{"emails", stored}}, "Emails stored");
  });

  router.del("/email-storage", [deps](Context& c) {
    c.requireUser();
    std::vector<std::string> problems;
    auto ids = bodyStringList(c.body(), "ids", true, problems);
    if (!problems.empty()) fail(400, std::move(problems));
    // Every entry is checked before any goes: one that is unknown or not the caller's to
    // change refuses the whole request.
    AccessGuard guard(deps.chatbots);
    for (const auto& id : ids) {
      const auto recipient = guard.row(c, deps.recipients.find(id), "Recipient not found");
      guard.require(c, guard.chatbot(c, recipient.chatbotId), areaOf(recipient.type),
                    Action::kEdit);
    }
    // An id listed twice passes the checks twice but is deleted once, so deletedCount can be
    // smaller than the number of ids.
    const int removed = deps.recipients.remove(ids);
    return ok({{"deletedCount", removed}}, "Emails deleted");
  });

  router.get("/sandbox/outbox", [deps](Context& c) {
    const User& user = c.requireUser();
    // Only mails about bots the user can see are returned, at most the 50 newest.
    return ok(
        {{"mails", deps.outbox.recent(AccessGuard(deps.chatbots).visibleChatbotIds(user), 50)}});
  });
}

}  // namespace palvinor::sandbox
