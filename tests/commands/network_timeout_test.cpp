#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "harness_process.hpp"
#include "support/fake_backend.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::FakeBackend;
using testing::harnessBinary;
using testing::HarnessProcess;
using testing::HeldAnswer;
using testing::Reply;
using testing::SilentEndpoint;
using testing::tokenAnswer;

// The harness with the shortest network patience, so a stalled backend is
// given up after about a second rather than half a minute.
std::vector<std::string> impatientHarness(const std::string& apiBase) {
  return {harnessBinary(), "--api-base",           apiBase, "--http-connect-timeout-ms",
          "2000",          "--http-stall-seconds", "1"};
}

bool isNetworkError(const json& reply) {
  return reply.contains("err") && reply["err"].get<std::string>().starts_with("network: ");
}

std::set<int> ids(int from, int to) {
  std::set<int> all;
  for (int id = from; id <= to; ++id) all.insert(id);
  return all;
}

TEST(HostRequests, ASilentBackendFailsEveryWorkerCommandWhileTheMainThreadStillAnswers) {
  SilentEndpoint silent;
  HarnessProcess harness(impatientHarness(silent.baseUrl()));

  // More sign-ins than the pool has workers: every worker is stuck on the
  // silent backend at once, and one more waits in the queue.
  const std::set<int> signIns = ids(1, 5);
  for (int id : signIns) {
    harness.send({{"id", id}, {"cmd", "verify_otp"}, {"args", {{"email", "a@b.c"}, {"otp", "1"}}}});
  }
  // Main-thread commands answer meanwhile.
  EXPECT_EQ(harness.invoke(10, "google_login_available"), json({{"id", 10}, {"ok", true}}));
  EXPECT_TRUE(harness.invoke(11, "start_billing_return_listener")["ok"].is_number_integer());

  std::set<int> failed;
  while (failed.size() < signIns.size()) {
    auto reply = harness.nextMatching(
        [&](const json& line) { return line.contains("id") && signIns.contains(line["id"]); },
        std::chrono::seconds(30));
    ASSERT_TRUE(reply.has_value()) << "a sign-in still waits on the silent backend";
    EXPECT_TRUE(isNetworkError(*reply)) << reply->dump();
    ASSERT_TRUE(failed.insert((*reply)["id"].get<int>()).second) << "answered twice";
  }
  EXPECT_GE(silent.accepted(), 5);
  // The workers are free again.
  EXPECT_EQ(harness.invoke(12, "has_session"), json({{"id", 12}, {"ok", false}}));
}

TEST(HostRequests, AStalledRefreshGivesUpTheRefreshLockAndKeepsTheToken) {
  FakeBackend backend;
  backend.answer("/auth/verify/email", Reply{200, tokenAnswer("access-A", "refresh-A")});
  // Takes the request and never answers until the test ends.
  HeldAnswer never(Reply{200, tokenAnswer("access-B", "refresh-B")});
  backend.answer("/auth/refresh", never.script());
  HarnessProcess harness(impatientHarness(backend.baseUrl()));
  ASSERT_EQ(harness.invoke(1, "verify_otp", {{"email", "a@b.c"}, {"otp", "1"}})["ok"], "access-A");

  // Whichever refresh takes the lock first stalls and gives it up; the other
  // then stalls in its turn. The pool may start either first, so the replies
  // are taken in whatever order they come.
  harness.send({{"id", 2}, {"cmd", "refresh_session"}, {"args", json::object()}});
  harness.send({{"id", 3}, {"cmd", "refresh_session"}, {"args", json::object()}});
  EXPECT_EQ(harness.invoke(4, "has_session"), json({{"id", 4}, {"ok", true}}));
  std::set<int> answered;
  while (answered.size() < 2) {
    auto reply = harness.nextMatching(
        [](const json& line) {
          const int id = line.value("id", -1);
          return id == 2 || id == 3;
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(reply.has_value()) << answered.size() << " of the two refreshes answered";
    EXPECT_TRUE(isNetworkError(*reply)) << reply->dump();
    ASSERT_TRUE(answered.insert((*reply)["id"].get<int>()).second) << "answered twice";
  }
  // A failed transport is no verdict on the session: the token stays.
  EXPECT_EQ(harness.invoke(5, "has_session"), json({{"id", 5}, {"ok", true}}));
  never.release();
}

}  // namespace
}  // namespace palvinor
