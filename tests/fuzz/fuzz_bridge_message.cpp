/*
 * Parses arbitrary text as a bridge message and checks each outcome. A malformed result must carry
 * the parser's error prefix. An accepted one is compared with the same text parsed directly as
 * JSON, then rebuilt, dumped and parsed again.
 */
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "fuzz_check.hpp"
#include "lib/bridge_message.hpp"

namespace {

using palvinor::InvokeMessage;
using palvinor::MalformedMessage;
using palvinor::ShellServiceMessage;

}  // namespace

// A message the page posts is a command or a shell operation with a non-empty
// name taken from it and object arguments, or refused with the parser's own
// error; rewriting the parsed message gives the same message back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto message = palvinor::parseBridgeMessageText(text);
  if (const auto* malformed = std::get_if<MalformedMessage>(&message)) {
    FUZZ_CHECK(malformed->error.starts_with("malformed bridge message: "));
    return 0;
  }
  // The direct JSON parse runs only after the bridge parser accepted the text, so it is expected
  // to succeed; a throw here ends the run.
  const auto posted = nlohmann::json::parse(text);
  // An absent args member becomes JSON null, which the checks below pair with an empty parsed args
  // object.
  const auto postedArgs = posted.contains("args") ? posted["args"] : nlohmann::json();
  if (const auto* invoke = std::get_if<InvokeMessage>(&message)) {
    FUZZ_CHECK(posted["kind"] == "invoke" && posted["cmd"] == invoke->command);
    FUZZ_CHECK(!invoke->command.empty() && invoke->args.is_object());
    // Posted args must match exactly, so the parser may not add, drop or coerce members; with none
    // posted it must supply an empty object.
    FUZZ_CHECK(postedArgs.is_null() ? invoke->args.empty() : postedArgs == invoke->args);
    const nlohmann::json rewritten = {
        {"kind", "invoke"}, {"cmd", invoke->command}, {"args", invoke->args}};
    const auto again = palvinor::parseBridgeMessageText(rewritten.dump());
    const auto* same = std::get_if<InvokeMessage>(&again);
    FUZZ_CHECK(same && same->command == invoke->command && same->args == invoke->args);
    return 0;
  }
  // Neither malformed nor invoke, so the variant is expected to hold a shell message; std::get
  // throws otherwise, which ends the run.
  const auto& shell = std::get<ShellServiceMessage>(message);
  FUZZ_CHECK(posted["kind"] == "shell" && posted["op"] == shell.operation);
  FUZZ_CHECK(!shell.operation.empty() && shell.args.is_object());
  FUZZ_CHECK(postedArgs.is_null() ? shell.args.empty() : postedArgs == shell.args);
  const nlohmann::json rewritten = {
      {"kind", "shell"}, {"op", shell.operation}, {"args", shell.args}};
  const auto again = palvinor::parseBridgeMessageText(rewritten.dump());
  const auto* same = std::get_if<ShellServiceMessage>(&again);
  FUZZ_CHECK(same && same->operation == shell.operation && same->args == shell.args);
  return 0;
}
