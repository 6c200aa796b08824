#pragma once

#include <functional>
#include <string>

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "deploy/rate_limiter.hpp"
#include "deploy/visitor_sessions.hpp"
#include "http/router.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

struct DeployDependencies {
  ChatbotServices chatbots;
  KnowledgeStore& knowledge;
  VisitorSessions& visitors;
  RateLimiter& limiter;
  Clock clock;
  // Where a visitor's sign-in code is shown; the sandbox has no mail.
  std::function<void(const std::string& line)> announce;
};

// The owner's side: GET /chatbot/:id/whitelist, PATCH /chatbot/:id/whitelist/toggle and
// PATCH /chatbot/:id/domain.
void addDeploySettingsRoutes(Router& router, const DeployDependencies& deps);

// The visitor's side, without user sign-in: the share page GET /embed/:id, the widget
// script GET /api/embed and its calls POST /api/embed/:id/{session,login/code,login/verify,chat}.
void addVisitorRoutes(Router& router, const DeployDependencies& deps);

}  // namespace palvinor::sandbox
