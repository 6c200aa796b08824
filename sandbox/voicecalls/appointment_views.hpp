#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/clock.hpp"

namespace palvinor::sandbox {

enum class AppointmentView { kToday, kUpcoming, kAll };

// "today", "upcoming" or "all"; nothing for anything else.
std::optional<AppointmentView> parseAppointmentView(std::string_view text);

// Which appointments a view lists, as ISO 8601 UTC bounds (from inclusive, until exclusive),
// and in which order: what is coming soonest first for today and upcoming, the latest
// first for all.
struct AppointmentWindow {
  std::optional<std::string> from;
  std::optional<std::string> until;
  bool ascending = false;
};

// "today" is the calendar day of `now` in the IANA `timeZone` (UTC for a name the system
// does not know); "upcoming" starts at `now`.
AppointmentWindow windowOf(AppointmentView view, TimePoint now, const std::string& timeZone);

// Local midnight of the day that is `dayOffset` days from today in the zone, as real time.
TimePoint localMidnight(TimePoint now, const std::string& timeZone, int dayOffset);

}  // namespace palvinor::sandbox
