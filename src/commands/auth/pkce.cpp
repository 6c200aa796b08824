/*
 * Produces the PKCE verifier, S256 challenge and state for one sign-in attempt. Random bytes from
 * OpenSSL are base64url-encoded without padding, and the challenge is the encoded SHA-256 digest
 * of the verifier text.
 */
#include "commands/auth/pkce.hpp"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <optional>

namespace palvinor {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Fails instead of falling back to weaker bytes when RAND_bytes reports anything but 1.
std::optional<std::string> randomBase64Url(std::size_t byteCount) {
  std::string bytes(byteCount, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(byteCount)) !=
      1) {
    return std::nullopt;
  }
  return base64UrlEncode(bytes);
}

}  // namespace

std::string base64UrlEncode(std::string_view bytes) {
  std::string out;
  // Unpadded output is ceil(4n/3) characters: for 32 bytes, (128+2)/3 gives 43.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  // Each full group of three bytes becomes four characters, taking six bits at a time from the
  // high end of a 24-bit value.
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned value = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out += kAlphabet[(value >> 18) & 63];
    out += kAlphabet[(value >> 12) & 63];
    out += kAlphabet[(value >> 6) & 63];
    out += kAlphabet[value & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // One leftover byte gives two characters and two give three, with no "=" appended. For 16 bytes,
  // five groups make 20 characters and the last byte adds 2, for 22.
  if (rest == 1) {
    const unsigned value = at(i) << 16;
    out += kAlphabet[(value >> 18) & 63];
    out += kAlphabet[(value >> 12) & 63];
  } else if (rest == 2) {
    const unsigned value = (at(i) << 16) | (at(i + 1) << 8);
    out += kAlphabet[(value >> 18) & 63];
    out += kAlphabet[(value >> 12) & 63];
    out += kAlphabet[(value >> 6) & 63];
  }
  return out;
}

std::string codeChallengeFor(std::string_view verifier) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  // Hashes the verifier's encoded characters, not the raw random bytes it was made from.
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest.data());
  return base64UrlEncode(
      std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

Result<PkceValues> makePkceValues() {
  auto verifier = randomBase64Url(32);
  auto state = randomBase64Url(16);
  if (!verifier || !state) {
    return Result<PkceValues>::failure("the random generator gave no bytes");
  }
  auto challenge = codeChallengeFor(*verifier);
  return Result<PkceValues>::success(
      {std::move(*verifier), std::move(challenge), std::move(*state)});
}

}  // namespace palvinor
