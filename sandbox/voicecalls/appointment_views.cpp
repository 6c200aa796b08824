/*
 * Maps a view name to the UTC bounds and order that AppointmentStore::page filters on, finding
 * local midnights through the tz database.
 */
#include "voicecalls/appointment_views.hpp"

#include <date/tz.h>

#include "core/iso_time.hpp"

namespace palvinor::sandbox {
namespace {

const date::time_zone& appointmentZone(const std::string& name) {
  try {
    // locate_zone throws for a name it does not know; catching that falls back to UTC instead of
    // failing the request.
    return *date::locate_zone(name);
  } catch (const std::exception&) {
    return *date::locate_zone("UTC");
  }
}

}  // namespace

std::optional<AppointmentView> parseAppointmentView(std::string_view text) {
  if (text == "today") return AppointmentView::kToday;
  if (text == "upcoming") return AppointmentView::kUpcoming;
  if (text == "all") return AppointmentView::kAll;
  return std::nullopt;
}

TimePoint localMidnight(TimePoint now, const std::string& timeZone, int dayOffset) {
  const auto& zone = appointmentZone(timeZone);
  // With a zone at UTC+2 and now at 23:30 UTC, the local time is 01:30 the next day, so today is
  // that next day and its midnight is 22:00 UTC.
  const auto today =
      date::floor<date::days>(zone.to_local(std::chrono::floor<std::chrono::seconds>(now)));
  // Where a zone skips midnight itself, the day starts at the first moment that exists.
  return zone.to_sys(today + date::days(dayOffset), date::choose::earliest);
}

AppointmentWindow windowOf(AppointmentView view, TimePoint now, const std::string& timeZone) {
  switch (view) {
    case AppointmentView::kToday:
      return {toIsoUtc(localMidnight(now, timeZone, 0)), toIsoUtc(localMidnight(now, timeZone, 1)),
              true};
    case AppointmentView::kUpcoming:
      return {toIsoUtc(now), std::nullopt, true};
    case AppointmentView::kAll:
      break;
  }
  return {std::nullopt, std::nullopt, false};
}

}  // namespace palvinor::sandbox
