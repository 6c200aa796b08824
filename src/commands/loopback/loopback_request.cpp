/*
 * Parses the one request a loopback listener reads. requestQuery cuts the query out of the request
 * line, splitQuery breaks it into raw pairs, firstValue or lastValue picks one, and formDecode
 * turns it into text. utf8WithReplacement copies each sequence that sequenceLength accepts; where
 * it rejects one, it skips the span invalidLength measures and emits a single U+FFFD for it.
 */
#include "commands/loopback/loopback_request.hpp"

#include <cctype>

namespace palvinor {
namespace {

// Appended once for each invalid span.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at `at`, or 0 when it is not one
// (the WHATWG decoder's rules: no overlongs, no surrogates, nothing past U+10FFFF).
std::size_t sequenceLength(std::string_view bytes, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    // After E0 the second byte must be A0 or higher (no overlongs); after ED it must be 9F or
    // lower (no surrogates).
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input is invalid, so a lone trailing C3 gives 0.
  if (at + length > bytes.size()) return 0;
  // Only the second byte has a narrowed range; the later bytes need only be continuations.
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(byte(at + i))) return 0;
  }
  return length;
}

// How many bytes one maximal invalid subpart covers, so that each is replaced
// by a single U+FFFD as standard decoders do.
std::size_t invalidLength(std::string_view bytes, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char first = byte(at);
  std::size_t expected = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    expected = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    expected = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    expected = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    // Bytes that never start a sequence (continuations, C0, C1, F5 and up) make a span of one.
    return 1;
  }
  // Counts the lead plus each following byte that could still complete it. E2 82 41 gives 2, so E2
  // 82 becomes one U+FFFD and 41 is read afresh.
  std::size_t length = 1;
  if (at + 1 < bytes.size() && byte(at + 1) >= low && byte(at + 1) <= high) {
    ++length;
    while (length < expected && at + length < bytes.size() && isContinuation(byte(at + length))) {
      ++length;
    }
  }
  return length;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string utf8WithReplacement(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (auto length = sequenceLength(bytes, at)) {
      out.append(bytes.substr(at, length));
      at += length;
    } else {
      out.append(kReplacement);
      at += invalidLength(bytes, at);
    }
  }
  return out;
}

std::optional<std::string> requestQuery(std::string_view request) {
  // Only the first line counts; without a newline, the whole request is that line.
  auto line = request.substr(0, request.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  // Skip the method, then take the next item.
  std::size_t at = 0;
  while (at < line.size() && isSpace(line[at])) ++at;
  while (at < line.size() && !isSpace(line[at])) ++at;
  while (at < line.size() && isSpace(line[at])) ++at;
  // A line holding only the method has no target.
  if (at >= line.size()) return std::nullopt;
  std::size_t end = at;
  while (end < line.size() && !isSpace(line[end])) ++end;
  auto target = line.substr(at, end - at);
  auto question = target.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  // Example: "GET /cb?code=1&x HTTP/1.1" gives "code=1&x".
  return std::string(target.substr(question + 1));
}

QueryPairs splitQuery(std::string_view query) {
  QueryPairs pairs;
  std::size_t start = 0;
  for (;;) {
    auto end = query.find('&', start);
    // With no further '&', the last piece runs to the end; an empty query gives one empty piece,
    // which is dropped because it has no '='.
    auto pair =
        query.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (auto equals = pair.find('='); equals != std::string_view::npos) {
      // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c", and "a=" gives an
      // empty value.
      pairs.emplace_back(std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1)));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pairs;
}

std::optional<std::string> firstValue(const QueryPairs& pairs, std::string_view key) {
  for (const auto& [name, value] : pairs) {
    if (name == key) return value;
  }
  return std::nullopt;
}

std::optional<std::string> lastValue(const QueryPairs& pairs, std::string_view key) {
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    if (it->first == key) return it->second;
  }
  return std::nullopt;
}

std::string formDecode(std::string_view value) {
  std::string bytes;
  bytes.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // '+' is turned into a space before any percent decoding, so "%2B" stays a literal plus.
    if (c == '+') {
      bytes.push_back(' ');
    } else if (c == '%' && i + 2 < value.size() && hexValue(value[i + 1]) >= 0 &&
               hexValue(value[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2])));
      i += 2;
    } else {
      bytes.push_back(c);
    }
  }
  // Decoded bytes may not be valid UTF-8 ("%FF" for one), and this pass turns them into U+FFFD.
  return utf8WithReplacement(bytes);
}

}  // namespace palvinor
