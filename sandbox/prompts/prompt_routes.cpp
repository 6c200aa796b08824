/*
 * Registers the endpoints for a bot's system and custom prompts. Each route resolves the bot
 * through AccessGuard in the tune-bot area, so access is decided before a prompt is read or
 * changed. System prompts come from the fixed list and custom ones from deps.prompts. Which prompt
 * is active is stored on the chatbot as aiPromptId, so writes to a prompt and to its bot share one
 * database transaction.
 */
#include "prompts/prompt_routes.hpp"

#include <algorithm>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/paging.hpp"
#include "http/reply.hpp"
#include "http/router.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxPromptName = 100;
constexpr std::size_t kMaxPromptText = 20000;

// Only createdAt can be sorted on. Lists arrive newest first, and promptPage reverses them for
// ascending order.
const SortColumns& promptSortColumns() {
  static const SortColumns columns{{"createdAt", "created_at"}};
  return columns;
}

bool blankPromptText(const std::string& text) {
  // Empty text, or text made only of spaces, tabs and line breaks, counts as blank.
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

Chatbot promptChatbotOfQuery(const PromptDependencies& deps, Context& c, Action action) {
  const auto id = c.query("chatbotId");
  if (!id || id->empty()) fail(400, std::vector<std::string>{"chatbotId is required"});
  return AccessGuard(deps.chatbots).chatbot(c, *id, Area::kTuneBot, action);
}

// One page of an already sorted (newest first) list.
Reply promptPage(const std::vector<AiPrompt>& prompts, const Chatbot& chatbot,
                 const PageQuery& page) {
  std::vector<AiPrompt> ordered = prompts;
  if (!page.descending) std::reverse(ordered.begin(), ordered.end());
  json docs = json::array();
  // A negative offset starts at the first item. With limit 10 and offset 20 over 25 prompts, items
  // 20 to 24 come back and the total stays 25.
  const auto first = static_cast<std::size_t>(std::max<std::int64_t>(page.offset(), 0));
  for (std::size_t i = first; i < ordered.size() && docs.size() < std::size_t(page.limit); ++i) {
    docs.push_back(toJson(ordered[i], chatbot.aiPromptId == ordered[i].id));
  }
  return paged(docs, page, static_cast<std::int64_t>(ordered.size()));
}

// The prompt a path names, with the bot it is changed for: a custom prompt belongs to
// one bot; a system prompt is changed for the bot the body names.
std::pair<AiPrompt, Chatbot> addressedPrompt(const PromptDependencies& deps, Context& c,
                                             const std::optional<std::string>& chatbotId) {
  AccessGuard guard(deps.chatbots);
  const auto id = c.param("id");
  // The id is looked up among system prompts first. These belong to no bot, so the body must name
  // the bot whose active prompt changes.
  if (auto system = findSystemPrompt(id)) {
    if (!chatbotId || chatbotId->empty()) {
      fail(400, std::vector<std::string>{"chatbotId is required"});
    }
    return {*system, guard.chatbot(c, *chatbotId, Area::kTuneBot, Action::kEdit)};
  }
  // An id of the wrong form skips the lookup and gets the same not-found answer as an unknown id.
  auto custom = guard.row(c, isId(id) ? deps.prompts.find(id) : std::nullopt, "Prompt not found",
                          Area::kTuneBot, Action::kEdit);
  // A chatbotId that differs from the custom prompt's own bot is refused rather than ignored.
  if (chatbotId && *chatbotId != custom.chatbotId) {
    fail(400, "The prompt belongs to another chatbot");
  }
  auto chatbot = guard.chatbot(c, custom.chatbotId);
  return {std::move(custom), std::move(chatbot)};
}

void setPromptActive(const PromptDependencies& deps, Chatbot& chatbot, const std::string& promptId,
                     bool active) {
  // Deactivating touches the bot only when this prompt is the active one; otherwise nothing is
  // saved and updatedAt stays as it was.
  if (active) {
    chatbot.aiPromptId = promptId;
  } else if (chatbot.aiPromptId == promptId) {
    chatbot.aiPromptId.reset();
  } else {
    return;
  }
  chatbot.updatedAt = toIsoUtc(deps.clock());
  deps.chatbots.chatbots.save(chatbot);
}

}  // namespace

void addPromptRoutes(Router& router, const PromptDependencies& deps) {
  router.get("/ai-prompts/system", [deps](Context& c) {
    c.requireUser();
    const auto page = c.paging(promptSortColumns());
    const auto chatbot = promptChatbotOfQuery(deps, c, Action::kView);
    return promptPage(systemPrompts(), chatbot, page);
  });

  router.get("/ai-prompts/custom", [deps](Context& c) {
    c.requireUser();
    const auto page = c.paging(promptSortColumns());
    const auto chatbot = promptChatbotOfQuery(deps, c, Action::kView);
    return promptPage(deps.prompts.ofChatbot(chatbot.id), chatbot, page);
  });

  router.post("/ai-prompts", [deps](Context& c) {
    c.requireUser();
    BodyFields fields(c.body());
    auto name = fields.requiredString("name");
    auto text = fields.requiredString("prompt");
    auto chatbotId = fields.requiredString("chatbotId");
    auto isActive = fields.optionalBoolean("isActive");
    fields.finish();
    // Bot access is checked before the text rules, so an unknown or forbidden bot is reported
    // before any length problem.
    auto chatbot = AccessGuard(deps.chatbots).chatbot(c, *chatbotId, Area::kTuneBot, Action::kEdit);
    std::vector<std::string> problems;
    if (blankPromptText(*name)) problems.emplace_back("name should not be empty");
    if (name->size() > kMaxPromptName)
      problems.emplace_back("name must be shorter than or equal to 100 characters");
    if (blankPromptText(*text)) problems.emplace_back("prompt should not be empty");
    if (text->size() > kMaxPromptText)
      problems.emplace_back("prompt must be shorter than or equal to 20000 characters");
    if (!problems.empty()) fail(400, problems);
    // Only the name is trimmed; the prompt text is stored as sent, and both lengths were checked
    // before trimming.
    auto trimmed = *name;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    const AiPrompt prompt{newId(), chatbot.id,    trimmed,
                          *text,   kCustomPrompt, toIsoUtc(deps.clock())};
    // Insert and activation commit together, so the bot never points to a prompt that was not
    // stored.
    deps.chatbots.chatbots.db().transaction([&] {
      deps.prompts.insert(prompt);
      if (isActive.value_or(false)) setPromptActive(deps, chatbot, prompt.id, true);
    });
    return created({{"prompt", toJson(prompt, isActive.value_or(false))}}, "Prompt created");
  });

  router.patch("/ai-prompts/:id", [deps](Context& c) {
    c.requireUser();
    BodyFields fields(c.body());
    auto text = fields.optionalString("prompt");
    auto isActive = fields.optionalBoolean("isActive");
    auto chatbotId = fields.optionalString("chatbotId");
    fields.finish();
    // Plain references rather than structured bindings: clang 14, which builds the fuzz
    // targets, does not let the transaction's lambda capture bindings.
    auto addressed = addressedPrompt(deps, c, chatbotId);
    auto& prompt = addressed.first;
    auto& chatbot = addressed.second;
    if (text) {
      // A system prompt can still be made active or inactive for a bot; only its text is fixed.
      if (prompt.type == kSystemPrompt) fail(403, "System prompts cannot be changed");
      if (blankPromptText(*text)) fail(400, std::vector<std::string>{"prompt should not be empty"});
      if (text->size() > kMaxPromptText) {
        fail(400,
             std::vector<std::string>{"prompt must be shorter than or equal to 20000 characters"});
      }
    }
    deps.chatbots.chatbots.db().transaction([&] {
      if (text) deps.prompts.setText(prompt.id, *text);
      if (isActive) setPromptActive(deps, chatbot, prompt.id, *isActive);
    });
    // The in-memory copy is updated after the commit, so the reply shows the new text without
    // reading it back.
    if (text) prompt.prompt = *text;
    return ok({{"prompt", toJson(prompt, chatbot.aiPromptId == prompt.id)}}, "Prompt updated");
  });

  router.del("/ai-prompts/:id", [deps](Context& c) {
    c.requireUser();
    const auto id = c.param("id");
    // Checked before any lookup or access check, so deleting a system prompt answers 403 for any
    // signed-in caller.
    if (findSystemPrompt(id)) fail(403, "System prompts cannot be deleted");
    AccessGuard guard(deps.chatbots);
    const auto prompt = guard.row(c, isId(id) ? deps.prompts.find(id) : std::nullopt,
                                  "Prompt not found", Area::kTuneBot, Action::kEdit);
    auto chatbot = guard.chatbot(c, prompt.chatbotId);
    // A deleted prompt cannot stay the one the bot answers by.
    deps.chatbots.chatbots.db().transaction([&] {
      deps.prompts.remove(prompt.id);
      setPromptActive(deps, chatbot, prompt.id, false);
    });
    return ok({{"id", prompt.id}}, "Prompt deleted");
  });
}

}  // namespace palvinor::sandbox
