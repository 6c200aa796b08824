#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

// One allowlist entry as the owner typed it ("shop.example.com", "Example.com:8443",
// "https://example.com/"), reduced to what an origin is compared with. Nothing for
// entries that name no host (blanks, paths only, odd characters).
struct AllowedDomain {
  std::string scheme;  // empty: either http or https
  std::string host;    // lower case
  std::string port;    // empty: any port
};
std::optional<AllowedDomain> parseAllowedDomain(std::string_view entry);

// Whether a browser's `Origin` ("scheme://host[:port]") is one of the entries. A missing,
// opaque ("null") or malformed origin never is.
bool originAllowed(std::string_view origin, const std::vector<std::string>& domains);

// The `frame-ancestors` sources for a page that only the entries (and the service itself)
// may frame: the parsed entries only, so a typed ";" cannot add a directive.
std::string frameAncestors(const std::vector<std::string>& domains);

}  // namespace palvinor::sandbox
