/*
 * Registers the conversation routes: creating, pinning, sharing and deleting conversations,
 * managing folders, and streaming a bot's answer. All routes except the shared-page one require a
 * signed-in user and check the bot, or the conversation's bot, through AccessGuard before touching
 * the store. The reply stream first stores the user's message. It then composes an answer from the
 * bot's knowledge passages plus the conversation's ready chat document passages and streams it as
 * newline-delimited JSON. The answer is stored and credits are charged just before the final
 * event.
 */
#include "conversations/conversation_routes.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "access/access_guard.hpp"
#include "chatbots/ai_models.hpp"
#include "chatdocs/chat_document_store.hpp"
#include "conversations/reply_composer.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "crypto/random.hpp"
#include "http/http_error.hpp"
#include "http/router.hpp"
#include "http/validation.hpp"
#include "prompts/reply_voice.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// The chat workspace is open to everyone who can see the bot: its routes check the bot
// (or the conversation's bot), and only deleting other people's conversations needs a
// grant.
std::string requireChatbotId(ConversationDependencies deps, Context& c,
                             const std::optional<std::string>& id) {
  // A missing or empty id stops with a 400 before any lookup; otherwise the bot must be visible to
  // the user, and its id is returned.
  if (!id || id->empty()) fail(400, std::vector<std::string>{"chatbotId is required"});
  return AccessGuard(deps.chatbots).chatbot(c, *id).id;
}

// The conversation of a path segment; 404 for anything that is not one, or that belongs
// to a bot the user cannot see.
std::string existingConversation(ConversationDependencies deps, Context& c, const std::string& id) {
  // A malformed id skips the query and passes nothing, so it gets the same 404 as an unknown one.
  AccessGuard(deps.chatbots)
      .rowChatbot(c, isId(id) ? deps.conversations.chatbotOf(id) : std::nullopt,
                  "Conversation not found");
  return id;
}

// Clearing one's own chats is part of the chat workspace; anything more is deleting chat
// logs, which needs that grant.
void requireDeletable(ConversationDependencies deps, Context& c, const std::string& chatbotId,
                      bool selectAll, const std::vector<std::string>& ids) {
  const User& user = c.requireUser();
  // An empty id list with isSelectAll false counts as own-only, since all_of is true on an empty
  // range; an id with no conversation never matches the user, so it needs the grant.
  const bool ownOnly = !selectAll && std::all_of(ids.begin(), ids.end(), [&](const auto& id) {
    return deps.conversations.startedBy(id) == user.id;
  });
  if (ownOnly) return;
  AccessGuard guard(deps.chatbots);
  guard.require(c, guard.chatbot(c, chatbotId), Area::kChatLogs, Action::kDelete);
}

// An absent field gives an empty list; a present one must be an array of strings, else the request
// fails with a 400.
std::vector<std::string> idList(const json& body, const char* field) {
  std::vector<std::string> ids;
  if (!body.contains(field)) return ids;
  const auto& value = body.at(field);
  if (!value.is_array()) fail(400, std::string(field) + " must be an array");
  for (const auto& id : value) {
    if (!id.is_string()) fail(400, std::string("each value in ") + field + " must be a string");
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

// Sleeps in short steps so a client that went away is noticed soon.
bool pause(httplib::DataSink& sink, int ms) {
  using namespace std::chrono;
  // Checks about every 20 ms and returns false as soon as the sink stops being writable, including
  // right after the full wait.
  const auto until = steady_clock::now() + milliseconds(ms);
  while (steady_clock::now() < until) {
    if (!sink.is_writable()) return false;
    std::this_thread::sleep_for(
        std::min<steady_clock::duration>(milliseconds(20), until - steady_clock::now()));
  }
  return sink.is_writable();
}

bool writeLine(httplib::DataSink& sink, const json& event) {
  // The compact dump keeps each event on one line, and invalid UTF-8 is replaced rather than
  // throwing mid-stream.
  const auto line = event.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  return sink.write(line.data(), line.size());
}

// Everything the stream needs after the handler has returned; the stream callback holds it through
// a shared_ptr.
struct PendingReply {
  std::string conversationId;
  ComposedReply reply;
  std::size_t passageCount = 0;
  ReplyPacing pacing;
  // Bills the answer to the bot once it is stored.
  std::function<void()> charge;
};

// Streams one composed answer as newline-delimited JSON, storing the answer just before
// the final event so a reload after that event finds it.
bool streamReply(const PendingReply& pending, ConversationStore& store, const Clock& clock,
                 httplib::DataSink& sink) {
  const auto& pacing = pending.pacing;
  // Pacing can delay the first event, cut the stream after a number of pieces, or end it with an
  // error event; each false return leaves the answer unstored and uncharged.
  if (pacing.stallMs > 0 && !pause(sink, pacing.stallMs)) return false;
  if (!writeLine(sink, {{"trace",
                         {{"step", "retrieval"},
                          {"passages", pending.passageCount},
                          {"citations", pending.reply.citations.size()}}}})) {
    return false;
  }
  const auto pieces = streamPieces(pending.reply.text);
  int sent = 0;
  for (const auto& piece : pieces) {
    if (pacing.failAfterPieces && sent >= *pacing.failAfterPieces) return false;
    if (!writeLine(sink, {{"content", piece}})) return false;
    ++sent;
    // The error event follows the first content piece and ends the stream without storing the
    // answer.
    if (pacing.errorEvent) {
      return writeLine(sink, {{"error", "MODEL_ERROR"},
                              {"errorDetails", {{"messageEndUser", *pacing.errorEvent}}}});
    }
    if (pacing.pieceMs > 0 && !pause(sink, pacing.pieceMs)) return false;
  }
  // Catches a limit equal to the piece count, e.g. a limit of 3 with 3 pieces: all three are sent,
  // but the answer is neither stored nor charged.
  if (pacing.failAfterPieces && sent >= *pacing.failAfterPieces) return false;
  const auto messageId = newId();
  store.addMessage({messageId, pending.conversationId, pending.reply.text, false,
                    pending.reply.citations, toIsoUtc(clock())});
  // Charging after the store means a saved answer is billed, while a stream cut before this point
  // costs nothing.
  if (pending.charge) pending.charge();
  return writeLine(sink, {{"content", ""},
                          {"isComplete", true},
                          {"citations", pending.reply.citations},
                          {"messageId", messageId}});
}

void addConversationCrud(Router& router, const ConversationDependencies& deps) {
  router.post("/conversations", [deps](Context& c) {
    const User& user = c.requireUser();
    BodyFields fields(c.body());
    auto chatbotId = fields.requiredString("chatbotId");
    fields.finish();
    requireChatbotId(deps, c, chatbotId);
    NewConversation conversation{newId(), *chatbotId, user.id, toIsoUtc(deps.clock())};
    deps.conversations.create(conversation);
    // Falls back to an empty object if the row cannot be read back.
    auto record = deps.conversations.detail(conversation.id).value_or(json::object());
    return created({{"conversation", record}}, "Conversation created");
  });

  // Reading conversations (GET /conversations and /conversations/:id) belongs to the chat
  // logs (history/), which answer them for the chat workspace too.

  router.patch("/conversations/:id/pin", [deps](Context& c) {
    c.requireUser();
    const auto id = existingConversation(deps, c, c.param("id"));
    const auto pinned = deps.conversations.togglePin(id, toIsoUtc(deps.clock()));
    return ok({{"id", id}, {"isPinned", pinned.value_or(false)}},
              pinned.value_or(false) ? "Conversation pinned" : "Conversation unpinned");
  });

  router.post("/conversations/:id/share", [deps](Context& c) {
    c.requireUser();
    const auto id = existingConversation(deps, c, c.param("id"));
    // A fresh token from 16 random bytes is offered, but the store keeps an earlier token, so
    // sharing again returns the same link.
    const auto token =
        deps.conversations.share(id, toHex(randomBytes(16)), toIsoUtc(deps.clock())).value_or("");
    const auto url = deps.chatbots.origin.url("/shared/conversations/" + token);
    return ok({{"shareUrl", url}, {"url", url}, {"shareToken", token}}, "Share link created");
  });

  router.del("/conversations", [deps](Context& c) {
    c.requireUser();
    BodyFields fields(c.body());
    auto chatbotId = fields.requiredString("chatbotId");
    auto selectAll = fields.optionalBoolean("isSelectAll");
    fields.finish();
    requireChatbotId(deps, c, chatbotId);
    // The id lists are read from the raw body after the field checks and get their own type checks
    // in idList.
    const auto ids = idList(c.body(), "conversationIds");
    const auto excluded = idList(c.body(), "excludeIds");
    requireDeletable(deps, c, *chatbotId, selectAll.value_or(false), ids);
    // With isSelectAll, every conversation of the bot except excludeIds is removed and
    // conversationIds is ignored; otherwise only the listed ids that belong to the bot are
    // removed.
    const int removed = selectAll.value_or(false)
                            ? deps.conversations.removeAllExcept(*chatbotId, excluded)
                            : deps.conversations.remove(*chatbotId, ids);
    return ok({{"deletedCount", removed}}, "Conversations deleted");
  });

  // The page a share link opens: the transcript, read-only.
  router.get("/shared/conversations/:token", [deps](Context& c) {
    (void)c;
    // The token is not read; every link gets the same static page.
    return file(
        "<!doctype html><meta charset=utf-8><title>Shared conversation</title>"
        "<p>This conversation was shared from Palvinor. Sign in to the web app to read it.</p>",
        "text/html; charset=utf-8");
  });
}

void addFolderRoutes(Router& router, const ConversationDependencies& deps) {
  router.get("/conversation-folders", [deps](Context& c) {
    c.requireUser();
    return ok(deps.conversations.folders(requireChatbotId(deps, c, c.query("chatbotId"))));
  });

  router.post("/conversation-folders", [deps](Context& c) {
    c.requireUser();
    BodyFields fields(c.body());
    auto chatbotId = fields.requiredString("chatbotId");
    auto name = fields.requiredString("name");
    fields.finish();
    requireChatbotId(deps, c, chatbotId);
    auto trimmed = *name;
    // Trims spaces, tabs and line breaks at both ends, e.g. "  Work " becomes "Work"; an all-blank
    // name becomes empty, because the first erase removes everything.
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    if (trimmed.empty()) fail(400, std::vector<std::string>{"name should not be empty"});
    // The limit counts bytes of the trimmed name, not characters.
    if (trimmed.size() > 60)
      fail(400, std::vector<std::string>{"name must be shorter than or equal to 60 characters"});
    return created(
        deps.conversations.createFolder(*chatbotId, newId(), trimmed, toIsoUtc(deps.clock())),
        "Folder created");
  });

  router.post("/conversation-folders/move-conversation", [deps](Context& c) {
    c.requireUser();
    BodyFields fields(c.body());
    auto conversationId = fields.requiredString("conversationId");
    auto folderId = fields.optionalString("folderId");
    fields.finish();
    const auto id = existingConversation(deps, c, *conversationId);
    // A null or absent folderId moves the conversation out of any folder; a given folder must be
    // visible to the user and belong to the conversation's bot.
    if (folderId) {
      const auto chatbotOfFolder =
          AccessGuard(deps.chatbots)
              .rowChatbot(c, deps.conversations.folderChatbot(*folderId), "Folder not found");
      if (chatbotOfFolder.id != deps.conversations.chatbotOf(id)) {
        fail(400, "The folder belongs to another chatbot");
      }
    }
    deps.conversations.moveToFolder(id, folderId);
    return ok({{"conversationId", id}, {"folderId", folderId ? json(*folderId) : json(nullptr)}},
              "Conversation moved");
  });
}

void addReplyStream(Router& router, const ConversationDependencies& deps) {
  router.post("/chatbot/:id/message-stream", [deps](Context& c) {
    c.requireUser();
    const auto chatbot = AccessGuard(deps.chatbots).chatbot(c, c.param("id"));
    const auto& chatbotId = chatbot.id;
    BodyFields fields(c.body());
    auto message = fields.requiredString("message");
    auto conversationId = fields.requiredString("conversationId");
    fields.finish();
    // A message made only of spaces, tabs and line breaks counts as empty.
    if (message->find_first_not_of(" \t\r\n") == std::string::npos) {
      fail(400, std::vector<std::string>{"message should not be empty"});
    }
    // An unknown conversation id yields nothing from chatbotOf, which never equals the bot id, so
    // it also gets the 404.
    if (deps.conversations.chatbotOf(*conversationId) != chatbotId) {
      fail(404, "Conversation not found");
    }
    // Each answer costs its model's credits out of the bot's allocation.
    const auto model = findAiModel(chatbot.aiModelId).value_or(defaultAiModel());
    const std::int64_t cost = model.messageCredit;
    // A negative chatLimit means no limit. E.g. with limit 100, 98 used and cost 5, 2 is less than
    // 5, so the request fails with "costs 5, 2 left"; a count already past the limit reports 0
    // left.
    if (chatbot.chatLimit >= 0 && chatbot.chatLimit - chatbot.messagesUsed < cost) {
      fail(400,
           "Not enough message credits: an answer from " + std::string(model.name) + " costs " +
               std::to_string(cost) + ", " +
               std::to_string(std::max<std::int64_t>(chatbot.chatLimit - chatbot.messagesUsed, 0)) +
               " left");
    }
    const auto voice = replyVoice(model.replyOpening, activeInstruction(deps.prompts, chatbot));
    // The user's message is stored before the answer is composed, so it stays in the conversation
    // even if the stream later fails.
    deps.conversations.addMessage(
        {newId(), *conversationId, *message, true, json::array(), toIsoUtc(deps.clock())});

    auto passages = deps.knowledge.passages(chatbotId);
    // Chat document passages go after the bot's knowledge passages; whether each document is ready
    // is judged against the current clock.
    for (auto& passage : deps.chatDocuments.readyPassages(*conversationId, deps.clock())) {
      passages.push_back(std::move(passage));
    }
    auto reply = composeReply(*message, passages, voice.maxCitations);
    reply.text = voiced(voice, reply.text);
    auto pending = std::make_shared<PendingReply>(PendingReply{
        *conversationId, std::move(reply), passages.size(), pacingFor(deps.pacing, c.request()),
        [store = &deps.chatbots.chatbots, chatbotId, cost] {
          store->chargeMessages(chatbotId, cost);
        }});
    return streamed(
        "application/x-ndjson; charset=utf-8",
        [pending, store = &deps.conversations, clock = deps.clock](httplib::DataSink& sink) {
          return streamReply(*pending, *store, clock, sink);
        });
  });
}

}  // namespace

void addConversationRoutes(Router& router, const ConversationDependencies& deps) {
  addConversationCrud(router, deps);
  addFolderRoutes(router, deps);
  addReplyStream(router, deps);
}

}  // namespace palvinor::sandbox
