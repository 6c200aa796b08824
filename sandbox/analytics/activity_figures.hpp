#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/period_calendar.hpp"
#include "core/clock.hpp"

namespace palvinor::sandbox {

// One stored message of a bot's conversation, as the figures need it.
struct ActivityMessage {
  std::string conversationId;
  std::string startedBy;  // empty for a visitor of the widget
  TimePoint conversationStart;
  TimePoint at;
  bool fromUser = false;
};

// What happened in [from, to). A conversation belongs to the window it started in; a
// visitor without an account counts once per conversation.
struct WindowFigures {
  std::int64_t messages = 0;
  std::int64_t answers = 0;  // the bot's replies: what message credits pay for
  std::int64_t conversations = 0;
  std::int64_t activeUsers = 0;
  std::int64_t secondsUsed = 0;  // first to last message of each conversation
};

WindowFigures countWindow(const std::vector<ActivityMessage>& messages, TimePoint from,
                          TimePoint to);

// The change against the previous period as its size in percent (one decimal) and its
// direction. From nothing to something is +100 %; nothing to nothing is +0 %.
struct MetricChange {
  bool isIncrease = true;
  double percentageChange = 0;
};
MetricChange changeBetween(double current, double previous);

// "3h 12m"
std::string formatTimeUsed(std::int64_t seconds);

struct Allowances {
  std::int64_t messageCredits = 0;          // -1: unlimited
  std::int64_t trainingCharacters = 0;      // what the bot holds
  std::int64_t trainingCharacterLimit = 0;  // -1: unlimited
};

nlohmann::json analyticsAnswer(const PeriodLayout& layout,
                               const std::vector<ActivityMessage>& messages,
                               const Allowances& allowances);

// What a conversation the bot handled without a human is worth.
struct SavingsRates {
  std::int64_t centsPerConversation = 500;
  int agentMinutesPerConversation = 8;
  std::string currency = "USD";
};

// `handoffs`: when each request for a human was made; those conversations were not
// handled by the bot alone.
nlohmann::json roiMetrics(const PeriodLayout& layout, const std::vector<ActivityMessage>& messages,
                          const std::vector<TimePoint>& handoffs, const SavingsRates& rates);
nlohmann::json roiTrends(const PeriodLayout& layout, const std::vector<ActivityMessage>& messages,
                         const std::vector<TimePoint>& handoffs, const SavingsRates& rates);

}  // namespace palvinor::sandbox
