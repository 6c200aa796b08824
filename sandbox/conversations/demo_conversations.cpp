/*
 * Seeds a fixed list of past conversations for the demo bots, answering each user question with
 * composeReply over that bot's seeded knowledge passages. Conversation and message ids come from
 * stableId, so on a later run the conversation is found already stored and skipped whole.
 * Timestamps count back from `now`, with one minute after each question and two after each reply.
 * Pinning, sharing and the shared folder are applied through the store only after a conversation's
 * messages exist.
 */
#include "conversations/demo_conversations.hpp"

#include <vector>

#include "conversations/reply_composer.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "knowledge/demo_knowledge.hpp"
#include "seed/areas.hpp"
#include "seed/demo_accounts.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// One scripted conversation: its bot, how many hours before `now` it starts, the user's questions
// in order and the visitor country; the trailing flags default to off.
struct DemoChat {
  const char* chatbot;
  int hoursAgo;
  std::vector<const char*> questions;
  const char* country;
  bool pinned = false;
  bool shared = false;
  const char* folder = nullptr;
};

}  // namespace

void seedDemoConversations(ConversationStore& store, KnowledgeStore& knowledge, TimePoint now) {
  const std::vector<DemoChat> chats = {
      {kAcmeSupportChatbotId,
       2,
       {"How long do refunds take?", "Is there a restocking fee?"},
       "US",
       true},
      {kAcmeSupportChatbotId, 26, {"Do you ship to Canada and how fast?"}, "CA", false, true},
      {kAcmeSupportChatbotId,
       75,
       {"My earbuds stopped charging, is that under warranty?"},
       "GB",
       false,
       false,
       "Escalations"},
      {kAcmeSupportChatbotId, 170, {"What are your support hours?"}, "US"},
      {kNimbusSalesChatbotId,
       5,
       {"How much is the Business plan?", "Is there a free trial?"},
       "DE"},
      {kHarborHrChatbotId, 30, {"How many vacation days do I get?"}, "US"},
  };
  // `n` numbers conversations from 1 in list order, so a chat's id depends on its position in the
  // list; `escalations` holds the folder id once it is made.
  std::uint32_t n = 0;
  std::string escalations;
  for (const auto& chat : chats) {
    const auto id = stableId(seed_area::kConversations, ++n);
    if (store.chatbotOf(id)) continue;  // seeded on an earlier run of this database
    auto at = now - hours(chat.hoursAgo);
    store.create({id, chat.chatbot, kDemoOwner.id(), toIsoUtc(at), std::nullopt, chat.country});
    const auto passages = knowledge.passages(chat.chatbot);
    std::uint32_t m = 0;
    for (const char* question : chat.questions) {
      // Message number n * 100 + m keeps ids distinct while no chat has 100 or more messages: for
      // example, the third chat's second message is 302.
      store.addMessage({stableId(seed_area::kConversationMessages, n * 100 + ++m), id, question,
                        true, nlohmann::json::array(), toIsoUtc(at)});
      at += minutes(1);
      auto reply = composeReply(question, passages);
      store.addMessage({stableId(seed_area::kConversationMessages, n * 100 + ++m), id, reply.text,
                        false, reply.citations, toIsoUtc(at)});
      at += minutes(2);
    }
    // The conversation is new here, so a single toggle leaves it pinned.
    if (chat.pinned) store.togglePin(id, toIsoUtc(at));
    if (chat.shared) store.share(id, "demo-share-" + std::to_string(n), toIsoUtc(at));
    if (chat.folder) {
      // The folder is made once, by the first chat that names one, dated 200 hours back so it
      // predates every chat; every later chat with a folder goes into this same folder.
      if (escalations.empty()) {
        escalations = stableId(seed_area::kConversationFolders, 1);
        store.createFolder(chat.chatbot, escalations, chat.folder, toIsoUtc(now - hours(200)));
      }
      store.moveToFolder(id, escalations);
    }
  }
}

}  // namespace palvinor::sandbox
