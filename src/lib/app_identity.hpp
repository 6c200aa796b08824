#pragma once

namespace palvinor {

// Fixed identity of the program. The identifier names the webview data folder,
// the GApplication id and the credential-store service of the stored session.
// The version is not here: it is build::kVersion (build_config.hpp), from CMake's
// project() VERSION, so that this header stays free of the build configuration.
inline constexpr const char* kProductName = "Palvinor";
inline constexpr const char* kAppIdentifier = "com.palvinor.desktop";
inline constexpr const char* kAppDescription = "Palvinor desktop application";

inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kTrayId = "main-tray";

// The app origin on Linux: the custom scheme and its one host.
inline constexpr const char* kAppScheme = "app";
inline constexpr const char* kAppHost = "localhost";
inline constexpr const char* kAppEntryUrl = "app://localhost/index.html";

inline constexpr const char* kStartupFailure = "error while running Palvinor desktop application";
inline constexpr const char* kMissingIcon = "bundle icon";

// Sent to the page after the machine woke from sleep, so it looks at the
// backend again at once instead of waiting on connections that died.
inline constexpr const char* kResumedEvent = "power:resumed";

}  // namespace palvinor
