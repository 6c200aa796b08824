#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.hpp"
#include "db/database.hpp"
#include "shared/passage.hpp"

namespace palvinor::sandbox {

struct ChatDocument {
  std::string id;
  std::string chatbotId;
  std::string conversationId;
  std::string fileName;
  std::string mimeType;
  std::int64_t size = 0;
  std::string text;  // readable text (text formats only); empty for binaries
  bool unreadable = false;
  TimePoint uploadedAt;
};

// The plan's chat document limits (the same for every demo account).
struct ChatDocumentPlan {
  std::vector<std::string> allowedMimeTypes;
  std::int64_t maxFiles = 5;  // per conversation
  std::int64_t maxFileSize = 5 * 1024 * 1024;
  std::int64_t uploadCreditCost = 2;
};

const ChatDocumentPlan& chatDocumentPlan();

// Documents attached to a conversation of the chat workspace.
class ChatDocumentStore {
 public:
  explicit ChatDocumentStore(Database& db);

  void add(const ChatDocument& document);
  std::int64_t countIn(const std::string& conversationId);
  // The document of that bot, or nothing.
  std::optional<ChatDocument> find(const std::string& chatbotId, const std::string& documentId);
  // Text passages of the conversation's documents that finished processing by `now`.
  std::vector<Passage> readyPassages(const std::string& conversationId, TimePoint now);
  // A chat document's file name and text for a citation link of this bot.
  std::optional<std::pair<std::string, std::string>> documentText(const std::string& chatbotId,
                                                                  const std::string& s3Uri);

  static std::string s3UriOf(const ChatDocument& document);
  nlohmann::json limits(std::int64_t currentFileCount) const;

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
