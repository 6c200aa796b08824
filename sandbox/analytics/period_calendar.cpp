/*
 * Maps period names to PeriodKind and lays out a period's buckets and comparison windows in a
 * given time zone. Calendar converts between local days and real time. layoutPeriod builds the
 * buckets for each kind and takes start and end from the first and last bucket, except for today.
 * It then derives the previous window from how much of the current one has passed.
 */
#include "analytics/period_calendar.hpp"

#include <date/tz.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace palvinor::sandbox {
namespace {

using date::local_days;
using date::year_month_day;
using std::chrono::hours;

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> kWeekdayNames = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};

struct Calendar {
  const date::time_zone& zone;

  // Local midnight of `day` as real time. Where a zone skips midnight itself, the day
  // starts at the first moment that exists.
  TimePoint midnight(local_days day) const {
    return std::chrono::time_point_cast<TimePoint::duration>(
        zone.to_sys(date::local_seconds(day), date::choose::earliest));
  }
  // Floors now to seconds, converts it to local time and keeps the local date that contains it.
  local_days today(TimePoint now) const {
    return date::floor<date::days>(zone.to_local(std::chrono::floor<std::chrono::seconds>(now)));
  }
  int localHour(TimePoint t) const {
    const auto local = zone.to_local(std::chrono::floor<std::chrono::seconds>(t));
    // Hours since local midnight, so 14:45 local gives 14; used for the hourly labels.
    return static_cast<int>(date::floor<hours>(local - date::floor<date::days>(local)).count());
  }
};

std::string monthDay(local_days day) {
  const year_month_day ymd{day};
  // month() is 1-based, hence the -1; the fifth day of the third month reads "Mar 5".
  return std::string(kMonthNames[static_cast<unsigned>(ymd.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(ymd.day()));
}

// c_encoding counts Sunday as 0, matching the order of kWeekdayNames.
std::string weekday(local_days day) { return kWeekdayNames[date::weekday(day).c_encoding()]; }

void dailyBuckets(const Calendar& calendar, local_days first, int count, bool weekdayLabels,
                  PeriodLayout& layout) {
  for (int i = 0; i < count; ++i) {
    const auto day = first + date::days(i);
    // Each bucket runs from one local midnight to the next, so a daylight-saving day lasts 23 or
    // 25 hours.
    layout.buckets.push_back({calendar.midnight(day), calendar.midnight(day + date::days(1)),
                              weekdayLabels ? weekday(day) : monthDay(day)});
  }
}

local_days firstOfMonth(local_days day, int monthsBack = 0) {
  const year_month_day ymd{day};
  // Month subtraction rolls the year over: one month back from January gives December of the year
  // before.
  const auto month = date::year_month{ymd.year(), ymd.month()} - date::months(monthsBack);
  return local_days{month / date::day(1)};
}

}  // namespace

std::optional<PeriodKind> analyticsPeriod(std::string_view id) {
  // Exact, case-sensitive match; roiPeriod below takes upper-case names plus two more kinds.
  if (id == "today") return PeriodKind::kToday;
  if (id == "this_week") return PeriodKind::kThisWeek;
  if (id == "this_month") return PeriodKind::kThisMonth;
  if (id == "this_year") return PeriodKind::kThisYear;
  return std::nullopt;
}

std::optional<PeriodKind> roiPeriod(std::string_view id) {
  if (id == "TODAY") return PeriodKind::kToday;
  if (id == "THIS_WEEK") return PeriodKind::kThisWeek;
  if (id == "THIS_MONTH") return PeriodKind::kThisMonth;
  if (id == "THIS_YEAR") return PeriodKind::kThisYear;
  if (id == "LAST_7_DAYS") return PeriodKind::kLast7Days;
  if (id == "LAST_30_DAYS") return PeriodKind::kLast30Days;
  return std::nullopt;
}

const date::time_zone* findTimeZone(const std::string& name) {
  try {
    // locate_zone throws for an unknown name; returning nullptr instead lets callers fall back.
    return date::locate_zone(name);
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

PeriodLayout layoutPeriod(PeriodKind kind, TimePoint now, const date::time_zone& zone) {
  const Calendar calendar{zone};
  const auto today = calendar.today(now);
  PeriodLayout layout;
  switch (kind) {
    case PeriodKind::kToday: {
      layout.bucketSize = BucketSize::kHour;
      layout.start = calendar.midnight(today);
      layout.end = calendar.midnight(today + date::days(1));
      layout.previousStart = calendar.midnight(today - date::days(1));
      // Steps one real hour at a time from local midnight and clips the last bucket to end. Labels
      // come from the local hour each step lands on, so a repeated hour shows its label twice.
      for (auto t = layout.start; t < layout.end; t += hours(1)) {
        layout.buckets.push_back(
            {t, std::min(t + hours(1), layout.end), std::to_string(calendar.localHour(t)) + ":00"});
      }
      break;
    }
    case PeriodKind::kThisWeek: {
      // Weekday subtraction wraps forward, so a Sunday is 6 days after Monday and the week reaches
      // back to that Monday.
      const auto monday = today - (date::weekday(today) - date::Monday);
      dailyBuckets(calendar, monday, 7, true, layout);
      layout.previousStart = calendar.midnight(monday - date::days(7));
      break;
    }
    case PeriodKind::kThisMonth: {
      const auto first = firstOfMonth(today);
      const auto next = local_days{year_month_day{first} + date::months(1)};
      // One bucket per day of the month, 28 to 31 of them.
      dailyBuckets(calendar, first, static_cast<int>((next - first).count()), false, layout);
      layout.previousStart = calendar.midnight(firstOfMonth(today, 1));
      break;
    }
    case PeriodKind::kThisYear: {
      layout.bucketSize = BucketSize::kMonth;
      const auto year = year_month_day{today}.year();
      for (unsigned m = 1; m <= 12; ++m) {
        const auto first = local_days{year / date::month(m) / 1};
        const auto next = local_days{year_month_day{first} + date::months(1)};
        layout.buckets.push_back(
            {calendar.midnight(first), calendar.midnight(next), kMonthNames[m - 1]});
      }
      // The previous window starts on January 1 of the year before.
      layout.previousStart = calendar.midnight(local_days{(year - date::years(1)) / 1 / 1});
      break;
    }
    case PeriodKind::kLast7Days:
    case PeriodKind::kLast30Days: {
      const int count = kind == PeriodKind::kLast7Days ? 7 : 30;
      const auto first = today - date::days(count - 1);
      dailyBuckets(calendar, first, count, false, layout);
      layout.previousStart = calendar.midnight(first - date::days(count));
      break;
    }
  }
  // Today's start and end were set in its own case; for the other kinds they come from the
  // buckets.
  if (layout.bucketSize != BucketSize::kHour) {
    layout.start = layout.buckets.front().start;
    layout.end = layout.buckets.back().end;
  }
  // The real time elapsed since start is added to previousStart and capped at start. At 10:30 on
  // day 31 of a month that follows a 28-day one, 30 days have passed, more than the whole previous
  // month, so previousEnd stops at this month's start.
  layout.previousEnd = std::min(layout.previousStart + (now - layout.start), layout.start);
  return layout;
}

}  // namespace palvinor::sandbox
