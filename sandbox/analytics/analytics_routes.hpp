#pragma once

#include "account/account_settings.hpp"
#include "analytics/activity_figures.hpp"
#include "chatbots/chatbot_access.hpp"
#include "conversations/conversation_store.hpp"
#include "handoff/handoff_store.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

struct AnalyticsDependencies {
  ConversationStore& conversations;
  HandoffStore& handoffs;
  AccountSettings& settings;
  ChatbotServices chatbots;
  SavingsRates rates;
};

// The dashboard's figures (POST "/chatbot/analytics") and the ROI report
// ("/roi/bot/:id/metrics", "/roi/bot/:id/trends"), counted from the bot's stored
// conversations in the account's time zone.
void addAnalyticsRoutes(Router& router, const AnalyticsDependencies& deps);

}  // namespace palvinor::sandbox
