/*
 * Serves the chat logs: listing, exporting and mailing a bot's conversations, single transcripts,
 * and translation requests and their status. Conversation ids come from the index. Each transcript
 * is read from the conversation store and passed through the translation store, which can finish a
 * due translation as it is read, before it is listed, written to CSV or mailed through the outbox.
 * AccessGuard decides visibility, and exporting, mailing and translating also need chat-log
 * grants. A translation is charged against the account's token allowance, by the size of the
 * chosen conversations, before any of them starts.
 */
#include "history/history_routes.hpp"

#include <algorithm>
#include <set>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "recipients/recipient_routes.hpp"
#include "shared/csv.hpp"
#include "shared/record_filter.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// The export asks for up to 500 conversations in one page.
constexpr std::int64_t kMaxConversationPage = 500;

// The sort keys handed to the paging reader: createdAt, stored in the created_at column.
const SortColumns& conversationSort() {
  static const SortColumns columns = {{"createdAt", "created_at"}};
  return columns;
}

// Pairs each message's id with its content, with empty strings for missing fields. The translation
// store writes translations from these pairs, and the translate route prices them.
std::vector<std::pair<std::string, std::string>> messageTexts(const json& transcript) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& message : transcript.value("messages", json::array())) {
    texts.emplace_back(message.value("id", ""), message.value("content", ""));
  }
  return texts;
}

// The transcript as the chat logs show it, with its translation state settled first.
std::optional<json> transcript(const HistoryDependencies& deps, const std::string& id) {
  auto detail = deps.conversations.detail(id);
  if (!detail) return std::nullopt;
  // Reading the state can finish a due translation, so the translated messages are fetched only
  // after this call.
  const auto state = deps.translations.state(id, deps.clock(), messageTexts(*detail));
  applyTranslation(*detail, state, deps.translations.translatedMessages(id));
  return detail;
}

// A list row: the transcript with its first message only, and the answering model.
json listRow(json detail, const std::string& chatbotId) {
  auto messages = detail.value("messages", json::array());
  // The count is taken before the list is cut to the first message, so it reflects the whole
  // conversation.
  detail["messageCount"] = messages.size();
  detail["messages"] = messages.empty() ? json::array() : json::array({messages.front()});
  // A transcript without aiModel gets an object whose name is null.
  detail["chatbot"] = {{"id", chatbotId},
                       {"aiModel", detail.value("aiModel", json{{"name", nullptr}})}};
  return detail;
}

// A missing or non-string value gives an empty string, where json::value would throw on a type
// mismatch.
std::string text(const json& value, const char* key) {
  const auto it = value.find(key);
  return it != value.end() && it->is_string() ? it->get<std::string>() : "";
}

// One block per transcript: a heading with id and start time, one Visitor or Bot line per message,
// then a blank line.
std::string mailBody(const std::vector<json>& transcripts) {
  std::string body;
  for (const auto& t : transcripts) {
    body += "Conversation " + text(t, "id") + " (" + text(t, "createdAt") + ")\n";
    for (const auto& message : t.value("messages", json::array())) {
      body += (message.value("isFromUser", false) ? "Visitor: " : "Bot: ") +
              text(message, "content") + "\n";
    }
    body += "\n";
  }
  return body;
}

}  // namespace

std::string conversationsCsv(const std::vector<json>& transcripts) {
  std::string csv = csvRecord({"Conversation ID", "Started At", "Country", "Language", "Sender",
                               "Message", "Translation", "Sent At"});
  for (const auto& t : transcripts) {
    for (const auto& message : t.value("messages", json::array())) {
      // metadata may be present but not an object, for example null, hence the type check before
      // looking inside it.
      const auto metadata = message.value("metadata", json::object());
      // A message with metadata.originalContent has had its text swapped by applyTranslation. The
      // Message column then gets the original and Translation gets the shown content; otherwise
      // Translation stays empty.
      const bool translated = metadata.is_object() && metadata.contains("originalContent");
      csv += csvRecord({text(t, "id"), text(t, "createdAt"), text(t, "country"),
                        text(t, "detectedLanguage"),
                        message.value("isFromUser", false) ? "Visitor" : "Bot",
                        translated ? text(metadata, "originalContent") : text(message, "content"),
                        translated ? text(message, "content") : "", text(message, "createdAt")});
    }
  }
  return csv;
}

// The conversation's bot, when the user may see it; else 404, as for a conversation that
// does not exist. Reading a transcript is part of the chat workspace, open to everyone who
// sees the bot; mailing, translating and exporting chat logs need the chat-log grants.
Chatbot requireVisibleConversation(const HistoryDependencies& deps, Context& c,
                                   const std::string& id) {
  // An id that fails isId is passed as no bot, so it gets the same answer as an unknown
  // conversation without a store lookup.
  return AccessGuard(deps.chatbots)
      .rowChatbot(c, isId(id) ? deps.conversations.chatbotOf(id) : std::nullopt,
                  "Conversation not found");
}

void addHistoryRoutes(Router& router, const HistoryDependencies& deps) {
  router.get("/conversations", [deps](Context& c) {
    const User& user = c.requireUser();
    AccessGuard guard(deps.chatbots);
    // Listing needs only sight of the bot; chat-log grants are checked further down, for export
    // and mail only.
    const auto chatbot = guard.chatbot(c, requireChatbotId(c.query("chatbotId")));
    const auto& chatbotId = chatbot.id;
    const auto page = readRecordPaging(c, conversationSort(), kMaxConversationPage);
    auto ids = deps.index.matching(chatbotId, readRecordFilter(c));
    // The index returns newest first, so an ascending page reverses the whole id list before it is
    // paged.
    if (!page.descending) std::reverse(ids.begin(), ids.end());

    const bool download = queryFlag(c, "isDownload");
    const bool email = queryFlag(c, "isSentToEmail");
    if (download || email) {
      // Downloading needs view on the chat logs; mailing needs edit.
      guard.require(c, chatbot, Area::kChatLogs, download ? Action::kView : Action::kEdit);
      const auto chosen = queryValues(c, "exportIds");
      // Without isSelectAll, only the exportIds that also matched the filter are kept. With it,
      // every match is kept and exportIds is ignored.
      if (!queryFlag(c, "isSelectAll")) {
        const std::set<std::string> wanted(chosen.begin(), chosen.end());
        std::erase_if(ids, [&](const std::string& id) { return !wanted.contains(id); });
      }
      std::vector<json> transcripts;
      // Only the current page of the remaining ids is exported or mailed, and ids whose transcript
      // cannot be read are skipped.
      for (const auto& id : pageOf(ids, page)) {
        if (auto t = transcript(deps, id)) transcripts.push_back(std::move(*t));
      }
      if (download) {
        const auto fileType = c.query("fileType").value_or("csv");
        // csv is the default, and any other fileType is answered with a 400.
        if (fileType != "csv") fail(400, std::vector<std::string>{"fileType must be csv"});
        return file(conversationsCsv(transcripts), "text/csv; charset=utf-8");
      }
      // Mail with nothing in it is refused, while an empty download still returns the CSV header
      // row.
      if (transcripts.empty()) fail(400, "No conversations to send");
      // The owner's address from accountOwnerEmail is passed as a fallback. The reply reports
      // whether it was used and how many recipients got the mail.
      const auto delivery =
          deps.outbox.deliver(OutgoingMail{newId(), chatbotId, recipient_type::kChatLog,
                                           std::to_string(transcripts.size()) + " chat transcripts",
                                           mailBody(transcripts), toIsoUtc(deps.clock())},
                              accountOwnerEmail(deps.users, user));
      return ok({{"usedFallbackToOwner", delivery.usedFallbackToOwner},
                 {"sentCount", delivery.recipients.size()},
                 {"conversationCount", transcripts.size()}},
                "Transcripts sent");
    }

    auto docs = json::array();
    for (const auto& id : pageOf(ids, page)) {
      if (auto t = transcript(deps, id)) docs.push_back(listRow(std::move(*t), chatbotId));
    }
    // The total is the number of all matching ids, not of this page.
    return paged(std::move(docs), page, std::ssize(ids));
  });

  router.get("/conversations/:id", [deps](Context& c) {
    c.requireUser();
    const auto id = c.param("id");
    requireVisibleConversation(deps, c, id);
    auto t = isId(id) ? transcript(deps, id) : std::nullopt;
    // This 404 also covers a transcript that cannot be read even though the visibility check
    // passed.
    if (!t) fail(404, "Conversation not found");
    return ok(std::move(*t));
  });

  router.post("/conversations/send-to-emails", [deps](Context& c) {
    const User& user = c.requireUser();
    const auto& body = c.body();
    const auto it = body.find("conversationId");
    // The id must be a string that passes isId before any lookup is made.
    if (it == body.end() || !it->is_string() || !isId(it->get<std::string>())) {
      fail(400, std::vector<std::string>{"conversationId must be a mongodb id"});
    }
    const auto id = it->get<std::string>();
    const auto chatbot = requireVisibleConversation(deps, c, id);
    // Seeing the bot is not enough to mail its transcript: chat-log edit is required as well.
    AccessGuard(deps.chatbots).require(c, chatbot, Area::kChatLogs, Action::kEdit);
    auto t = transcript(deps, id);
    // The mail is filed under the bot read from the conversation; if that read finds nothing, the
    // answer is 404.
    const auto chatbotId = deps.conversations.chatbotOf(id);
    if (!t || !chatbotId) fail(404, "Conversation not found");
    const auto delivery =
        deps.outbox.deliver(OutgoingMail{newId(), *chatbotId, recipient_type::kChatLog,
                                         "Chat transcript", mailBody({*t}), toIsoUtc(deps.clock())},
                            accountOwnerEmail(deps.users, user));
    return ok({{"usedFallbackToOwner", delivery.usedFallbackToOwner},
               {"sentCount", delivery.recipients.size()}},
              "Transcript sent");
  });

  router.get("/translation/can-translate", [deps](Context& c) {
    const User& user = c.requireUser();
    // The allowance counts down by the size of what was translated, so canTranslate turns false
    // once it reaches zero.
    const auto remaining = deps.translations.remainingTokens(user.accountId);
    return ok({{"canTranslate", remaining > 0}, {"remainingTokens", remaining}});
  });

  router.post("/translation/translate", [deps](Context& c) {
    const User& user = c.requireUser();
    const auto& body = c.body();
    // Problems from every field are collected so that a single 400 lists them all.
    std::vector<std::string> problems;
    const auto ids = bodyStringList(body, "conversationIds", true, problems);
    const bool selectAll = bodyFlag(body, "isSelectAll", problems);
    const auto excluded = bodyStringList(body, "excludeIds", false, problems);
    std::optional<std::string> chatbotId;
    if (auto it = body.find("chatbotId"); it != body.end() && it->is_string()) {
      chatbotId = it->get<std::string>();
    }
    std::string language;
    if (auto it = body.find("language"); it != body.end() && it->is_string()) {
      language = it->get<std::string>();
    }
    const auto& languages = translationLanguages();
    // The language must equal an entry of translationLanguages exactly, for example "Spanish"
    // rather than "es".
    if (std::find(languages.begin(), languages.end(), language) == languages.end()) {
      problems.push_back("language must be one of the supported translation languages");
    }
    if (!problems.empty()) fail(400, std::move(problems));
    // Translating needs edit on the bot's chat logs.
    const auto chatbot =
        AccessGuard(deps.chatbots)
            .chatbot(c, requireChatbotId(chatbotId), Area::kChatLogs, Action::kEdit)
            .id;

    std::vector<std::string> targets;
    // With isSelectAll, every conversation of the bot except the excludeIds is a target,
    // conversationIds are ignored, and the index filter is left empty.
    if (selectAll) {
      const std::set<std::string> skip(excluded.begin(), excluded.end());
      for (const auto& id : deps.index.matching(chatbot, {})) {
        if (!skip.contains(id)) targets.push_back(id);
      }
    } else {
      // Listed ids that belong to another bot, or to no known conversation, are dropped without an
      // error.
      for (const auto& id : ids) {
        if (deps.conversations.chatbotOf(id) == chatbot) targets.push_back(id);
      }
    }
    if (targets.empty()) fail(400, "No conversations to translate");

    // The cost is the summed size of all target message contents: two messages of 30 and 45
    // characters cost 75 tokens. std::ssize counts bytes, so a character that takes several bytes
    // costs that many tokens.
    std::int64_t cost = 0;
    for (const auto& id : targets) {
      for (const auto& [messageId, content] :
           messageTexts(deps.conversations.detail(id).value_or(json::object()))) {
        cost += std::ssize(content);
      }
    }
    // spendTokens refuses only when nothing is left. A cost above the remainder is still accepted
    // and leaves zero.
    if (!deps.translations.spendTokens(user.accountId, cost)) {
      fail(403, "Translation limit reached. Upgrade your plan for more translations.");
    }
    const auto now = deps.clock();
    // Each target restarts its translation, and start discards any message translations stored for
    // it earlier.
    for (const auto& id : targets) deps.translations.start(id, language, now);
    return ok({{"conversationIds", targets}, {"language", language}}, "Translation started");
  });

  router.get("/translation/status/:conversationId", [deps](Context& c) {
    c.requireUser();
    const auto id = c.param("conversationId");
    requireVisibleConversation(deps, c, id);
    auto detail = isId(id) ? deps.conversations.detail(id) : std::nullopt;
    if (!detail) fail(404, "Conversation not found");
    // Reading the status can itself finish a due translation and store its texts.
    const auto state = deps.translations.state(id, deps.clock(), messageTexts(*detail));
    return ok(
        {{"status",
          {{"conversationId", id},
           {"translationStatus", state.status},
           {"translationLanguage", state.language ? json(*state.language) : json(nullptr)}}}});
  });
}

}  // namespace palvinor::sandbox
