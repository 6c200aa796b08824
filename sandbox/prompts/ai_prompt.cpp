/*
 * Holds the fixed list of system prompts, built once on first use, and renders any prompt in the
 * form the prompt endpoints answer. A lookup is a linear search for the exact id over that list.
 */
#include "prompts/ai_prompt.hpp"

#include <algorithm>

namespace palvinor::sandbox {

const std::vector<AiPrompt>& systemPrompts() {
  // Kept in descending createdAt order, which paging relies on as newest first; a new entry must
  // be placed by its creation time.
  static const std::vector<AiPrompt> prompts{
      {"66b0c1d2e3f4a5b6c7d8e903", "", "Friendly support",
       "You are a warm, patient support agent. Start every answer with \"Happy to help!\" and "
       "answer only from the sources you were trained on.",
       kSystemPrompt, "2026-03-01T09:00:00.000Z"},
      {"66b0c1d2e3f4a5b6c7d8e902", "", "Concise expert",
       "You are a precise expert. Keep answers brief: one fact, with its source.", kSystemPrompt,
       "2026-02-01T09:00:00.000Z"},
      {"66b0c1d2e3f4a5b6c7d8e901", "", "Sales assistant",
       "You help visitors choose a plan. End every answer with \"Want me to set up a demo?\"",
       kSystemPrompt, "2026-01-01T09:00:00.000Z"},
  };
  return prompts;
}

std::optional<AiPrompt> findSystemPrompt(std::string_view id) {
  const auto& prompts = systemPrompts();
  auto it = std::find_if(prompts.begin(), prompts.end(),
                         [&](const AiPrompt& prompt) { return prompt.id == id; });
  if (it == prompts.end()) return std::nullopt;
  return *it;
}

nlohmann::json toJson(const AiPrompt& prompt, bool isActive) {
  // A system prompt's empty chatbotId is sent as JSON null. updatedAt repeats createdAt, because
  // AiPrompt keeps no separate update time.
  return {
      {"id", prompt.id},
      {"name", prompt.name},
      {"prompt", prompt.prompt},
      {"type", prompt.type},
      {"chatbotId", prompt.chatbotId.empty() ? nlohmann::json() : nlohmann::json(prompt.chatbotId)},
      {"isActive", isActive},
      {"createdAt", prompt.createdAt},
      {"updatedAt", prompt.createdAt}};
}

}  // namespace palvinor::sandbox
