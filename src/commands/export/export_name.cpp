#include "commands/export/export_name.hpp"

#include <cstddef>
#include <string_view>

namespace palvinor {
namespace {

constexpr std::size_t kMaxNameCharacters = 120;
constexpr std::string_view kFallbackName = "export.csv";
// NUL ends the name at the C interfaces, so it goes with the others.
constexpr std::string_view kForbidden("\0\"*/:<>?\\|", 10);

// Byte length of the UTF-8 sequence that starts with `lead`; a stray byte
// counts as one character so that odd input cannot stall the walk.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

char32_t decode(std::string_view sequence) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
  switch (sequence.size()) {
    case 2:
      return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    case 3:
      return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    case 4:
      return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
             (byte(3) & 0x3Fu);
    default:
      return byte(0);
  }
}

// Unicode's White_Space property.
bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

struct Character {
  std::string_view bytes;
  char32_t code;
};

template <typename Visit>
void forEachCharacter(std::string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
    if (i + length > text.size()) length = 1;
    // A lead byte without its continuation bytes stands alone, so it cannot
    // carry a '/' or another forbidden byte past the check as part of itself.
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0u) != 0x80u) length = 1;
    }
    auto bytes = text.substr(i, length);
    if (!visit(Character{bytes, decode(bytes)})) return;
    i += length;
  }
}

// The text without white space at either end.
std::string_view trimWhiteSpace(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  std::size_t offset = 0;
  forEachCharacter(text, [&](const Character& c) {
    if (!isWhiteSpace(c.code)) {
      if (begin == text.size()) begin = offset;
      end = offset + c.bytes.size();
    }
    offset += c.bytes.size();
    return true;
  });
  return begin >= end ? std::string_view() : text.substr(begin, end - begin);
}

}  // namespace

std::string cleanExportName(std::string_view suggested) {
  std::string kept;
  std::size_t taken = 0;
  forEachCharacter(suggested, [&](const Character& c) {
    if (c.bytes.size() == 1 && kForbidden.find(c.bytes[0]) != std::string_view::npos) return true;
    kept += c.bytes;
    return ++taken < kMaxNameCharacters;
  });

  // Leading dots and white space go in turns until neither is left, so that
  // ". . ." leaves nothing rather than " . .".
  std::string_view name = trimWhiteSpace(kept);
  while (name.starts_with('.')) {
    while (name.starts_with('.')) name.remove_prefix(1);
    name = trimWhiteSpace(name);
  }
  return name.empty() ? std::string(kFallbackName) : std::string(name);
}

}  // namespace palvinor
