/*
 * Turns a bot's stored messages into the dashboard and ROI JSON answers. countWindow does the
 * counting, and each answer calls it more than once on the same message list: once for the current
 * period, once for the previous stretch and once per chart bucket. The caller must therefore pass
 * messages that cover previousStart through end. changeBetween compares each pair of figures, and
 * savingsOf turns conversations minus handoffs into money and hours using the given rates. Nothing
 * here reads the clock or the database; every time comes from the PeriodLayout.
 */
#include "analytics/activity_figures.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "core/iso_time.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Dividing by the scale (not multiplying by a step) keeps 95.1 from printing as 95.10000000000001.
double roundToTenths(double value) { return std::round(value * 10.0) / 10.0; }

// Half-open: a message exactly at `to` belongs to the next window, so adjacent buckets never count
// it twice.
bool inWindow(TimePoint t, TimePoint from, TimePoint to) { return t >= from && t < to; }

// Takes the figure by value and adds the two change fields beside its own keys, so each figure's
// JSON carries isIncrease and percentageChange.
json withChange(json figure, const MetricChange& change) {
  figure["isIncrease"] = change.isIncrease;
  figure["percentageChange"] = change.percentageChange;
  return figure;
}

// Handoffs are counted by when they were requested, not matched to conversations. A handoff in
// this window lowers this window's savings even if its conversation started earlier.
std::int64_t countIn(const std::vector<TimePoint>& times, TimePoint from, TimePoint to) {
  return std::count_if(times.begin(), times.end(),
                       [&](TimePoint t) { return inWindow(t, from, to); });
}

// What the bot saved in one window.
struct Savings {
  std::int64_t handled = 0;
  double money = 0;
  double hours = 0;
};

// The clamp keeps handled at zero when handoffs outnumber conversations. With the default rates,
// 10 conversations and 3 handoffs give 7 handled, 7 × 500 / 100 = 35.0 in money and 7 × 8 / 60 =
// 0.93 hours, which rounds to 0.9.
Savings savingsOf(std::int64_t conversations, std::int64_t handoffs, const SavingsRates& rates) {
  Savings savings;
  savings.handled = std::max<std::int64_t>(0, conversations - handoffs);
  savings.money = static_cast<double>(savings.handled * rates.centsPerConversation) / 100.0;
  savings.hours = roundToTenths(
      static_cast<double>(savings.handled * rates.agentMinutesPerConversation) / 60.0);
  return savings;
}

const char* granularityOf(BucketSize size) {
  switch (size) {
    case BucketSize::kHour:
      return "hourly";
    case BucketSize::kDay:
      return "daily";
    case BucketSize::kMonth:
      return "monthly";
  }
  // Returned only for a value outside the enum's three members, which the switch otherwise covers.
  return "daily";
}

}  // namespace

// Messages, answers and users count every message inside the window, but conversations and
// secondsUsed count only conversations that started in it. A conversation that began earlier still
// adds its in-window messages and users. Account users count once by id and visitors once per
// conversation, so one visitor with two chats counts twice.
WindowFigures countWindow(const std::vector<ActivityMessage>& messages, TimePoint from,
                          TimePoint to) {
  WindowFigures figures;
  std::set<std::string> users;
  std::set<std::string> visitorConversations;
  std::map<std::string, std::pair<TimePoint, TimePoint>> spans;
  for (const auto& message : messages) {
    if (!inWindow(message.at, from, to)) continue;
    ++figures.messages;
    if (!message.fromUser) ++figures.answers;
    if (message.startedBy.empty()) {
      visitorConversations.insert(message.conversationId);
    } else {
      users.insert(message.startedBy);
    }
    if (!inWindow(message.conversationStart, from, to)) continue;
    // The span covers only the conversation's in-window messages, from the earliest to the latest,
    // so a one-message conversation adds zero seconds.
    auto [span, added] = spans.try_emplace(message.conversationId, message.at, message.at);
    if (!added) {
      span->second.first = std::min(span->second.first, message.at);
      span->second.second = std::max(span->second.second, message.at);
    }
  }
  figures.conversations = std::ssize(spans);
  figures.activeUsers = std::ssize(users) + std::ssize(visitorConversations);
  for (const auto& [id, span] : spans) {
    figures.secondsUsed +=
        std::chrono::duration_cast<std::chrono::seconds>(span.second - span.first).count();
  }
  return figures;
}

// Example: 12 against 10 gives 20.0 with isIncrease true, and 8 against 10 gives 20.0 with false.
// Rounding happens before the sign test, so a drop under 0.05 % rounds to zero and reads as an
// increase.
MetricChange changeBetween(double current, double previous) {
  if (previous == 0) return {true, current > 0 ? 100.0 : 0.0};
  const double percent = roundToTenths((current - previous) / previous * 100.0);
  return {percent >= 0, std::abs(percent)};
}

// Whole minutes only: 3725 seconds are 62 minutes, printed "1h 2m", and the leftover seconds are
// dropped.
std::string formatTimeUsed(std::int64_t seconds) {
  const auto minutes = seconds / 60;
  return std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "m";
}

// Chart bars count all messages in each bucket, while messagesUsed counts only the bot's answers,
// set against the bot's credit allowance.
json analyticsAnswer(const PeriodLayout& layout, const std::vector<ActivityMessage>& messages,
                     const Allowances& allowances) {
  const auto now = countWindow(messages, layout.start, layout.end);
  const auto before = countWindow(messages, layout.previousStart, layout.previousEnd);
  const auto change = [](std::int64_t current, std::int64_t previous) {
    return changeBetween(static_cast<double>(current), static_cast<double>(previous));
  };
  json chart = json::array();
  for (const auto& bucket : layout.buckets) {
    chart.push_back({{"period", bucket.label},
                     {"messages", countWindow(messages, bucket.start, bucket.end).messages},
                     {"timestamp", toIsoUtc(bucket.start)}});
  }
  return {
      {"totalActiveUsers",
       withChange({{"count", now.activeUsers}}, change(now.activeUsers, before.activeUsers))},
      {"totalTimeUsed",
       withChange({{"formatted", formatTimeUsed(now.secondsUsed)}, {"seconds", now.secondsUsed}},
                  change(now.secondsUsed, before.secondsUsed))},
      {"messagesUsed", withChange({{"used", now.answers}, {"total", allowances.messageCredits}},
                                  change(now.answers, before.answers))},
      // No history of the knowledge is kept, so its size has no previous value to compare.
      {"trainingCharacters", withChange({{"current", allowances.trainingCharacters},
                                         {"total", allowances.trainingCharacterLimit}},
                                        MetricChange{})},
      {"activityChart", std::move(chart)},
  };
}

// Savings are worked out the same way for both windows so that money and hours can be compared.
// avgConversationDuration is seconds per conversation started in the window. automationRate is the
// handled share in percent, so 7 of 10 gives 70.0. Both are 0 when no conversation started.
json roiMetrics(const PeriodLayout& layout, const std::vector<ActivityMessage>& messages,
                const std::vector<TimePoint>& handoffs, const SavingsRates& rates) {
  const auto now = countWindow(messages, layout.start, layout.end);
  const auto before = countWindow(messages, layout.previousStart, layout.previousEnd);
  const auto saved =
      savingsOf(now.conversations, countIn(handoffs, layout.start, layout.end), rates);
  const auto savedBefore = savingsOf(
      before.conversations, countIn(handoffs, layout.previousStart, layout.previousEnd), rates);
  const auto conversations = static_cast<double>(now.conversations);
  return {
      {"currency", rates.currency},
      {"moneySaved",
       withChange({{"value", saved.money}}, changeBetween(saved.money, savedBefore.money))},
      {"hoursSaved",
       withChange({{"value", saved.hours}}, changeBetween(saved.hours, savedBefore.hours))},
      {"totalConversations", now.conversations},
      {"avgConversationDuration",
       now.conversations == 0
           ? 0.0
           : roundToTenths(static_cast<double>(now.secondsUsed) / conversations)},
      {"automationRate",
       {{"value", now.conversations == 0 ? 0.0
                                         : roundToTenths(static_cast<double>(saved.handled) /
                                                         conversations * 100.0)}}},
      {"totalMessages", now.messages},
  };
}

// Each chart bucket gets its own point, counted independently; unlike roiMetrics, nothing is
// compared with a previous period.
json roiTrends(const PeriodLayout& layout, const std::vector<ActivityMessage>& messages,
               const std::vector<TimePoint>& handoffs, const SavingsRates& rates) {
  json points = json::array();
  for (const auto& bucket : layout.buckets) {
    const auto figures = countWindow(messages, bucket.start, bucket.end);
    const auto saved =
        savingsOf(figures.conversations, countIn(handoffs, bucket.start, bucket.end), rates);
    points.push_back({{"timestamp", toIsoUtc(bucket.start)},
                      {"label", bucket.label},
                      {"moneySaved", saved.money},
                      {"hoursSaved", saved.hours},
                      {"conversations", figures.conversations}});
  }
  return {{"dataPoints", std::move(points)},
          {"granularity", granularityOf(layout.bucketSize)},
          {"currency", rates.currency}};
}

}  // namespace palvinor::sandbox
