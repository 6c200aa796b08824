/*
 * Reads and validates the inputs that record lists share: search text, ISO date windows, paging
 * limits, repeated query parameters, and JSON lists or flags. normaliseIsoTime parses dates by
 * fixed character positions and re-emits them through toIsoUtc, so RecordFilter can compare
 * createdAt values as plain strings. The query readers collect every bad field into a single 400
 * through fail. The body readers only append to the caller's problems list and leave reporting to
 * the caller.
 */
#include "shared/record_filter.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <map>

#include "core/iso_time.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

// Reads `count` digits at `pos`, or fails.
std::optional<int> digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
  // An out-of-range position fails instead of reading past the end. Callers read at most 4 digits,
  // so the int cannot overflow.
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool charAt(std::string_view text, std::size_t pos, char expected) {
  return pos < text.size() && text[pos] == expected;
}

std::string trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

bool RecordFilter::admitsTime(const std::string& createdAt) const {
  // Plain string comparison works because both sides are in the normalised stored form. An endDate
  // given as a bare day becomes midnight, so records later that same day fall outside the window.
  if (startDate && createdAt < *startDate) return false;
  if (endDate && createdAt > *endDate) return false;
  return true;
}

std::optional<std::string> normaliseIsoTime(std::string_view text) {
  using namespace std::chrono;
  const auto year = digitsAt(text, 0, 4);
  const auto month = digitsAt(text, 5, 2);
  const auto day = digitsAt(text, 8, 2);
  if (!year || !month || !day || !charAt(text, 4, '-') || !charAt(text, 7, '-')) {
    return std::nullopt;
  }
  const year_month_day date{std::chrono::year(*year), std::chrono::month(*month),
                            std::chrono::day(*day)};
  // The clock counts nanoseconds, which end in 2262 (and begin in 1677).
  if (!date.ok() || *year < 1700 || *year > 2200) return std::nullopt;
  // Adding zero milliseconds gives the time point millisecond precision, which the later hour,
  // minute and millisecond additions need.
  auto point = sys_days(date) + milliseconds(0);
  // A bare date means midnight UTC.
  if (text.size() == 10) return toIsoUtc(point);

  if (!charAt(text, 10, 'T')) return std::nullopt;
  const auto hour = digitsAt(text, 11, 2);
  const auto minute = digitsAt(text, 14, 2);
  const auto second = digitsAt(text, 17, 2);
  if (!hour || !minute || !second || !charAt(text, 13, ':') || !charAt(text, 16, ':') ||
      *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  point += hours(*hour) + minutes(*minute) + seconds(*second);
  std::size_t pos = 19;
  if (charAt(text, pos, '.')) {
    ++pos;
    int millis = 0;
    int scale = 100;
    const std::size_t fractionStart = pos;
    // Digits past the third add nothing once scale reaches 0, so ".1239" gives 123 ms.
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      millis += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == fractionStart) return std::nullopt;
    point += milliseconds(millis);
  }
  // Z must be the last character; anything after it fails.
  if (charAt(text, pos, 'Z') && pos + 1 == text.size()) return toIsoUtc(point);
  if ((charAt(text, pos, '+') || charAt(text, pos, '-')) && pos + 6 == text.size()) {
    const auto offsetHours = digitsAt(text, pos + 1, 2);
    const auto offsetMinutes = digitsAt(text, pos + 4, 2);
    if (!offsetHours || !offsetMinutes || !charAt(text, pos + 3, ':')) return std::nullopt;
    // "2026-01-01T10:00:00+02:00" gives an offset of 2 h and a stored time of 08:00 UTC.
    const auto offset = hours(*offsetHours) + minutes(*offsetMinutes);
    // A local time east of UTC is earlier in UTC.
    point += text[pos] == '+' ? -offset : offset;
    return toIsoUtc(point);
  }
  return std::nullopt;
}

RecordFilter readRecordFilter(const Context& context) {
  RecordFilter filter;
  std::vector<std::string> problems;
  if (auto search = context.query("search")) {
    // A whitespace-only search counts as no search, which keeps the field's never-empty rule.
    auto trimmed = trim(*search);
    if (!trimmed.empty()) filter.search = lowerAscii(trimmed);
  }
  // Both date fields are checked before failing, so one 400 names every bad field.
  for (const auto& [field, target] :
       {std::pair{"startDate", &filter.startDate}, std::pair{"endDate", &filter.endDate}}) {
    auto value = context.query(field);
    if (!value || value->empty()) continue;
    if (auto time = normaliseIsoTime(*value)) {
      *target = std::move(time);
    } else {
      problems.push_back(std::string(field) + " must be a valid ISO 8601 date string");
    }
  }
  if (!problems.empty()) fail(400, std::move(problems));
  return filter;
}

PageQuery readRecordPaging(const Context& context, const SortColumns& sortable,
                           std::int64_t maxLimit) {
  // A copy, so erasing limit leaves the request untouched. limit is taken out so parsePageQuery
  // does not judge it; it is checked against maxLimit below instead.
  auto params = context.request().params;
  std::optional<std::string> limitText;
  if (auto it = params.find("limit"); it != params.end()) {
    limitText = it->second;
    params.erase("limit");
  }
  PageQuery page = parsePageQuery(params, sortable);
  if (limitText) {
    std::int64_t value = 0;
    const auto* end = limitText->data() + limitText->size();
    auto [ptr, ec] = std::from_chars(limitText->data(), end, value);
    // The whole text must parse and lie in range, so "20x", "0", "-5" and anything above maxLimit
    // all fail.
    if (ec != std::errc() || ptr != end || value < 1 || value > maxLimit) {
      fail(400, std::vector<std::string>{"limit must be an integer from 1 to " +
                                         std::to_string(maxLimit)});
    }
    page.limit = value;
  }
  return page;
}

std::vector<std::string> queryValues(const Context& context, const std::string& key) {
  std::vector<std::string> values;
  const auto range = context.request().params.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) {
    // Empty values, such as from exportIds=, are dropped.
    if (!it->second.empty()) values.push_back(it->second);
  }
  return values;
}

bool queryFlag(const Context& context, const std::string& key) {
  auto value = context.query(key);
  // Only the exact text true counts; "1" and "TRUE" both read as false.
  return value && *value == "true";
}

std::vector<std::string> bodyStringList(const nlohmann::json& body, const std::string& field,
                                        bool required, std::vector<std::string>& problems) {
  std::vector<std::string> values;
  const auto it = body.find(field);
  if (it == body.end() || it->is_null()) {
    if (required) problems.push_back(field + " must be an array");
    return values;
  }
  if (!it->is_array()) {
    problems.push_back(field + " must be an array");
    return values;
  }
  for (const auto& value : *it) {
    if (!value.is_string()) {
      problems.push_back("each value in " + field + " must be a string");
      // One non-string element discards the whole list and records a single problem.
      return {};
    }
    values.push_back(value.get<std::string>());
  }
  return values;
}

bool bodyFlag(const nlohmann::json& body, const std::string& field,
              std::vector<std::string>& problems) {
  const auto it = body.find(field);
  if (it == body.end() || it->is_null()) return false;
  if (!it->is_boolean()) {
    problems.push_back(field + " must be a boolean value");
    return false;
  }
  return it->get<bool>();
}

std::string lowerAscii(std::string_view text) {
  std::string lowered(text);
  // The cast to unsigned char keeps bytes above 127 valid arguments for tolower.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

bool containsFolded(std::string_view haystack, std::string_view needleLower) {
  // Only the haystack is lowered, so the needle must arrive lowered already, as
  // RecordFilter::search does.
  return lowerAscii(haystack).find(needleLower) != std::string::npos;
}

}  // namespace palvinor::sandbox
