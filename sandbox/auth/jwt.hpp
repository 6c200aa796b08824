#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

// HS256 JSON Web Tokens (RFC 7519) with one secret key.
class JwtSigner {
 public:
  explicit JwtSigner(std::vector<unsigned char> key) : key_(std::move(key)) {}

  std::string sign(const nlohmann::json& claims) const;

  // The claims of a well-formed HS256 token whose signature matches, whatever their
  // content; checking expiry is the caller's business.
  std::optional<nlohmann::json> verify(std::string_view token) const;

 private:
  std::vector<unsigned char> key_;
};

}  // namespace palvinor::sandbox
