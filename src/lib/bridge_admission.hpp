#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "lib/navigation_guard.hpp"

namespace palvinor {

// The script message handler is reachable from every frame and every document
// the webview shows, so the host answers only its own page. The page script,
// injected only into the top frame of the app's origin, wraps each message as
// {token, message}; the token is this process's secret and is held in that
// script's closure, out of reach of subframes and other documents.
struct AdmittedBridgeMessage {
  nlohmann::json message;
};

struct RefusedBridgeMessage {
  std::string reason;  // for the log, never for the page
};

using BridgeAdmission = std::variant<AdmittedBridgeMessage, RefusedBridgeMessage>;

// `documentUrl` is the address of the webview's top-level document when the
// message arrived.
BridgeAdmission admitBridgeMessage(const AppOriginForms& origin, std::string_view documentUrl,
                                   const nlohmann::json& envelope, std::string_view token);

// A fresh random token (64 hex digits) for one process.
std::string newBridgeToken();

inline constexpr const char* kRefusedBridgeMessageLog = "[SECURITY] Refused bridge message: ";
inline constexpr const char* kRefusedBridgeMessageError =
    "bridge: refused a message from outside the app's page";

}  // namespace palvinor
