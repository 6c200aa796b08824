#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/sandbox.hpp"
#include "http/router.hpp"
#include "seed/demo_chatbots.hpp"

namespace palvinor::sandbox::testing {

inline constexpr const char* kTestCode = "246810";

// The seeded owner's first bot, the one most route tests work on.
inline const std::string kDemoChatbot = kAcmeSupportChatbotId;

// Time that only moves when a test says so.
class ManualClock {
 public:
  TimePoint now() const { return TimePoint(std::chrono::milliseconds(millis_.load())); }
  void advance(std::chrono::milliseconds by) { millis_ += by.count(); }
  Clock clock() {
    return [this] { return now(); };
  }

 private:
  std::atomic<std::int64_t> millis_{1'767'225'600'000};  // 2026-01-01T00:00:00Z
};

struct TestSandboxSettings {
  std::optional<std::string> fixedCode = kTestCode;
  std::chrono::seconds accessTtl{900};
  int maxCodeRequests = 5;
  // A SQLite file a test prepared (records the demo seed lacks); in memory by default.
  std::string databasePath = ":memory:";
  // Extra routes, registered before the server starts.
  std::function<void(Router&)> routes;
};

struct SessionTokens {
  std::string accessToken;
  std::string refreshToken;
};

// A sandbox serving on an ephemeral loopback port for the lifetime of the object.
class TestSandbox {
 public:
  explicit TestSandbox(TestSandboxSettings settings = {});
  ~TestSandbox();

  int port() const { return port_; }
  ManualClock& clock() { return clock_; }
  httplib::Client client() const;
  // Lines the sandbox printed about sent sign-in codes.
  std::vector<std::string> codeLines();

  httplib::Result postJson(const std::string& path, const nlohmann::json& body,
                           const httplib::Headers& headers = {});
  httplib::Result get(const std::string& path, const httplib::Headers& headers = {});
  // Login and verify with the fixed code; fails the test on any other outcome.
  SessionTokens signIn(const std::string& email);

 private:
  ManualClock clock_;
  std::mutex linesMutex_;
  std::vector<std::string> codeLines_;
  Sandbox sandbox_;
  int port_ = 0;
  std::thread thread_;
};

httplib::Headers bearer(const std::string& token);
// One JSON request with the caller's access token; GET sends no body.
httplib::Result sendJson(TestSandbox& sandbox, const std::string& method, const std::string& path,
                         const std::string& token,
                         const nlohmann::json& body = nlohmann::json::object());
// The body as JSON; a non-JSON body is an empty value, so assertions on it fail clearly.
nlohmann::json jsonOf(const httplib::Result& result);

}  // namespace palvinor::sandbox::testing
