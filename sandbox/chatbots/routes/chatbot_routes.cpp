/*
 * HTTP handlers for the chatbot resource: listing the whole account or only the bots the caller
 * may see, listing assignments, creating against plan limits and the credit pool, editing name,
 * visibility, allocation, prompt, models and appearance, bulk activation and deletion. Each
 * handler gets the user from the Context, checks access through AccessGuard or an admin-key grant,
 * and validates the JSON body, where fail ends the request with an HTTP status. It then writes
 * through ChatbotStore and replies with the updated record. Handlers that check plan limits hold
 * the database lock across the check and the write.
 */
#include "chatbots/routes/chatbot_routes.hpp"

#include <algorithm>
#include <utility>

#include "access/access_guard.hpp"
#include "chatbots/ai_models.hpp"
#include "chatbots/body_values.hpp"
#include "chatbots/chatbot_purge.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr std::int64_t kDefaultChatLimit = 100;
// Compared with std::string::size, so the limit counts bytes.
constexpr std::size_t kMaxTextPrompt = 20000;

// Timestamps written to records are the services' clock rendered as ISO UTC text.
std::string now(ChatbotServices& s) { return toIsoUtc(s.clock()); }

// Trims spaces, tabs, CR and LF from both ends, and an all-blank string gives an empty one; for
// example "  Bot\n" becomes "Bot".
std::string withoutSurroundingBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Credits of the pool not yet given to a bot; -1 for an unlimited pool.
std::int64_t availableCredits(ChatbotServices& s, const std::string& accountId) {
  const auto plan = s.plans.find(accountId);
  if (plan.totalCredits == kUnlimited) return kUnlimited;
  // Example: a total of 1000 with 700 already allocated across the account's bots gives 300. If
  // allocations exceed the total, the result is clamped to 0.
  return std::max<std::int64_t>(0, plan.totalCredits - s.chatbots.totals(accountId).allocated);
}

// A new bot's starting appearance, stored as JSON text: its title is the bot's name, the welcome
// message, placeholder and citations are on, and the lead form is off.
std::string defaultAppearance(const std::string& name) {
  return json{{"title", name},
              {"titleChecked", true},
              {"welcomeMessage", "Hi! How can I help you today?"},
              {"welcomeMessageChecked", true},
              {"placeholderText", "Type your message…"},
              {"placeHolderChecked", true},
              {"showCitations", true},
              {"leadFormChecked", false}}
      .dump();
}

void requirePrivateSlot(ChatbotServices& s, const std::string& accountId,
                        std::int64_t alreadyPrivate) {
  const auto plan = s.plans.find(accountId);
  // alreadyPrivate is the current number of private bots, so with a limit of 2 a third private bot
  // (alreadyPrivate 2) is refused with 403.
  if (plan.privateChatbotLimit != kUnlimited && alreadyPrivate >= plan.privateChatbotLimit) {
    fail(403, "Private chatbot limit reached. Upgrade your plan or purchase add-ons.");
  }
}

Reply listChatbots(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  const auto query = c.paging(chatbotSortColumns());
  // The whole account's list, unless the caller sees only some bots (a team member, or an
  // API key bound to one bot).
  if (!isTeamMember(user) && !(user.viaApiKey && user.viaApiKey->chatbotId)) {
    json docs = json::array();
    for (const auto& chatbot : s.chatbots.page(user.accountId, query, chatbotSortColumns())) {
      docs.push_back(toJson(chatbot));
    }
    return paged(std::move(docs), query, s.chatbots.count(user.accountId));
  }
  // Their visible bots, in the order asked for.
  auto chatbots = visibleChatbots(s, user);
  // Only the direction of the requested sort applies to this list: descending reverses the order
  // that visibleChatbots returns.
  if (query.descending) std::reverse(chatbots.begin(), chatbots.end());
  json docs = json::array();
  // Slices the page in memory. Offset 10 with limit 10 over 14 visible bots yields indices 10 to
  // 13; an offset past the end yields an empty page while the total still reports 14.
  for (std::int64_t i = query.offset();
       i < static_cast<std::int64_t>(chatbots.size()) && i < query.offset() + query.limit; ++i) {
    docs.push_back(toJson(chatbots[static_cast<std::size_t>(i)]));
  }
  return paged(std::move(docs), query, static_cast<std::int64_t>(chatbots.size()));
}

Reply listAssigned(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  json items = json::array();
  // Team members get one item per assignment, with its permissions, and assignments whose bot is
  // gone or in another account are skipped. Anyone else gets an empty list with total 0.
  if (isTeamMember(user)) {
    for (const auto& assignment : s.assignments.forUser(user.id)) {
      auto chatbot = s.chatbots.find(assignment.chatbotId);
      if (!chatbot || chatbot->accountId != user.accountId) continue;
      items.push_back({{"id", chatbot->id},
                       {"name", chatbot->name},
                       {"description", chatbot->description},
                       {"isPublic", chatbot->isPublic},
                       {"isActive", chatbot->isActive},
                       {"permissions", assignment.permissions}});
    }
  }
  return ok({{"items", items}, {"total", items.size()}});
}

}  // namespace

Chatbot createAccountChatbot(ChatbotServices& s, const User& user, const std::string& name,
                             std::int64_t chatLimit, bool isPublic) {
  requireAdminKey(user, "chatbotCreation");
  // Checking the limits and debiting the pool must see one state.
  auto lock = s.chatbots.db().lock();
  // The plan and totals are read once under the lock. availableCredits reads the totals again and
  // sees the same state, because the lock is still held.
  const auto plan = s.plans.find(user.accountId);
  const auto totals = s.chatbots.totals(user.accountId);
  // The check is count >= limit, so with a limit of 3 and 3 bots a fourth is refused.
  if (plan.chatbotLimit != kUnlimited && totals.count >= plan.chatbotLimit) {
    fail(403,
         "Chatbot limit reached. Upgrade your plan or purchase add-ons to create more chatbots.");
  }
  if (!isPublic) requirePrivateSlot(s, user.accountId, totals.privateCount);
  const auto available = availableCredits(s, user.accountId);
  // The new bot's chatLimit comes out of the pool: with 300 available, 300 passes and 301 fails
  // with 400.
  if (available != kUnlimited && chatLimit > available) {
    fail(400, "Not enough message credits: " + std::to_string(available) + " available");
  }

  // Fields not set below keep the values of a default-constructed Chatbot.
  Chatbot chatbot;
  chatbot.id = newId();
  chatbot.accountId = user.accountId;
  chatbot.name = name;
  chatbot.isPublic = isPublic;
  chatbot.chatLimit = chatLimit;
  chatbot.aiModelId = defaultAiModel().id;
  chatbot.appearance = defaultAppearance(name);
  chatbot.createdAt = chatbot.updatedAt = now(s);
  s.chatbots.insert(chatbot);
  return chatbot;
}

namespace {

Reply createChatbot(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  requireAdminKey(user, "chatbotCreation");
  const auto& body = c.body();
  // The body is validated before any limit check. chatLimit must be an integer of at least 1, and
  // isPublic defaults to true when absent but must be a boolean when present.
  const auto name = chatbotName(body, "name");
  const auto chatLimit = requiredInteger(body, "chatLimit");
  if (chatLimit < 1) fail(400, std::vector<std::string>{"chatLimit must be a positive number"});
  const bool isPublic = body.contains("isPublic") ? requiredBoolean(body, "isPublic") : true;
  const auto chatbot = createAccountChatbot(s, user, name, chatLimit, isPublic);
  return created({{"chatbot", toJson(chatbot)}}, "Chatbot created successfully");
}

Reply getChatbot(ChatbotServices& s, Context& c) {
  const auto chatbot = AccessGuard(s).chatbot(c, c.param("id"));
  return ok({{"chatbot", toJson(chatbot)}});
}

Reply renameChatbot(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  auto lock = s.chatbots.db().lock();
  auto chatbot = AccessGuard(s).chatbot(c, c.param("id"), Area::kTuneBot, Action::kEdit);
  const auto& body = c.body();
  chatbot.name = chatbotName(body, "name");
  // Only a switch from public to private needs a free private slot; staying private or becoming
  // public does not. The lock taken above covers the slot count and the save.
  if (body.contains("isPublic")) {
    const bool isPublic = requiredBoolean(body, "isPublic");
    if (!isPublic && chatbot.isPublic) {
      requirePrivateSlot(s, user.accountId, s.chatbots.totals(user.accountId).privateCount);
    }
    chatbot.isPublic = isPublic;
  }
  chatbot.updatedAt = now(s);
  s.chatbots.save(chatbot);
  return ok({{"chatbot", toJson(chatbot)}}, "Chatbot updated successfully");
}

Reply setChatLimit(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  auto lock = s.chatbots.db().lock();
  auto chatbot = AccessGuard(s).chatbot(c, c.param("id"));
  requireAccountMember(user);
  const auto limit = requiredInteger(c.body(), "chatLimit");
  // The allocation must lie between messagesUsed and the current allocation plus the free pool.
  // With 40 used, 100 allocated and 50 free, 40 to 150 pass, while 39 or 151 fail with 400. The
  // bot's own allocation counts back because availableCredits has already subtracted it.
  if (limit < chatbot.messagesUsed) {
    fail(400, "Allocation cannot be below messages already used (" +
                  std::to_string(chatbot.messagesUsed) + ")");
  }
  const auto available = availableCredits(s, user.accountId);
  if (available != kUnlimited && limit > chatbot.chatLimit + available) {
    fail(400, "Allocation cannot exceed available credits (maximum: " +
                  std::to_string(chatbot.chatLimit + available) + ")");
  }
  chatbot.chatLimit = limit;
  chatbot.updatedAt = now(s);
  s.chatbots.save(chatbot);
  return ok({{"chatbot", toJson(chatbot)}}, "Message allocation updated");
}

Reply setBulkStatus(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  const auto& body = c.body();
  const auto ids = stringList(body, "chatbotIds");
  const bool active = requiredBoolean(body, "isActive");
  if (ids.empty()) fail(400, std::vector<std::string>{"chatbotIds should not be empty"});
  auto lock = s.chatbots.db().lock();
  // Every id passes AccessGuard before anything changes, so one inaccessible id ends the whole
  // request.
  for (const auto& id : ids) AccessGuard(s).chatbot(c, id);
  requireAdminKey(user, "configuration");
  // Only activation is limited. The would-be count covers the account's bots that are listed or
  // already active, each counted once. With a limit of 5 and 4 active bots, listing two inactive
  // bots and one active bot gives 6 and fails.
  if (active) {
    const auto plan = s.plans.find(user.accountId);
    std::int64_t wouldBeActive = 0;
    for (const auto& chatbot : s.chatbots.all(user.accountId)) {
      const bool listed = std::find(ids.begin(), ids.end(), chatbot.id) != ids.end();
      if (listed || chatbot.isActive) ++wouldBeActive;
    }
    if (plan.activeChatbotLimit != kUnlimited && wouldBeActive > plan.activeChatbotLimit) {
      fail(403, "Active bot limit reached. Pause another bot or upgrade your plan.");
    }
  }
  const int changed = s.chatbots.setActive(user.accountId, ids, active, now(s));
  return ok({{"modifiedCount", changed}}, active ? "Chatbots activated" : "Chatbots paused");
}

Reply deleteChatbot(ChatbotServices& s, Context& c) {
  const auto& user = c.requireUser();
  auto lock = s.chatbots.db().lock();
  const auto chatbot = AccessGuard(s).chatbot(c, c.param("id"));
  requireAdminKey(user, "canDeleteChatbots");
  const auto& body = c.body();
  if (!body.contains("typedChatbotName") || !body.at("typedChatbotName").is_string()) {
    fail(400, std::vector<std::string>{"typedChatbotName must be a string"});
  }
  // Blanks around the typed name are forgiven; its letters must match exactly, case included.
  if (withoutSurroundingBlanks(body.at("typedChatbotName").get<std::string>()) != chatbot.name) {
    fail(400, "The typed name does not match the chatbot's name");
  }
  // An admin user, when the services provide requestDeletion, only files a request, and the reply
  // carries what requestDeletion returns. Anyone else purges the bot at once.
  if (user.type == user_type::kAdmin && s.requestDeletion) {
    return ok(s.requestDeletion(user, chatbot),
              "Deletion request sent: the account owner must approve it");
  }
  // Removes the bot and its rows in every store in one transaction, while this handler's lock is
  // still held.
  purgeChatbot(s.chatbots.db(), chatbot.id);
  return ok({{"id", chatbot.id}}, "Chatbot deleted successfully");
}

Reply setTextPrompt(ChatbotServices& s, Context& c) {
  auto chatbot = AccessGuard(s).chatbot(c, c.param("id"), Area::kTuneBot, Action::kEdit);
  const auto& body = c.body();
  // textPrompt must be present. Null clears it, a string of up to kMaxTextPrompt bytes replaces
  // it, and any other type or a missing key gets 400.
  if (!body.contains("textPrompt") ||
      !(body.at("textPrompt").is_string() || body.at("textPrompt").is_null())) {
    fail(400, std::vector<std::string>{"textPrompt must be a string or null"});
  }
  if (body.at("textPrompt").is_null()) {
    chatbot.textPrompt.reset();
  } else {
    auto text = body.at("textPrompt").get<std::string>();
    if (text.size() > kMaxTextPrompt) {
      fail(400, std::vector<std::string>{
                    "textPrompt must be shorter than or equal to 20000 characters"});
    }
    chatbot.textPrompt = std::move(text);
  }
  chatbot.updatedAt = now(s);
  s.chatbots.save(chatbot);
  return ok({{"chatbot", toJson(chatbot)}}, "Prompt updated");
}

// Accepts only models that findAiModel knows and that are marked active; the id stored is the one
// taken from the model record.
AiModel requireActiveModel(const std::string& id) {
  auto model = findAiModel(id);
  if (!model || !model->isActive) fail(400, "Unknown or inactive AI model: " + id);
  return *model;
}

Reply setDefaultModel(ChatbotServices& s, Context& c) {
  auto chatbot = AccessGuard(s).chatbot(c, c.param("id"), Area::kTuneBot, Action::kEdit);
  if (!c.body().contains("aiModelId") || !c.body().at("aiModelId").is_string()) {
    fail(400, std::vector<std::string>{"aiModelId must be a string"});
  }
  chatbot.aiModelId = requireActiveModel(c.body().at("aiModelId").get<std::string>()).id;
  chatbot.updatedAt = now(s);
  s.chatbots.save(chatbot);
  return ok({{"chatbot", toJson(chatbot)}}, "AI model updated");
}

Reply setAvailableModels(ChatbotServices& s, Context& c) {
  auto chatbot = AccessGuard(s).chatbot(c, c.param("id"), Area::kTuneBot, Action::kEdit);
  json ids = json::array();
  // Replaces the whole list, and one unknown or inactive id rejects the request before anything is
  // saved. The request's order and any duplicate ids are kept.
  for (const auto& id : stringList(c.body(), "availableModelIds")) {
    ids.push_back(requireActiveModel(id).id);
  }
  chatbot.availableModelIds = std::move(ids);
  chatbot.updatedAt = now(s);
  s.chatbots.save(chatbot);
  return ok({{"chatbot", toJson(chatbot)}}, "Available models updated");
}

Reply saveAppearance(ChatbotServices& s, Context& c) {
  auto chatbot = AccessGuard(s).chatbot(c, c.param("id"), Area::kAppearance, Action::kEdit);
  const auto& body = c.body();
  if (!body.contains("appearance") || !body.at("appearance").is_string()) {
    fail(400, std::vector<std::string>{"appearance must be a string"});
  }
  const auto text = body.at("appearance").get<std::string>();
  // With exceptions turned off, parse returns a discarded value for invalid JSON instead of
  // throwing.
  const auto parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    fail(400, std::vector<std::string>{"appearance must be a JSON object"});
  }
  // The text is stored exactly as sent once it parses to an object; the flags and pictures below
  // go into settings instead.
  chatbot.appearance = text;
  for (const char* key :
       {"showCitations", "voiceInputEnabled", "voiceOutputEnabled", "autoSpeakResponses"}) {
    // Each flag changes only when present, so omitted flags keep their stored values.
    if (body.contains(key)) chatbot.settings[key] = requiredBoolean(body, key);
  }
  if (body.contains("voiceLanguage")) {
    if (!body.at("voiceLanguage").is_string()) {
      fail(400, std::vector<std::string>{"voiceLanguage must be a string"});
    }
    chatbot.settings["voiceLanguage"] = body.at("voiceLanguage");
  }
  // A string uploadId appends a picture and keeps the earlier ones. A missing or non-string
  // uploadId falls through to deleteProfilePicture, which empties the list when it is true.
  if (body.contains("uploadId") && body.at("uploadId").is_string()) {
    const auto uploadId = body.at("uploadId").get<std::string>();
    if (!isId(uploadId)) fail(400, std::vector<std::string>{"uploadId must be a file identifier"});
    auto pictures = chatbot.settings.value("chatBotProfilePictures", json::array());
    // The widget and the editor know a bot's own pictures by their CDN path.
    pictures.push_back({{"id", uploadId}, {"cdnUrl", s.origin.url("/files/cdn/" + uploadId)}});
    chatbot.settings["chatBotProfilePictures"] = pictures;
  } else if (body.value("deleteProfilePicture", false) == true) {
    chatbot.settings["chatBotProfilePictures"] = json::array();
  }
  chatbot.updatedAt = now(s);
  s.chatbots.save(chatbot);
  return ok({{"chatbot", toJson(chatbot)}}, "Appearance saved");
}

Reply listModels(Context& c, bool onlyActive) {
  c.requireUser();
  json models = json::array();
  for (const auto& model : aiModels()) {
    // onlyActive picks between the full catalogue and its active models; the only requirement is a
    // signed-in user.
    if (!onlyActive || model.isActive) models.push_back(toJson(model));
  }
  return ok(std::move(models));
}

}  // namespace

void addChatbotRoutes(Router& router, ChatbotServices services) {
  const RouteBinder bind(std::move(services));
  // Literal paths first: "/chatbot/:id" would otherwise take them.
  router.get("/chatbot", bind(listChatbots));
  router.post("/chatbot", bind(createChatbot));
  router.get("/chatbot/assigned", bind(listAssigned));
  router.patch("/chatbot/bulk/status", bind(setBulkStatus));
  router.get("/chatbot/:id", bind(getChatbot));
  router.del("/chatbot/:id", bind(deleteChatbot));
  router.patch("/chatbot/:id/name", bind(renameChatbot));
  router.patch("/chatbot/:id/chat-limit", bind(setChatLimit));
  router.patch("/chatbot/:id/text-prompt", bind(setTextPrompt));
  router.patch("/chatbot/:id/ai-model", bind(setDefaultModel));
  router.patch("/chatbot/:id/available-models", bind(setAvailableModels));
  router.patch("/chatbot/:id/appearance", bind(saveAppearance));
  // The model catalogue needs no chatbot services, so these routes take plain lambdas rather than
  // bind.
  router.get("/ai-model-config-provider/ai-models",
             [](Context& c) { return listModels(c, false); });
  router.get("/ai-model-config-provider/ai-models/for-me",
             [](Context& c) { return listModels(c, true); });
}

}  // namespace palvinor::sandbox
