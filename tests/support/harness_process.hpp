#pragma once

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace palvinor::testing {

// Drives `palvinor-commands` (or any line-based child) over pipes: write a JSON
// line, read JSON lines back with a deadline. The child is killed when this
// object goes away.
class HarnessProcess {
 public:
  explicit HarnessProcess(std::vector<std::string> args, std::vector<std::string> extraEnv = {});
  ~HarnessProcess();
  HarnessProcess(const HarnessProcess&) = delete;
  HarnessProcess& operator=(const HarnessProcess&) = delete;

  void send(const nlohmann::json& line);
  void sendRaw(const std::string& text);
  void closeInput();

  // The next stdout line as JSON, or nullopt when the deadline passes or the
  // output ends.
  std::optional<nlohmann::json> next(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Reads lines until one satisfies `match`; lines passed over are kept in `skipped`.
  std::optional<nlohmann::json> nextMatching(
      const std::function<bool(const nlohmann::json&)>& match,
      std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Sends an invocation and waits for the reply with that id.
  nlohmann::json invoke(int id, const std::string& command,
                        const nlohmann::json& args = nlohmann::json::object(),
                        std::chrono::milliseconds deadline = std::chrono::seconds(20));

  // Waits for the child to end; nullopt on timeout.
  std::optional<int> wait(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  std::string stderrText();

  std::vector<nlohmann::json> skipped;

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  int stderr_ = -1;
  std::string buffer_;
  std::string stderrBuffer_;
  std::optional<int> exitCode_;
};

// The build folder's harness binary.
std::string harnessBinary();

}  // namespace palvinor::testing
