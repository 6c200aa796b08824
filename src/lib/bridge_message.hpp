#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace palvinor {

// What the page sends through the bridge: a native command, or a request for
// one of the shell's own services (window, opener, notifications, …).
struct InvokeMessage {
  std::string command;
  nlohmann::json args;  // always an object
};

struct ShellServiceMessage {
  std::string operation;
  nlohmann::json args;  // always an object
};

struct MalformedMessage {
  std::string error;
};

using BridgeMessage = std::variant<InvokeMessage, ShellServiceMessage, MalformedMessage>;

BridgeMessage parseBridgeMessageText(std::string_view jsonText);
BridgeMessage parseBridgeMessage(const nlohmann::json& message);

}  // namespace palvinor
