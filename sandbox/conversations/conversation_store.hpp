#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/database.hpp"
#include "http/paging.hpp"

namespace palvinor::sandbox {

struct NewConversation {
  std::string id;
  std::string chatbotId;
  std::string userId;  // who started it (empty for a visitor of the widget)
  std::string createdAt;
  std::optional<std::string> title;
  std::string country = "US";
  std::string language = "en";
};

struct NewMessage {
  std::string id;
  std::string conversationId;
  std::string content;
  bool fromUser = false;
  nlohmann::json citations = nlohmann::json::array();
  std::string createdAt;
};

// One message as the analytics count it: when it was sent, by whom, in which conversation.
struct MessageActivity {
  std::string conversationId;
  std::string startedBy;  // empty for a visitor of the widget
  std::string conversationCreatedAt;
  std::string createdAt;
  bool fromUser = false;
};

// Conversations of the chat workspace and the visitors' chats, with their messages and
// the inbox folders.
class ConversationStore {
 public:
  explicit ConversationStore(Database& db);

  void create(const NewConversation& conversation);
  void addMessage(const NewMessage& message);
  // A whole stored conversation at once (seeding): its messages in order, oldest first.
  // Keeps an existing conversation and messages with the same ids untouched.
  void addTranscript(const NewConversation& conversation, const std::vector<NewMessage>& messages);
  // The conversation's chatbot, when the conversation exists.
  std::optional<std::string> chatbotOf(const std::string& conversationId);
  // The user who started the conversation in the chat workspace.
  std::optional<std::string> startedBy(const std::string& conversationId);

  // Every message of the bot's conversations sent in [fromIso, toIso) (stored ISO form).
  std::vector<MessageActivity> activity(const std::string& chatbotId, const std::string& fromIso,
                                        const std::string& toIso);

  // The detail answer: the record with every message, oldest first.
  std::optional<nlohmann::json> detail(const std::string& conversationId);
  // List rows carry the first message only (the preview).
  std::pair<nlohmann::json, std::int64_t> list(const std::string& chatbotId, const PageQuery& page);

  // Returns the new state, or nothing for an unknown conversation.
  std::optional<bool> togglePin(const std::string& conversationId, const std::string& updatedAt);
  // The share token, made on first use.
  std::optional<std::string> share(const std::string& conversationId, const std::string& token,
                                   const std::string& updatedAt);
  int remove(const std::string& chatbotId, const std::vector<std::string>& ids);
  int removeAllExcept(const std::string& chatbotId, const std::vector<std::string>& keep);

  nlohmann::json folders(const std::string& chatbotId);
  nlohmann::json createFolder(const std::string& chatbotId, const std::string& id,
                              const std::string& name, const std::string& createdAt);
  std::optional<std::string> folderChatbot(const std::string& folderId);
  bool moveToFolder(const std::string& conversationId, const std::optional<std::string>& folderId);

  static const SortColumns& sortColumns();

 private:
  nlohmann::json messagesOf(const std::string& conversationId, int limit);
  Database& db_;
};

}  // namespace palvinor::sandbox
