/*
 * Checks that utf16Length counts the UTF-16 code units that a UTF-8 string would take, one per
 * character up to U+FFFF and two above it, and that it returns nullopt for malformed UTF-8.
 */
#include "credentials/utf16_length.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace palvinor {
namespace {

TEST(Utf16Length, CountsCodeUnitsAndRefusesMalformedText) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::size_t> units;
  };
  // The malformed cases cover stray and missing continuation bytes, truncation, overlong forms,
  // encoded surrogates, code points above U+10FFFF, and bytes that cannot start a sequence.
  const Case cases[] = {
      {"empty", "", 0},
      {"ascii", "abc.DEF-123_", 12},
      {"two-byte", "\xC3\xA9", 1},                     // é
      {"three-byte", "\xE2\x82\xAC", 1},               // €
      {"astral takes a pair", "\xF0\x9F\x98\x80", 2},  // 😀
      {"mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 5},
      {"stray continuation", "\x80", std::nullopt},
      {"truncated", "\xE2\x82", std::nullopt},
      {"overlong slash", "\xC0\xAF", std::nullopt},
      {"overlong three-byte", "\xE0\x80\xAF", std::nullopt},
      {"encoded surrogate", "\xED\xA0\x80", std::nullopt},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"invalid lead", "\xFF", std::nullopt},
      {"continuation missing", "\xC3(", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(utf16Length(c.text), c.units) << c.name;
}

}  // namespace
}  // namespace palvinor
