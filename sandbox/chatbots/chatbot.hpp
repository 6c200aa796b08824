#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "db/database.hpp"

namespace palvinor::sandbox {

// One chatbot of a customer account. Settings that only other views edit (whitelist,
// rate limit, domains, widget switches…) travel together in `settings`, a JSON object
// merged into the record as it is.
struct Chatbot {
  std::string id;
  std::string accountId;
  std::string name;
  std::string description;
  bool isPublic = true;
  bool isActive = true;
  // Messages allocated to the bot out of the account's pool, and those already answered.
  std::int64_t chatLimit = 100;
  std::int64_t messagesUsed = 0;
  std::string aiModelId;
  nlohmann::json availableModelIds = nlohmann::json::array();
  std::optional<std::string> aiPromptId;
  std::optional<std::string> textPrompt;
  // JSON text of the widget's appearance document, kept exactly as the client sent it.
  std::string appearance = "{}";
  nlohmann::json settings = nlohmann::json::object();
  std::int64_t trainingCharacters = 0;
  std::string createdAt;
  std::string updatedAt;
};

// The record as the chatbot endpoints answer it.
nlohmann::json toJson(const Chatbot& chatbot);

// Creates the chatbot tables when missing; the chatbot store does at start-up.
void ensureChatbotSchema(Database& db);

// Any route may look a bot up by id; nothing when there is none. The tables
// exist (see ensureChatbotSchema).
std::optional<Chatbot> findChatbot(Database& db, std::string_view id);

}  // namespace palvinor::sandbox
