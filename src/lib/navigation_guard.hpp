#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvinor {

// The forms of the app origin that the main window may show: its custom scheme
// on its one host (no port), and, on platforms that serve the UI over an http
// address, that address's host. Any other host of the custom scheme is a
// different origin, however it is served, and is refused.
struct AppOriginForms {
  std::string scheme;
  std::optional<std::string> httpHost;
  std::string schemeHost = "localhost";
};

AppOriginForms linuxAppOriginForms();

bool isNavigationAllowed(const AppOriginForms& origin, std::string_view url);

inline constexpr const char* kBlockedNavigationLog = "[SECURITY] Blocked webview navigation to: ";

}  // namespace palvinor
