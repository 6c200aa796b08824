#include "auth/jwt.hpp"

#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"

namespace palvinor::sandbox {
namespace {

std::string signature(const std::vector<unsigned char>& key, std::string_view signingInput) {
  const auto mac = hmacSha256(key, signingInput);
  return base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

std::optional<nlohmann::json> decodeObject(std::string_view part) {
  auto text = base64UrlDecode(part);
  if (!text) return std::nullopt;
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

}  // namespace

std::string JwtSigner::sign(const nlohmann::json& claims) const {
  static const std::string header = base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
  const std::string signingInput = header + "." + base64UrlEncode(claims.dump());
  return signingInput + "." + signature(key_, signingInput);
}

std::optional<nlohmann::json> JwtSigner::verify(std::string_view token) const {
  const auto firstDot = token.find('.');
  if (firstDot == std::string_view::npos) return std::nullopt;
  const auto secondDot = token.find('.', firstDot + 1);
  if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != token.npos) {
    return std::nullopt;
  }
  const auto signingInput = token.substr(0, secondDot);
  if (!constantTimeEquals(token.substr(secondDot + 1), signature(key_, signingInput))) {
    return std::nullopt;
  }
  // The algorithm is fixed here, never taken from the token ("alg":"none" and friends).
  auto header = decodeObject(token.substr(0, firstDot));
  if (!header || header->value("alg", "") != "HS256") return std::nullopt;
  return decodeObject(token.substr(firstDot + 1, secondDot - firstDot - 1));
}

}  // namespace palvinor::sandbox
