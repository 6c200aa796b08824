#pragma once

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "gaps/gap_store.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

class Router;

struct GapDependencies {
  GapStore& gaps;
  KnowledgeStore& knowledge;
  ChatbotServices chatbots;
  Clock clock;
};

// The knowledge-gap analysis of a bot's conversations, suggested answers, and answering a
// gap with a Q&A pair (/knowledge-gap/:chatbotId/…).
void addGapRoutes(Router& router, const GapDependencies& deps);

}  // namespace palvinor::sandbox
