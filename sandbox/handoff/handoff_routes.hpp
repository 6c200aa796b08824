#pragma once

#include "core/clock.hpp"
#include "handoff/handoff_store.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

struct HandoffDependencies {
  HandoffStore& handoffs;
  Clock clock;
};

// "/handoff" (list, status changes, analytics) and "/chatbot/:id/handoff-settings".
void addHandoffRoutes(Router& router, const HandoffDependencies& deps);

}  // namespace palvinor::sandbox
