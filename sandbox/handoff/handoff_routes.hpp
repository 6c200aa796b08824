#pragma once

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "handoff/handoff_store.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

struct HandoffDependencies {
  HandoffStore& handoffs;
  Clock clock;
  // Who may read and change which bot's requests (AccessGuard).
  ChatbotServices chatbots;
};

// "/handoff" (list, status changes, analytics) and "/chatbot/:id/handoff-settings".
void addHandoffRoutes(Router& router, const HandoffDependencies& deps);

}  // namespace palvinor::sandbox
