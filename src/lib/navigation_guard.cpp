#include "lib/navigation_guard.hpp"

#include "lib/app_identity.hpp"
#include "lib/url.hpp"

namespace palvinor {
namespace {

// The authority exactly as written. The custom scheme is not a special scheme
// to the browser's URL parser, which keeps its host's case and user info; the
// origin is the app's only when the authority is the bare host.
std::string_view writtenAuthority(std::string_view text) {
  auto start = text.find("://");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start + 3);
  return text.substr(0, text.find_first_of("/?#"));
}

}  // namespace

AppOriginForms linuxAppOriginForms() { return {kAppScheme, std::nullopt, kAppHost}; }

bool isNavigationAllowed(const AppOriginForms& origin, std::string_view text) {
  auto url = parseUrl(text);
  if (!url) return false;
  if (url->scheme == origin.scheme) {
    return url->hasAuthority && writtenAuthority(text) == origin.schemeHost;
  }
  if ((url->scheme == "http" || url->scheme == "https") && origin.httpHost && url->hasAuthority) {
    return url->host == *origin.httpHost;
  }
  return false;
}

}  // namespace palvinor
