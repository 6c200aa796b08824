#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chatbots/chatbot.hpp"
#include "db/database.hpp"
#include "prompts/ai_prompt.hpp"

namespace palvinor::sandbox {

// The account's own prompts, each written for one bot.
class PromptStore {
 public:
  explicit PromptStore(Database& db);

  std::optional<AiPrompt> find(const std::string& id);
  // Newest first.
  std::vector<AiPrompt> ofChatbot(const std::string& chatbotId);
  void insert(const AiPrompt& prompt);
  void setText(const std::string& id, const std::string& text);
  void remove(const std::string& id);

 private:
  Database& db_;
};

// The instruction the bot answers by: its active saved prompt's text, else its text
// prompt, else nothing.
std::string activeInstruction(PromptStore& prompts, const Chatbot& chatbot);

}  // namespace palvinor::sandbox
