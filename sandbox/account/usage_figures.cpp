/*
 * Builds the JSON meters the client shows from an account plan and the summed chatbot totals:
 * percentages, allocations and per-feature remainders. kUnlimited is passed through as its own
 * marker.
 */
#include "account/usage_figures.hpp"

#include <algorithm>
#include <cmath>

namespace palvinor::sandbox {

using nlohmann::json;

std::int64_t percentOf(std::int64_t used, std::int64_t total) {
  // A zero or negative total gives 0 instead of dividing. Otherwise llround rounds halves away
  // from zero, so 150 used of 400 is 37.5 and reports 38.
  if (total <= 0) return 0;
  return static_cast<std::int64_t>(
      std::llround(static_cast<double>(used) * 100.0 / static_cast<double>(total)));
}

json accountUsage(const AccountPlan& plan, const ChatbotTotals& totals) {
  // The flag compares against kUnlimited exactly, and the same flag is reported under both message
  // meters.
  const bool unlimitedCredits = plan.totalCredits == kUnlimited;
  return {
      {"messagesConsumed",
       {{"used", totals.used},
        {"total", plan.totalCredits},
        {"percentage", percentOf(totals.used, plan.totalCredits)},
        {"isUnlimited", unlimitedCredits}}},
      {"messagesAllocated",
       {{"allocated", totals.allocated},
        {"total", plan.totalCredits},
        {"percentage", percentOf(totals.allocated, plan.totalCredits)},
        {"isUnlimited", unlimitedCredits}}},
      {"activeBots",
       {{"active", totals.activeCount},
        {"total", plan.activeChatbotLimit},
        {"percentage", percentOf(totals.activeCount, plan.activeChatbotLimit)},
        {"isUnlimited", plan.activeChatbotLimit == kUnlimited}}},
      {"trainingCharacters",
       {{"current", totals.trainingCharacters},
        {"total", plan.trainingCharacterLimit},
        {"percentage", percentOf(totals.trainingCharacters, plan.trainingCharacterLimit)}}},
  };
}

json messageAllocation(const AccountPlan& plan, const ChatbotTotals& totals,
                       const std::vector<Chatbot>& chatbots) {
  const bool unlimited = plan.totalCredits == kUnlimited;
  json list = json::array();
  for (const auto& chatbot : chatbots) {
    list.push_back({{"id", chatbot.id},
                    {"name", chatbot.name},
                    {"used", chatbot.messagesUsed},
                    {"limit", chatbot.chatLimit}});
  }
  return {
      {"isUnlimited", unlimited},
      {"totalCredits", plan.totalCredits},
      {"allocatedCredits", totals.allocated},
      {"availableCredits",
       unlimited ? kUnlimited : std::max<std::int64_t>(0, plan.totalCredits - totals.allocated)},
      {"bots", list}};
}

namespace {

json entry(const char* name, std::int64_t used, std::int64_t limit) {
  return {
      {"featureName", name},
      {"used", used},
      {"limit", limit},
      {"isUnlimited", limit == kUnlimited},
      {"remaining", limit == kUnlimited ? kUnlimited : std::max<std::int64_t>(0, limit - used)}};
}

}  // namespace

json featureUsage(const AccountPlan& plan, const ChatbotTotals& totals,
                  std::int64_t teamSeatsUsed) {
  // The client keys on these featureName values. messageCredit counts messages used, not credits
  // allocated.
  return json::array({
      entry("chatBot", totals.count, plan.chatbotLimit),
      entry("privateChatbots", totals.privateCount, plan.privateChatbotLimit),
      entry("messageCredit", totals.used, plan.totalCredits),
      entry("knowledgeBase", totals.trainingCharacters, plan.trainingCharacterLimit),
      entry("teamSeats", teamSeatsUsed, plan.teamSeats),
  });
}

}  // namespace palvinor::sandbox
