/*
 * Builds the browser address for the sign-in consent step. authorizationUrl accepts only an
 * absolute http(s) endpoint without a query or fragment, then appends the fixed key list, with
 * each value passed through formEncode.
 */
#include "commands/auth/google_authorization.hpp"

#include <cctype>
#include <utility>
#include <vector>

#include "lib/url.hpp"

namespace palvinor {

std::string formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // Each byte is encoded on its own, so a two-byte UTF-8 letter such as é becomes %C3%A9.
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high nibble comes first, then the low one: a slash, 0x2F, gives %2F.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

Result<std::string> authorizationUrl(const AuthorizationRequest& request) {
  auto endpoint = parseUrl(request.endpoint);
  if (!endpoint || (endpoint->scheme != "http" && endpoint->scheme != "https") ||
      !endpoint->hasAuthority || endpoint->host.empty()) {
    return Result<std::string>::failure("not an http(s) address: " + request.endpoint);
  }
  if (endpoint->query || endpoint->fragment) {
    return Result<std::string>::failure("the endpoint already has a query: " + request.endpoint);
  }
  const std::vector<std::pair<const char*, std::string>> keys = {
      {"client_id", request.clientId},
      {"redirect_uri", request.redirectUri},
      {"response_type", "code"},
      {"scope", "openid email profile"},
      {"code_challenge", request.codeChallenge},
      {"code_challenge_method", "S256"},
      {"state", request.state},
      {"prompt", "select_account"},
  };
  std::string url = request.endpoint;
  // The first key takes '?' and every later key takes '&'; an endpoint that already had a query
  // was refused above, so a second '?' cannot appear.
  char separator = '?';
  for (const auto& [key, value] : keys) {
    url += separator;
    url += key;
    url += '=';
    url += formEncode(value);
    separator = '&';
  }
  return Result<std::string>::success(std::move(url));
}

}  // namespace palvinor
