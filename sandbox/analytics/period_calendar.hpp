#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.hpp"

namespace date {
class time_zone;
}

namespace palvinor::sandbox {

// The windows the dashboard and the ROI report count over, in the account's calendar.
enum class PeriodKind { kToday, kThisWeek, kThisMonth, kThisYear, kLast7Days, kLast30Days };

// "today", "this_week", "this_month", "this_year".
std::optional<PeriodKind> analyticsPeriod(std::string_view id);
// "TODAY", "THIS_WEEK", "THIS_MONTH", "THIS_YEAR", "LAST_7_DAYS", "LAST_30_DAYS".
std::optional<PeriodKind> roiPeriod(std::string_view id);

enum class BucketSize { kHour, kDay, kMonth };

// One bar of a chart: [start, end) in real time, labelled in local time.
struct Bucket {
  TimePoint start;
  TimePoint end;
  std::string label;
};

struct PeriodLayout {
  TimePoint start;
  TimePoint end;
  // The same stretch of the period before, as far into it as `now` is into this one, so a
  // morning is compared with the previous morning and not with a whole day.
  TimePoint previousStart;
  TimePoint previousEnd;
  BucketSize bucketSize = BucketSize::kDay;
  std::vector<Bucket> buckets;
};

// The zone for an IANA name, or nothing for a name the system's database lacks.
const date::time_zone* findTimeZone(const std::string& name);

// Days and months begin at local midnight, weeks on Monday; a day that skips or repeats
// an hour for daylight saving has 23 or 25 hourly buckets.
PeriodLayout layoutPeriod(PeriodKind kind, TimePoint now, const date::time_zone& zone);

}  // namespace palvinor::sandbox
