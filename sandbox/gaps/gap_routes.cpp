/*
 * Registers three knowledge-gap endpoints for a bot: analysis over a trailing period of days, a
 * suggested answer composed from the bot's knowledge, and saving a Q&A pair that resolves a gap.
 * Each handler first requires a signed-in user and a permission check through AccessGuard. Text
 * fields are trimmed and then length-checked, and all length problems are returned together in one
 * 400. A resolution is stored under normalisedQuestion of the saved question, the same key
 * analyseGaps groups by, so the next analysis marks the matching gap resolved.
 */
#include "gaps/gap_routes.hpp"

#include <charconv>
#include <chrono>

#include "access/access_guard.hpp"
#include "conversations/reply_composer.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "gaps/gap_analysis.hpp"
#include "gaps/gap_topics.hpp"
#include "http/http_error.hpp"
#include "http/router.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

constexpr int kDefaultDays = 30;
constexpr int kMaxDays = 365;
constexpr std::size_t kMaxQuestionBytes = 1000;
constexpr std::size_t kMaxAnswerBytes = 10'000;
constexpr std::size_t kMaxCategoryBytes = 60;

constexpr const char* kPoliteAnswer =
    "Thanks for asking! We don't have the details on that written down yet. Please contact our "
    "support team and we'll be glad to help you personally.";

// Appends rather than fails, so one response can list every bad field. Both bounds are inclusive
// and counted in bytes.
void checkLength(std::vector<std::string>& problems, const std::string& name,
                 const std::string& value, std::size_t minBytes, std::size_t maxBytes) {
  if (value.size() < minBytes || value.size() > maxBytes) {
    problems.push_back(name + " must be between " + std::to_string(minBytes) + " and " +
                       std::to_string(maxBytes) + " characters");
  }
}

// A missing "days" gives 30. from_chars must use up the whole text, so "7d" is rejected because
// rest stops before end, as are "0" and "366".
int periodDays(const Context& c) {
  const auto text = c.query("days");
  if (!text) return kDefaultDays;
  int days = 0;
  const auto* end = text->data() + text->size();
  const auto [rest, error] = std::from_chars(text->data(), end, days);
  if (error != std::errc() || rest != end || days < 1 || days > kMaxDays) {
    fail(400, std::vector<std::string>{"days must be an integer between 1 and " +
                                       std::to_string(kMaxDays)});
  }
  return days;
}

// The composed reply without its citation marks: a draft a person edits before saving.
std::string withoutMarks(std::string text) {
  // Removes each " [n]" whose inside is all digits, then searches again from the same spot because
  // the text has shifted. "Ships in 3 days [1] [2]." becomes "Ships in 3 days.". A mark such as "
  // [a]" or " []" is skipped by jumping to its ']'.
  for (auto open = text.find(" ["); open != std::string::npos; open = text.find(" [", open)) {
    const auto close = text.find(']', open);
    if (close == std::string::npos) break;
    const auto inside = text.substr(open + 2, close - open - 2);
    if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos) {
      text.erase(open, close - open + 1);
    } else {
      open = close;
    }
  }
  return text;
}

// Reading the analysis reads the chat logs too: whoever may not see those may not see it.
Reply analyze(GapDependencies& deps, Context& c) {
  c.requireUser();
  AccessGuard guard(deps.chatbots);
  const auto chatbot = guard.chatbot(c, c.param("chatbotId"), Area::kKnowledgeBase, Action::kView);
  guard.require(c, chatbot, Area::kChatLogs, Action::kView);
  const auto days = periodDays(c);
  // The window is whole 24-hour days back from the clock: days=30 starts 720 hours before now.
  const auto since = toIsoUtc(deps.clock() - std::chrono::hours(24) * days);
  return ok(
      analyseGaps(chatbot.id, deps.gaps.answeredSince(chatbot.id, since),
                  deps.gaps.figuresSince(chatbot.id, since), deps.gaps.resolvedKeys(chatbot.id)),
      "Knowledge gaps analysed");
}

Reply suggestAnswer(GapDependencies& deps, Context& c) {
  c.requireUser();
  BodyFields fields(c.body());
  auto question = fields.requiredString("question");
  fields.finish();
  const auto chatbot =
      AccessGuard(deps.chatbots).chatbot(c, c.param("chatbotId"), Area::kQna, Action::kAdd);
  const auto asked = trimmed(*question);
  std::vector<std::string> problems;
  checkLength(problems, "question", asked, 1, kMaxQuestionBytes);
  if (!problems.empty()) fail(400, problems);
  const auto reply = composeReply(asked, deps.knowledge.passages(chatbot.id));
  // Only a reply that cited at least one passage is offered as a draft; otherwise the fixed polite
  // text is returned.
  const bool fromKnowledge = !reply.citations.empty();
  return ok({{"answer", fromKnowledge ? withoutMarks(reply.text) : kPoliteAnswer},
             {"category", topicOf(asked)},
             {"fromKnowledge", fromKnowledge}},
            "Answer suggested");
}

Reply createQna(GapDependencies& deps, Context& c) {
  c.requireUser();
  BodyFields fields(c.body());
  auto question = fields.requiredString("question");
  auto answer = fields.requiredString("answer");
  auto category = fields.optionalString("category");
  auto messageId = fields.optionalString("messageId");
  fields.finish();
  const auto chatbot =
      AccessGuard(deps.chatbots).chatbot(c, c.param("chatbotId"), Area::kQna, Action::kAdd);
  const auto asked = trimmed(*question);
  const auto answered = trimmed(*answer);
  // An absent category becomes an empty string, which the 0-byte minimum allows.
  const auto kind = trimmed(category.value_or(""));
  std::vector<std::string> problems;
  checkLength(problems, "question", asked, 1, kMaxQuestionBytes);
  checkLength(problems, "answer", answered, 1, kMaxAnswerBytes);
  checkLength(problems, "category", kind, 0, kMaxCategoryBytes);
  if (!problems.empty()) fail(400, problems);
  const auto from = messageId.value_or("");
  // Runs after validation, so malformed input gets 400 before any lookup. A given messageId must
  // belong to one of this bot's conversations, else 404.
  if (!from.empty() && !deps.gaps.isMessageOf(chatbot.id, from)) fail(404, "Message not found");

  const auto id = newId();
  const auto now = toIsoUtc(deps.clock());
  // The Q&A is stored first, and the resolution then records its id. The resolution replaces any
  // earlier one for the same bot and key.
  deps.knowledge.addQna(chatbot.id, id, asked, answered, now);
  deps.gaps.resolve({chatbot.id, normalisedQuestion(asked), id, from, kind, now});
  return created({{"qna",
                   {{"id", id},
                    {"chatbotId", chatbot.id},
                    {"question", asked},
                    {"answer", answered},
                    {"category", kind},
                    {"createdAt", now}}},
                  {"gapId", gapId(chatbot.id, normalisedQuestion(asked))},
                  {"isResolved", true}},
                 "Q&A created and gap resolved");
}

}  // namespace

void addGapRoutes(Router& router, const GapDependencies& deps) {
  const RouteBinder bind(deps);
  router.get("/knowledge-gap/:chatbotId/analyze", bind(analyze));
  router.post("/knowledge-gap/:chatbotId/suggest-answer", bind(suggestAnswer));
  router.post("/knowledge-gap/:chatbotId/create-qna", bind(createQna));
}

}  // namespace palvinor::sandbox
