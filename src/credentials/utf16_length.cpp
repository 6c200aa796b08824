/*
 * Decodes UTF-8 one sequence at a time and counts the UTF-16 code units that each code point would
 * need. It gives up with nullopt on the first malformed sequence.
 */
#include "credentials/utf16_length.hpp"

#include <cstdint>

namespace palvinor {

std::optional<std::size_t> utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    std::size_t extra = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
      codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
      return std::nullopt;
    }
    // size() - i counts the lead byte too, so a sequence needs more than `extra` bytes left; for
    // example, a lone C3 at the end fails here.
    if (utf8.size() - i <= extra) return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // This rejects overlong forms (C0 80 decodes to 0, below 0x80), surrogates, and leads F5–F7,
    // which decode past U+10FFFF.
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return std::nullopt;
    }
    // For example, C3 A9 decodes to U+00E9 and adds 1, while a 4-byte emoji at U+1F600 adds 2 (a
    // surrogate pair).
    units += codePoint >= 0x10000 ? 2 : 1;
    i += extra + 1;
  }
  return units;
}

}  // namespace palvinor
