#pragma once

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "prompts/prompt_store.hpp"

namespace palvinor::sandbox {

class Router;

struct PromptDependencies {
  PromptStore& prompts;
  ChatbotServices chatbots;
  Clock clock;
};

// /ai-prompts: the service's prompts, a bot's own prompts, and which one is the bot's
// active prompt (its `aiPromptId`).
void addPromptRoutes(Router& router, const PromptDependencies& deps);

}  // namespace palvinor::sandbox
