#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

inline constexpr const char* kCustomPrompt = "CUSTOM";
inline constexpr const char* kSystemPrompt = "SYSTEM_GENERATED";

// A saved instruction prompt: one the account wrote for a bot, or one the service offers
// every bot (those never change and cannot be deleted).
struct AiPrompt {
  std::string id;
  std::string chatbotId;  // empty for system prompts
  std::string name;
  std::string prompt;
  std::string type = kCustomPrompt;
  std::string createdAt;
};

// The prompts the service offers, newest first.
const std::vector<AiPrompt>& systemPrompts();
std::optional<AiPrompt> findSystemPrompt(std::string_view id);

// As the prompt endpoints answer it; `isActive` says whether it is the bot's active prompt.
nlohmann::json toJson(const AiPrompt& prompt, bool isActive);

}  // namespace palvinor::sandbox
