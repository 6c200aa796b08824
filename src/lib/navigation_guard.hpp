#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvinor {

// The forms of the app origin that the main window may show: its custom scheme
// (any host, port and path), and, on platforms that serve the UI over an http
// address, that address's host.
struct AppOriginForms {
  std::string scheme;
  std::optional<std::string> httpHost;
};

AppOriginForms linuxAppOriginForms();

bool isNavigationAllowed(const AppOriginForms& origin, std::string_view url);

inline constexpr const char* kBlockedNavigationLog = "[SECURITY] Blocked webview navigation to: ";

}  // namespace palvinor
