/*
 * Unit-tests the CSV writer and the ISO time normaliser used by record filters. csvField quotes a
 * value only when it holds a comma, a quote, a line break or edge spaces, and it doubles any inner
 * quotes. csvRecord joins fields with commas and ends each record with CRLF.
 */
#include "shared/csv.hpp"

#include <gtest/gtest.h>

#include "shared/record_filter.hpp"

namespace palvinor::sandbox {
namespace {

TEST(Csv, QuotesOnlyTheFieldsThatNeedIt) {
  const struct {
    const char* value;
    const char* field;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line one\nline two", "\"line one\nline two\""},
      {"carriage\rreturn", "\"carriage\rreturn\""},
      {" padded ", "\" padded \""},
      {"Amélie", "Amélie"},
  };
  for (const auto& c : cases) EXPECT_EQ(csvField(c.value), c.field) << c.value;
}

// An empty last field leaves a trailing comma before the CRLF.
TEST(Csv, RecordsEndInCrLf) { EXPECT_EQ(csvRecord({"a", "b,c", ""}), "a,\"b,c\",\r\n"); }

TEST(RecordFilter, NormalisesTheTimeFormsClientsSend) {
  const struct {
    const char* text;
    const char* normal;
  } cases[] = {
      {"2026-03-04", "2026-03-04T00:00:00.000Z"},
      {"2026-03-04T10:20:30Z", "2026-03-04T10:20:30.000Z"},
      {"2026-03-04T10:20:30.5Z", "2026-03-04T10:20:30.500Z"},
      {"2026-03-04T23:59:59.999Z", "2026-03-04T23:59:59.999Z"},
      {"2026-03-04T01:00:00+02:00", "2026-03-03T23:00:00.000Z"},
      {"2026-03-04T23:00:00-01:30", "2026-03-05T00:30:00.000Z"},
  };
  // Offsets are subtracted to reach UTC: 01:00+02:00 becomes 23:00 the day before, and 23:00-01:30
  // becomes 00:30 the next day.
  for (const auto& c : cases) EXPECT_EQ(normaliseIsoTime(c.text), c.normal) << c.text;
  // Refused: an impossible date or hour, a time without a zone, and a space in place of T.
  for (const char* bad : {"", "yesterday", "2026-02-30", "2026-03-04T25:00:00Z",
                          "2026-03-04T10:00:00", "2026-03-04 10:00:00Z", "'; DROP TABLE"}) {
    EXPECT_EQ(normaliseIsoTime(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace palvinor::sandbox
