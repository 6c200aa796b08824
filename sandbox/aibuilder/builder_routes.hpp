#pragma once

#include "aibuilder/builder_store.hpp"
#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

struct BuilderDependencies {
  BuilderStore& builder;
  ChatbotServices chatbots;
};

// The conversational builder: runs (POST /ai-builder/runs, GET /ai-builder/runs/:run),
// messages that the builder answers with proposals (POST /ai-builder/runs/:run/messages),
// and POST /ai-builder/proposals/:id/apply, /approve and /rollback. A run is its user's
// alone; every bot it reads or changes goes through the access guard.
void addBuilderRoutes(Router& router, BuilderDependencies deps);

}  // namespace palvinor::sandbox
