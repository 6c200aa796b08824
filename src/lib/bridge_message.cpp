/*
 * Sorts a bridge message into one of three shapes: a command invocation, a shell service request,
 * or a malformed message that carries its reason. Text is parsed without exceptions, then checked
 * to be an object with a string kind. "invoke" needs a non-empty cmd and "shell" a non-empty op,
 * and both read args by the same rule. Each refusal reports the first check that failed, so a bad
 * name is reported before bad args.
 */
#include "lib/bridge_message.hpp"

namespace palvinor {
namespace {

// Absent or null arguments mean "no arguments"; anything but an object is refused.
bool readArgs(const nlohmann::json& message, nlohmann::json& args, std::string& error) {
  auto found = message.find("args");
  if (found == message.end() || found->is_null()) {
    args = nlohmann::json::object();
    return true;
  }
  if (!found->is_object()) {
    error = "malformed bridge message: args must be an object";
    return false;
  }
  args = *found;
  return true;
}

// Writes `name` only on success; on failure the error names the key, for example "malformed bridge
// message: cmd must be a non-empty string".
bool readName(const nlohmann::json& message, const char* key, std::string& name,
              std::string& error) {
  auto found = message.find(key);
  if (found == message.end() || !found->is_string() ||
      found->get_ref<const std::string&>().empty()) {
    error = std::string("malformed bridge message: ") + key + " must be a non-empty string";
    return false;
  }
  name = found->get<std::string>();
  return true;
}

}  // namespace

BridgeMessage parseBridgeMessageText(std::string_view jsonText) {
  // With exceptions off, invalid text gives a discarded value instead of throwing.
  auto message = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) return MalformedMessage{"malformed bridge message: not JSON"};
  return parseBridgeMessage(message);
}

BridgeMessage parseBridgeMessage(const nlohmann::json& message) {
  if (!message.is_object()) return MalformedMessage{"malformed bridge message: not an object"};
  auto kind = message.find("kind");
  if (kind == message.end() || !kind->is_string()) {
    return MalformedMessage{"malformed bridge message: kind must be a string"};
  }
  std::string error;
  nlohmann::json args;
  // Comparing with a literal is sound only because `kind` was checked to be a string just above;
  // any other string falls through to "unknown kind".
  if (*kind == "invoke") {
    std::string command;
    if (!readName(message, "cmd", command, error) || !readArgs(message, args, error)) {
      return MalformedMessage{error};
    }
    return InvokeMessage{std::move(command), std::move(args)};
  }
  if (*kind == "shell") {
    std::string operation;
    if (!readName(message, "op", operation, error) || !readArgs(message, args, error)) {
      return MalformedMessage{error};
    }
    return ShellServiceMessage{std::move(operation), std::move(args)};
  }
  return MalformedMessage{"malformed bridge message: unknown kind"};
}

}  // namespace palvinor
