#include "core/ids.hpp"

#include <algorithm>
#include <cstdio>

#include "crypto/random.hpp"

namespace palvinor::sandbox {

std::string newId() { return toHex(randomBytes(12)); }

std::string stableId(std::uint8_t area, std::uint32_t number) {
  char text[25];
  // "5a" marks seeded data; then the area and a counter.
  std::snprintf(text, sizeof text, "5a%02x000000000000%08x", area, number);
  return text;
}

bool isId(std::string_view text) {
  return text.size() == 24 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace palvinor::sandbox
