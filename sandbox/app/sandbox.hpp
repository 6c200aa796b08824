#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "conversations/reply_pacing.hpp"
#include "core/clock.hpp"
#include "seed/seed.hpp"

namespace palvinor::sandbox {

class Router;

using LineSink = std::function<void(const std::string& line)>;

struct SandboxConfig {
  std::string databasePath = ":memory:";
  SeedMode seed = SeedMode::Demo;
  // Every sign-in code is this one (for tests); random codes otherwise.
  std::optional<std::string> fixedCode;
  std::chrono::seconds accessTokenLifetime{900};
  std::chrono::seconds refreshTokenLifetime{std::chrono::hours(24 * 30)};
  int maxCodeRequestsPerWindow = 5;
  // How chat replies stream (pauses and failure knobs).
  ReplyPacing replyPacing;
  Clock clock = systemClock();
  // Where "sent" sign-in codes and received support messages appear; the sandbox has no mail.
  LineSink codeOutput;
  // The update manifest and packages served under /desktop/ (none when unset).
  std::optional<std::string> updatesDir;
  // What the ROI report counts for each conversation the bot handled without a human.
  std::int64_t roiCentsPerConversation = 500;
  // One line per answered request; empty for silence.
  LineSink requestLog;
  // What the start did that took time (the large seed); empty for silence.
  LineSink startLog;
};

// The whole emulated service: storage, seed data, routes and the HTTP server.
class Sandbox {
 public:
  explicit Sandbox(SandboxConfig config);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Binds 127.0.0.1 only; port 0 takes any free port. Returns the bound port.
  std::optional<int> bind(int port);
  // Serves until stop(); returns false if it could not serve.
  bool listen();
  void stop();

  Router& router();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace palvinor::sandbox
