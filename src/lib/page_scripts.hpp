#pragma once

#include <string>
#include <string_view>

namespace palvinor {

// The script the host injects at document start into the app's pages. It
// defines the bridge object `window.__PALVINOR__` ({post, on}), applies the
// stored theme before the first paint, hands links that the system should
// open to the default browser, and routes alert and confirm to native
// message boxes (confirm answers with a promise).
// Every message goes to the script message handler `kBridgeHandlerName` as
// {token, message} with `bridgeToken` (see bridge_admission.hpp). The host
// injects it only into the top frame of the app's own origin.
std::string pageScript(std::string_view bridgeToken);

inline constexpr const char* kBridgeHandlerName = "palvinor";

}  // namespace palvinor
