/*
 * Decides whether the main window may navigate to a URL by comparing the URL with the app origin's
 * forms.
 */
#include "lib/navigation_guard.hpp"

#include "lib/app_identity.hpp"
#include "lib/url.hpp"

namespace palvinor {
AppOriginForms linuxAppOriginForms() { return {kAppScheme, std::nullopt, kAppHost}; }

bool isNavigationAllowed(const AppOriginForms& origin, std::string_view text) {
  auto url = parseUrl(text);
  if (!url) return false;
  if (url->scheme == origin.scheme) {
    // For the custom scheme, the authority is compared as written in the text, so a port or any
    // other host is refused.
    return url->hasAuthority && writtenAuthority(text) == origin.schemeHost;
  }
  if ((url->scheme == "http" || url->scheme == "https") && origin.httpHost && url->hasAuthority) {
    return url->host == *origin.httpHost;
  }
  return false;
}

}  // namespace palvinor
