/*
 * Decodes each JSON input line and routes it to the App. Deep-link lines are handed to the
 * deep-link handler without a reply. Navigate lines are answered at once with the guard's verdict.
 * Every other object becomes a bridge message whose reply is written back with the caller's id.
 * pending_ counts bridge calls still waiting for a reply, and inputClosed_ marks end of input;
 * once both allow it, the shell is asked to exit.
 */
#include "harness/harness_protocol.hpp"

namespace palvinor {

using Json = nlohmann::json;

HarnessProtocol::HarnessProtocol(App& app, Shell& shell, LineWriter& writer)
    : app_(app), shell_(shell), writer_(writer) {}

void HarnessProtocol::handleLine(const std::string& line) {
  // Blank or whitespace-only lines are skipped and get no answer.
  if (line.find_first_not_of(" \t\r") == std::string::npos) return;
  // The parse does not throw, so bad JSON yields a discarded value and a reply with a null id.
  auto message = Json::parse(line, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    writer_.write({{"id", nullptr}, {"err", "malformed line: not a JSON object"}});
    return;
  }
  // "deeplink" is checked before "navigate" and before any id or command. A value that is not an
  // array delivers an empty list, and entries that are not strings are dropped.
  if (auto deepLinks = message.find("deeplink"); deepLinks != message.end()) {
    std::vector<std::string> urls;
    if (deepLinks->is_array()) {
      for (const auto& url : *deepLinks) {
        if (url.is_string()) urls.push_back(url.get<std::string>());
      }
    }
    app_.deliverDeepLinks(urls);
    return;
  }
  if (auto target = message.find("navigate"); target != message.end()) {
    std::string url = target->is_string() ? target->get<std::string>() : std::string();
    writer_.write({{"navigate", url}, {"allowed", app_.onNavigation(url)}});
    return;
  }

  // A missing id is echoed as null, so a caller that omits it cannot match the reply.
  Json id = message.contains("id") ? message["id"] : Json(nullptr);
  Json bridgeMessage = {{"kind", "invoke"}};
  // "shell" replaces the whole message with kind "shell". "cmd" and "args" are still copied onto
  // whichever kind was chosen.
  if (message.contains("shell")) bridgeMessage = {{"kind", "shell"}, {"op", message["shell"]}};
  if (message.contains("cmd")) bridgeMessage["cmd"] = message["cmd"];
  if (message.contains("args")) bridgeMessage["args"] = message["args"];
  // The count goes up before dispatch because the reply can run synchronously inside
  // onBridgeMessage; counting afterwards could let it reach -1 and leave it at 0 early. The
  // callback captures `this`, so the protocol must outlive every reply.
  ++pending_;
  app_.onBridgeMessage(bridgeMessage, [this, id](const Result<Json>& result) {
    if (result.ok()) {
      writer_.write({{"id", LineWriter::ordered(id)}, {"ok", LineWriter::ordered(result.value())}});
    } else {
      writer_.write({{"id", LineWriter::ordered(id)}, {"err", result.error()}});
    }
    --pending_;
    exitWhenIdle();
  });
}

void HarnessProtocol::inputClosed() {
  inputClosed_ = true;
  exitWhenIdle();
}

void HarnessProtocol::exitWhenIdle() {
  // Exit needs both conditions, so input that closes while replies are outstanding waits for the
  // last reply, whose callback calls this again.
  if (inputClosed_ && pending_ == 0) shell_.requestExit(0);
}

}  // namespace palvinor
