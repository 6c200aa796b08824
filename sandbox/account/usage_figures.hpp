#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "chatbots/chatbot.hpp"
#include "chatbots/chatbot_store.hpp"
#include "plans/account_plan.hpp"

namespace palvinor::sandbox {

// Rounded share of `used` in `total`, 0 for an unlimited or empty total.
std::int64_t percentOf(std::int64_t used, std::int64_t total);

// The four meters of the bot list.
nlohmann::json accountUsage(const AccountPlan& plan, const ChatbotTotals& totals);
// The pool and what each bot holds of it.
nlohmann::json messageAllocation(const AccountPlan& plan, const ChatbotTotals& totals,
                                 const std::vector<Chatbot>& chatbots);
// One entry per limited feature, keyed by `featureName` on the client.
nlohmann::json featureUsage(const AccountPlan& plan, const ChatbotTotals& totals,
                            std::int64_t teamSeatsUsed);

}  // namespace palvinor::sandbox
