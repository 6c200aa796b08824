/*
 * Wraps OpenSSL for SHA-256 as lower-case hex, raw HMAC-SHA-256 bytes and a constant-time
 * comparison. A failing digest or MAC throws std::runtime_error.
 */
#include "crypto/digest.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

#include "crypto/random.hpp"

namespace palvinor::sandbox {

std::string sha256Hex(std::string_view data) {
  // The buffer is sized for the largest digest and then trimmed to the length OpenSSL reports.
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("sha256 failed");
  }
  digest.resize(length);
  return toHex(digest);
}

std::vector<unsigned char> hmacSha256(const std::vector<unsigned char>& key,
                                      std::string_view data) {
  std::vector<unsigned char> mac(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac.data(),
           &length) == nullptr) {
    throw std::runtime_error("hmac failed");
  }
  mac.resize(length);
  return mac;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
  // Sizes are compared first, so timing can reveal only whether the lengths differ; equal-length
  // inputs go through CRYPTO_memcmp.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace palvinor::sandbox
