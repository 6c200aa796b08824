/*
 * Checks and escapes request text against the UTF-8 rules. sequenceLength measures one well-formed
 * sequence at the front of a view. isValidUtf8 walks the whole view with it, and escapeForLog uses
 * it to decide, one sequence at a time, whether to copy the bytes or write them as hex escapes.
 */
#include "http/untrusted_text.hpp"

#include <cstdint>

namespace palvinor::sandbox {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 if there is none.
std::size_t sequenceLength(std::string_view text) {
  // The text must not be empty, because the lead byte is read without a check; both callers call
  // this only inside their non-empty loops.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // Bytes 0x80 to 0xC1 used as a lead (continuation bytes and overlong two-byte forms) and leads
    // above 0xF4 end here.
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void appendHex(std::string& out, unsigned char c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 0x0F];
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto length = sequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string escapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    const auto length = sequenceLength(text);
    // A bad byte is escaped on its own and only that byte is skipped, so the next byte starts a
    // fresh sequence: a lone 0xFF before "ok" gives \xff then ok.
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      appendHex(out, lead);
      text.remove_prefix(1);
      continue;
    }
    // Doubling the backslash keeps literal input such as \x1b apart from an escaped ESC byte.
    if (lead == '\\') {
      out += "\\\\";
    } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
      // U+0080..U+009F: C1 controls (0x9B alone starts an escape sequence on some terminals).
      appendHex(out, lead);
      appendHex(out, static_cast<unsigned char>(text[1]));
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace palvinor::sandbox
