/*
 * Verifies a download against a minisign public key and signature, both given base64-encoded as
 * whole files. Each file is decoded, split into lines, and the inner base64 fields are checked for
 * size, algorithm tag and matching key id. Then the signature over the BLAKE2b digest of the data
 * is checked, and after it the global signature over the trusted comment. Only the trusted comment
 * text is returned.
 */
#include "lib/updates/minisign.hpp"

#include <sodium.h>

#include <optional>
#include <vector>

namespace palvinor {
namespace {

constexpr std::size_t kKeyIdSize = 8;
// The key layout is a two-byte algorithm tag, an 8-byte key id, then the key: 2 + 8 + 32 = 42
// bytes.
constexpr std::size_t kPublicKeySize = 2 + kKeyIdSize + crypto_sign_PUBLICKEYBYTES;  // 42
// The signature has the same layout with 64 signature bytes: 2 + 8 + 64 = 74.
constexpr std::size_t kSignatureSize = 2 + kKeyIdSize + crypto_sign_BYTES;           // 74

std::optional<std::string> base64Decode(std::string_view text) {
  // Decoded base64 is never longer than its text, so a buffer of the text's size is enough;
  // `length` gives the real size.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  // Spaces, tabs and line breaks are skipped, so wrapped base64 decodes.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), " \t\r\n", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// Splits text on '\n' and drops one trailing '\r' per line. A final newline adds no empty line, so
// "a\r\nb\n" gives ["a", "b"].
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

const unsigned char* bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

Result<std::string> verifyMinisign(std::string_view publicKeyFile, std::string_view signatureFile,
                                   std::string_view data) {
  using Verified = Result<std::string>;
  // sodium_init returns a negative value only on failure; calling it again is harmless.
  if (sodium_init() < 0) return Verified::failure("the crypto library cannot start");

  auto keyText = base64Decode(publicKeyFile);
  if (!keyText) return Verified::failure("the public key is not base64");
  auto keyLines = lines(*keyText);
  std::optional<std::string> key;
  // The key file has a comment line first and the base64 key on its second line.
  if (keyLines.size() >= 2 && keyLines[0].starts_with("untrusted comment:")) {
    key = base64Decode(keyLines[1]);
  }
  if (!key || key->size() != kPublicKeySize || key->substr(0, 2) != "Ed") {
    return Verified::failure("the public key is not a minisign key");
  }

  auto signatureText = base64Decode(signatureFile);
  if (!signatureText) return Verified::failure("the signature is not base64");
  auto sigLines = lines(*signatureText);
  // A signature file needs four lines, in order: the untrusted comment, the signature, the trusted
  // comment and the global signature.
  if (sigLines.size() < 4 || !sigLines[0].starts_with("untrusted comment:") ||
      !sigLines[2].starts_with("trusted comment: ")) {
    return Verified::failure("the signature is not a minisign signature");
  }
  auto signature = base64Decode(sigLines[1]);
  auto globalSignature = base64Decode(sigLines[3]);
  if (!signature || signature->size() != kSignatureSize || !globalSignature ||
      globalSignature->size() != crypto_sign_BYTES) {
    return Verified::failure("the signature is not a minisign signature");
  }
  if (signature->substr(0, 2) != "ED") {
    return Verified::failure("the signature is not prehashed (ED)");
  }
  // The key id is compared byte for byte with the key's own id.
  if (signature->substr(2, kKeyIdSize) != key->substr(2, kKeyIdSize)) {
    return Verified::failure("the signature was made with another key");
  }

  const std::string_view publicKey = std::string_view(*key).substr(2 + kKeyIdSize);
  const std::string_view signatureBytes = std::string_view(*signature).substr(2 + kKeyIdSize);
  unsigned char digest[crypto_generichash_BYTES_MAX];
  // The data is hashed with BLAKE2b into 64 bytes, and that digest, not the data, is what the "ED"
  // signature covers.
  crypto_generichash(digest, sizeof digest, bytes(data), data.size(), nullptr, 0);
  if (crypto_sign_verify_detached(bytes(signatureBytes), digest, sizeof digest, bytes(publicKey)) !=
      0) {
    return Verified::failure("the signature does not match the download");
  }

  // minisign's global signature covers the data signature followed by the comment.
  const std::string_view comment = sigLines[2].substr(std::string_view("trusted comment: ").size());
  // The concatenation is the 64 signature bytes followed by the comment text, without its "trusted
  // comment: " prefix.
  std::string trusted(signatureBytes);
  trusted += comment;
  if (crypto_sign_verify_detached(bytes(*globalSignature), bytes(trusted), trusted.size(),
                                  bytes(publicKey)) != 0) {
    return Verified::failure("the trusted comment's signature does not verify");
  }
  return Verified::success(std::string(comment));
}

}  // namespace palvinor
