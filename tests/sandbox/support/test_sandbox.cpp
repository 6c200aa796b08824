/*
 * Runs a real sandbox server on a background thread for one test and gives the test ways to talk
 * to it. The constructor builds the sandbox's settings around the test's manual clock and a
 * mutex-guarded list that captures the lines the sandbox prints. It then registers extra routes,
 * binds a loopback port and starts listening, and the destructor stops the server and joins the
 * thread. Each request uses a fresh HTTP client, and the free helpers add bearer headers and turn
 * response bodies into JSON.
 */
#include "support/test_sandbox.hpp"

#include <gtest/gtest.h>

namespace palvinor::sandbox::testing {
namespace {

// The clock and the output callback keep references into the TestSandbox that owns them, so the
// sandbox must not outlive those members.
SandboxConfig configFor(const TestSandboxSettings& settings, ManualClock& clock,
                        std::mutex& linesMutex, std::vector<std::string>& lines) {
  SandboxConfig config;
  config.fixedCode = settings.fixedCode;
  config.accessTokenLifetime = settings.accessTtl;
  config.maxCodeRequestsPerWindow = settings.maxCodeRequests;
  config.databasePath = settings.databasePath;
  config.clock = clock.clock();
  // The server thread calls this, so every push happens under the same mutex that codeLines takes.
  config.codeOutput = [&linesMutex, &lines](const std::string& line) {
    std::scoped_lock lock(linesMutex);
    lines.push_back(line);
  };
  return config;
}

}  // namespace

// sandbox_ is declared after clock_, linesMutex_ and codeLines_, so they are already built when
// configFor reads them here and are destroyed after it.
TestSandbox::TestSandbox(TestSandboxSettings settings)
    : sandbox_(configFor(settings, clock_, linesMutex_, codeLines_)) {
  // Routes are added before bind and listen, so no request can arrive while the router is still
  // changing.
  if (settings.routes) settings.routes(sandbox_.router());
  // Port 0 lets the system pick a free port; a failed bind becomes 0 and leads to the throw below.
  port_ = sandbox_.bind(0).value_or(0);
  if (port_ <= 0) throw std::runtime_error("sandbox could not bind a loopback port");
  thread_ = std::thread([this] { sandbox_.listen(); });
}

TestSandbox::~TestSandbox() {
  // Stopping comes first so listen can return on its thread and the join can finish.
  sandbox_.stop();
  thread_.join();
}

httplib::Client TestSandbox::client() const {
  httplib::Client client("127.0.0.1", port_);
  // Bounded timeouts make a stuck server fail the request instead of hanging the test.
  client.set_connection_timeout(std::chrono::seconds(5));
  client.set_read_timeout(std::chrono::seconds(10));
  return client;
}

std::vector<std::string> TestSandbox::codeLines() {
  // Returns a copy taken under the lock, so the caller can read it while the server keeps
  // printing.
  std::scoped_lock lock(linesMutex_);
  return codeLines_;
}

httplib::Result TestSandbox::postJson(const std::string& path, const nlohmann::json& body,
                                      const httplib::Headers& headers) {
  return client().Post(path, headers, body.dump(), "application/json");
}

httplib::Result TestSandbox::get(const std::string& path, const httplib::Headers& headers) {
  return client().Get(path, headers);
}

SessionTokens TestSandbox::signIn(const std::string& email) {
  // Both checks use EXPECT, so a failure is reported with the body and the method still goes on to
  // read whatever the verify answer held.
  auto login = postJson("/auth/login/email", {{"email", email}});
  EXPECT_TRUE(login && login->status == 200) << (login ? login->body : "no answer");
  auto verify = postJson("/auth/verify/email", {{"email", email}, {"otp", kTestCode}});
  EXPECT_TRUE(verify && verify->status == 200) << (verify ? verify->body : "no answer");
  const auto tokens = jsonOf(verify)["data"]["tokens"];
  return {tokens.value("accessToken", ""), tokens.value("refreshToken", "")};
}

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

nlohmann::json jsonOf(const httplib::Result& result) {
  if (!result) return nullptr;
  // Parsing without exceptions marks bad text as discarded; both that and a missing answer come
  // back as null.
  auto json = nlohmann::json::parse(result->body, nullptr, false);
  return json.is_discarded() ? nlohmann::json() : json;
}

httplib::Result sendJson(TestSandbox& sandbox, const std::string& method, const std::string& path,
                         const std::string& token, const nlohmann::json& body) {
  auto client = sandbox.client();
  const auto headers = bearer(token);
  const auto text = body.dump();
  // Any other method, including an unknown one, falls through to a GET.
  if (method == "POST") return client.Post(path, headers, text, "application/json");
  if (method == "PATCH") return client.Patch(path, headers, text, "application/json");
  if (method == "DELETE") return client.Delete(path, headers, text, "application/json");
  return client.Get(path, headers);
}

}  // namespace palvinor::sandbox::testing
