/*
 * Runs many clients against one test sandbox on separate threads. One test checks that every
 * authenticated request gets its correct answer under load. The other checks that racing refreshes
 * of one refresh token let exactly one through. Counts are kept in atomics and read only after
 * every thread is joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

// A correctness check under concurrency, not a benchmark: every request must get its answer.
TEST(Load, HundredClientsFiftyRequestsEachAllSucceed) {
  constexpr int kClients = 100;
  constexpr int kRequestsPerClient = 50;
  TestSandbox sandbox;
  const auto session = sandbox.signIn("owner@example.com");

  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    // Each thread makes its own client with keep-alive set, so its fifty requests reuse a
    // connection while all threads share one access token.
    clients.emplace_back([&] {
      auto client = sandbox.client();
      client.set_keep_alive(true);
      for (int r = 0; r < kRequestsPerClient; ++r) {
        auto answer = client.Get("/auth/me", bearer(session.accessToken));
        // A missing answer, a status other than 200 or a body without the owner's e-mail each
        // count as one failure.
        if (!answer || answer->status != 200 ||
            answer->body.find("owner@example.com") == std::string::npos) {
          ++failures;
        }
      }
    });
  }
  for (auto& thread : clients) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(Load, ConcurrentRefreshesOfOneTokenSucceedOnce) {
  constexpr int kRacers = 20;
  TestSandbox sandbox;
  const auto session = sandbox.signIn("owner@example.com");

  std::atomic<int> successes{0}, refusals{0};
  std::vector<std::thread> racers;
  for (int i = 0; i < kRacers; ++i) {
    racers.emplace_back([&] {
      auto answer = sandbox.get("/auth/refresh", bearer(session.refreshToken));
      if (answer && answer->status == 200) ++successes;
      if (answer && answer->status == 401) ++refusals;
    });
  }
  for (auto& thread : racers) thread.join();
  // Exactly one refresh may succeed, and the other nineteen must each get 401 rather than fail in
  // some other way.
  EXPECT_EQ(successes.load(), 1);
  EXPECT_EQ(refusals.load(), kRacers - 1);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
