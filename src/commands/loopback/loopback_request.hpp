#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace palvinor {

// Reading the one request a loopback listener receives (the billing return and
// the Google sign-in redirect). Pure functions: they see only bytes.

// The bytes read as UTF-8, each invalid sequence replaced by U+FFFD.
std::string utf8WithReplacement(std::string_view bytes);

// The query of the request target: the second whitespace-separated item of the
// first line (up to "\n", without a trailing "\r"), after its first "?".
// Nothing when there is no target or it has no "?".
std::optional<std::string> requestQuery(std::string_view request);

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// Splits at every "&", then once at the first "="; pairs without "=" are
// skipped. Keys and values stay exactly as written.
QueryPairs splitQuery(std::string_view query);

// The value of the first pair named `key`, undecoded.
std::optional<std::string> firstValue(const QueryPairs& pairs, std::string_view key);
// The value of the last pair named `key`, undecoded.
std::optional<std::string> lastValue(const QueryPairs& pairs, std::string_view key);

// Form decoding as the sign-in redirect needs it: "+" is a space, "%" and two
// hexadecimal digits is that byte, any other "%" stays; the bytes are then read
// as UTF-8 with replacement.
std::string formDecode(std::string_view value);

}  // namespace palvinor
