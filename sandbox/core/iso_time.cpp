/*
 * Converts between TimePoint and millisecond ISO-8601 UTC text. Parsing accepts only the exact
 * "YYYY-MM-DDTHH:MM:SS[.fff]Z" shape and rejects dates that do not exist.
 */
#include "core/iso_time.hpp"

#include <cstdio>
#include <ctime>

namespace palvinor::sandbox {

std::string toIsoUtc(TimePoint t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  // The milliseconds are split into whole seconds for gmtime_r and a remainder printed as three
  // digits.
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms % 1000));
  return text;
}

std::optional<TimePoint> parseIsoUtc(std::string_view text) {
  const std::string value(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  // `%n` records how many characters were consumed; requiring 19 rejects short fields, so
  // "2024-1-05T10:00:00Z" fails.
  if (std::sscanf(value.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, &used) != 6 ||
      used != 19) {
    return std::nullopt;
  }
  std::size_t at = 19;
  int millis = 0;
  if (at < value.size() && value[at] == '.') {
    std::size_t digits = 0;
    // Digits past the third are read but dropped, so ".12345" gives 123 ms.
    for (++at; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at, ++digits) {
      if (digits < 3) millis = millis * 10 + (value[at] - '0');
    }
    if (digits == 0) return std::nullopt;
    // A short fraction is scaled up, so ".5" gives 500 ms.
    for (; digits < 3; ++digits) millis *= 10;
  }
  // Exactly one "Z" must follow, with nothing after it; any offset fails here.
  if (at + 1 != value.size() || value[at] != 'Z') return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  const std::time_t seconds = timegm(&utc);
  // timegm folds 31 February into March; such a date is not a date.
  std::tm back{};
  gmtime_r(&seconds, &back);
  // For example, 2023-02-31 comes back as 3 March, and 3 is not 31.
  if (back.tm_mday != day) return std::nullopt;
  return TimePoint(std::chrono::seconds(seconds)) + std::chrono::milliseconds(millis);
}

}  // namespace palvinor::sandbox
