/*
 * Draws bytes from OpenSSL's generator and throws when it cannot; builds uniform integers and
 * lower-case hex text on top of it.
 */
#include "crypto/random.hpp"

#include <openssl/rand.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace palvinor::sandbox {

std::vector<unsigned char> randomBytes(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    throw std::runtime_error("random generator unavailable");
  }
  return bytes;
}

std::uint32_t randomBelow(std::uint32_t bound) {
  // Rejection sampling keeps every remainder equally likely: for a bound of 10, limit is
  // 4294967290, so 0 to 4294967289 are accepted.
  const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
  for (;;) {
    const auto bytes = randomBytes(sizeof(std::uint32_t));
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    if (value < limit) return value % bound;
  }
}

std::string toHex(const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // The high nibble comes first, so 0xA5 gives "a5".
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0f]);
  }
  return text;
}

}  // namespace palvinor::sandbox
