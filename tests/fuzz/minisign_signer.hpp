#pragma once

#include <sodium.h>

#include <array>
#include <string>
#include <string_view>

// A minisign key made from a fixed seed, so the fuzz targets and their seed
// files agree on it without a committed key file: it signs the way `minisign
// -S` does (prehashed "ED" signatures and a signed trusted comment).
class FuzzSigner {
 public:
  FuzzSigner(unsigned char seedByte, std::string_view keyId) {
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
    seed.fill(seedByte);
    crypto_sign_seed_keypair(publicKey_.data(), secretKey_.data(), seed.data());
    keyId_ = std::string(keyId.substr(0, 8));
    keyId_.resize(8, '\0');
  }

  // The public key file, base64 encoded as a whole (as the build configuration holds it).
  std::string publicKeyFile() const {
    std::string key = "Ed" + keyId_ + bytes(publicKey_.data(), publicKey_.size());
    return base64("untrusted comment: fuzz key\n" + base64(key) + "\n");
  }

  // The .minisig file for `data`, not yet base64 encoded as a whole.
  std::string signatureFile(std::string_view data, std::string_view trustedComment) const {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    const std::string signature = sign(bytes(digest, sizeof digest));
    const std::string global = sign(signature + std::string(trustedComment));
    return "untrusted comment: signature from fuzz key\n" + base64("ED" + keyId_ + signature) +
           "\ntrusted comment: " + std::string(trustedComment) + "\n" + base64(global) + "\n";
  }

  static std::string base64(std::string_view raw) {
    std::string out(sodium_base64_ENCODED_LEN(raw.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()),
                      raw.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
  }

 private:
  static std::string bytes(const unsigned char* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
  }

  std::string sign(std::string_view message) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secretKey_.data());
    return bytes(signature, sizeof signature);
  }

  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey_{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey_{};
  std::string keyId_;
};
