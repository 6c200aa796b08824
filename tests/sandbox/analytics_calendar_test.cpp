#include <date/tz.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/activity_figures.hpp"
#include "analytics/period_calendar.hpp"
#include "core/iso_time.hpp"

namespace palvinor::sandbox::testing {
namespace {

TimePoint utcTime(const std::string& iso) {
  std::istringstream in(iso);
  date::sys_seconds t;
  in >> date::parse("%FT%TZ", t);
  return t;
}

const date::time_zone& newYork() { return *findTimeZone("America/New_York"); }

std::vector<std::string> labelsOf(const PeriodLayout& layout) {
  std::vector<std::string> labels;
  for (const auto& bucket : layout.buckets) labels.push_back(bucket.label);
  return labels;
}

// The label of the bucket a message sent at `iso` is counted in, or "" outside the period.
std::string bucketOf(const PeriodLayout& layout, const std::string& iso) {
  const std::vector<ActivityMessage> one = {{"c1", "", utcTime(iso), utcTime(iso), true}};
  for (const auto& bucket : layout.buckets) {
    if (countWindow(one, bucket.start, bucket.end).messages == 1) return bucket.label;
  }
  return "";
}

TEST(AnalyticsCalendar, BucketsFollowTheAccountsLocalCalendarAtBoundariesAndAcrossDaylightSaving) {
  struct Case {
    const char* what;
    PeriodKind period;
    const char* now;
    std::size_t buckets;
    const char* firstStart;
    const char* message;
    const char* expectedBucket;
  };
  const std::vector<Case> cases = {
      // 23:30 on March 31 in New York is already April in UTC.
      {"last minute of a month", PeriodKind::kThisMonth, "2026-04-01T03:30:00Z", 31,
       "2026-03-01T05:00:00.000Z", "2026-04-01T03:59:00Z", "Mar 31"},
      {"first moment of the next month", PeriodKind::kThisMonth, "2026-04-01T03:30:00Z", 31,
       "2026-03-01T05:00:00.000Z", "2026-04-01T04:00:00Z", ""},
      {"local midnight opens the day", PeriodKind::kToday, "2026-01-01T05:00:00Z", 24,
       "2026-01-01T05:00:00.000Z", "2026-01-01T04:59:59Z", ""},
      // Spring forward: 02:00 does not exist, so 07:30Z is 03:30 EDT.
      {"the short day", PeriodKind::kToday, "2026-03-08T20:00:00Z", 23, "2026-03-08T05:00:00.000Z",
       "2026-03-08T07:30:00Z", "3:00"},
      // Fall back: 01:00 comes twice; 06:30Z is the second one (EST).
      {"the long day", PeriodKind::kToday, "2026-11-01T20:00:00Z", 25, "2026-11-01T04:00:00.000Z",
       "2026-11-01T06:30:00Z", "1:00"},
      // The Sunday of the change is 23 hours long; 23:30 EDT is still Sunday.
      {"a week across the change", PeriodKind::kThisWeek, "2026-03-08T20:00:00Z", 7,
       "2026-03-02T05:00:00.000Z", "2026-03-09T03:30:00Z", "Sun"},
      {"a year", PeriodKind::kThisYear, "2026-07-04T12:00:00Z", 12, "2026-01-01T05:00:00.000Z",
       "2026-12-31T23:00:00Z", "Dec"},
      {"the last 7 days end today", PeriodKind::kLast7Days, "2026-03-08T20:00:00Z", 7,
       "2026-03-02T05:00:00.000Z", "2026-03-08T19:00:00Z", "Mar 8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto layout = layoutPeriod(c.period, utcTime(c.now), newYork());
    EXPECT_EQ(layout.buckets.size(), c.buckets);
    EXPECT_EQ(toIsoUtc(layout.start), c.firstStart);
    EXPECT_EQ(layout.buckets.back().end, layout.end);
    EXPECT_EQ(bucketOf(layout, c.message), c.expectedBucket);
  }
  // The repeated hour shows twice and the skipped one not at all.
  const auto longDay =
      labelsOf(layoutPeriod(PeriodKind::kToday, utcTime("2026-11-01T20:00:00Z"), newYork()));
  EXPECT_EQ(std::count(longDay.begin(), longDay.end(), "1:00"), 2);
  const auto shortDay =
      labelsOf(layoutPeriod(PeriodKind::kToday, utcTime("2026-03-08T20:00:00Z"), newYork()));
  EXPECT_EQ(std::count(shortDay.begin(), shortDay.end(), "2:00"), 0);
  EXPECT_EQ(findTimeZone("Mars/Olympus_Mons"), nullptr);
}

TEST(AnalyticsCalendar, ThePreviousPeriodIsComparedAsFarAsThisOneHasRun) {
  const auto layout = layoutPeriod(PeriodKind::kToday, utcTime("2026-03-09T17:00:00Z"), newYork());
  // 13:00 EDT on Monday against Sunday's first 13 hours (Sunday lost one to daylight saving).
  EXPECT_EQ(toIsoUtc(layout.previousStart), "2026-03-08T05:00:00.000Z");
  EXPECT_EQ(toIsoUtc(layout.previousEnd), "2026-03-08T18:00:00.000Z");
}

TEST(AnalyticsFigures, ChangesAreMeasuredAgainstThePreviousPeriod) {
  struct Case {
    double current;
    double previous;
    bool isIncrease;
    double percent;
  };
  const std::vector<Case> cases = {
      {150, 100, true, 50}, {87.5, 100, false, 12.5}, {1, 3, false, 66.7},
      {5, 0, true, 100},    {0, 0, true, 0},          {0, 4, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " after " + std::to_string(c.previous));
    const auto change = changeBetween(c.current, c.previous);
    EXPECT_EQ(change.isIncrease, c.isIncrease);
    EXPECT_DOUBLE_EQ(change.percentageChange, c.percent);
  }
}

TEST(AnalyticsFigures, AWindowCountsUsersConversationsAndTheTimeBetweenMessages) {
  const auto start = utcTime("2026-01-01T10:00:00Z");
  const auto earlier = utcTime("2025-12-31T23:00:00Z");
  const std::vector<ActivityMessage> messages = {
      {"a", "user-1", start, start, true},
      {"a", "user-1", start, utcTime("2026-01-01T10:02:30Z"), false},
      {"b", "user-1", start, utcTime("2026-01-01T11:00:00Z"), true},
      {"c", "", start, utcTime("2026-01-01T12:00:00Z"), true},
      {"d", "", start, utcTime("2026-01-01T12:05:00Z"), false},
      // Started the day before: its message counts, the conversation does not.
      {"e", "", earlier, utcTime("2026-01-01T09:00:00Z"), false},
  };
  const auto figures =
      countWindow(messages, utcTime("2026-01-01T00:00:00Z"), utcTime("2026-01-02T00:00:00Z"));
  EXPECT_EQ(figures.messages, 6);
  EXPECT_EQ(figures.answers, 3);
  EXPECT_EQ(figures.conversations, 4);
  // One signed-in user across two chats, and three visitors' chats.
  EXPECT_EQ(figures.activeUsers, 4);
  EXPECT_EQ(figures.secondsUsed, 150);
  EXPECT_EQ(formatTimeUsed(3 * 3600 + 12 * 60 + 59), "3h 12m");
}

}  // namespace
}  // namespace palvinor::sandbox::testing
