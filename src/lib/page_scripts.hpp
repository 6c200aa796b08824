#pragma once

namespace palvinor {

// The script the host injects at document start into the app's pages. It
// defines the bridge object `window.__PALVINOR__` ({post, on}), applies the
// stored theme before the first paint, hands links that the system should
// open to the default browser, and routes alert and confirm to native
// message boxes (confirm answers with a promise).
// `handlerName` is the script message handler the host registers.
const char* pageScript();

inline constexpr const char* kBridgeHandlerName = "palvinor";

}  // namespace palvinor
