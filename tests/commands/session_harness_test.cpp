/*
 * Drives the session commands through a separate harness process that takes JSON objects with an
 * id, a command and its arguments, and writes JSON replies. It runs against a FakeBackend on
 * loopback, with credentials kept in memory. The first test walks a full sign-in, rotation and
 * sign-out cycle and checks that no reply carries a refresh token. The second parks a refresh at
 * the backend with HeldAnswer and shows that has_session and logout still answer meanwhile, after
 * which the late refresh is reported as a session change and leaves no session behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "commands/auth/session_commands.hpp"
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
using testing::tokenAnswer;

TEST(SessionCommands, SignInRefreshAndSignOutThroughTheCommandTable) {
  FakeBackend backend;
  backend.answer("/auth/verify/email", Reply{200, tokenAnswer("access-A", "refresh-secret-A")});
  backend.answer("/auth/refresh", Reply{200, tokenAnswer("access-B", "refresh-secret-B")});
  HarnessProcess harness(
      {harnessBinary(), "--api-base", backend.baseUrl(), "--credentials", "memory"});

  std::vector<json> replies;
  // Keeps every reply so the loop at the end can scan all of them for leaked refresh tokens.
  auto call = [&](int id, const std::string& command, const json& args = json::object()) {
    replies.push_back(harness.invoke(id, command, args));
    return replies.back();
  };
  EXPECT_EQ(call(1, "has_session"), json({{"id", 1}, {"ok", false}}));
  EXPECT_EQ(call(2, "verify_otp", {{"email", "ann@example.com"}, {"otp", "123456"}}),
            json({{"id", 2}, {"ok", "access-A"}}));
  EXPECT_EQ(call(3, "has_session"), json({{"id", 3}, {"ok", true}}));
  // Only verify_otp has reached the backend so far, so has_session answered from the vault alone.
  EXPECT_EQ(backend.requests().size(), 1u);
  EXPECT_EQ(call(4, "refresh_session"), json({{"id", 4}, {"ok", "access-B"}}));
  // The refresh presents the refresh token from sign-in as a bearer credential, which shows
  // verify_otp stored it.
  EXPECT_EQ(backend.requests().back().authorization, "Bearer refresh-secret-A");
  EXPECT_EQ(call(5, "logout"), json({{"id", 5}, {"ok", nullptr}}));
  // A second logout with nothing stored still succeeds.
  EXPECT_EQ(call(6, "logout"), json({{"id", 6}, {"ok", nullptr}}));
  EXPECT_EQ(call(7, "has_session"), json({{"id", 7}, {"ok", false}}));
  // With the vault emptied by logout, a refresh fails with SESSION_EXPIRED.
  EXPECT_EQ(call(8, "refresh_session"), json({{"id", 8}, {"err", "SESSION_EXPIRED"}}));
  // A missing otp is rejected by argument checking, and the error names both the command and the
  // field.
  EXPECT_EQ(
      call(9, "verify_otp", {{"email", "ann@example.com"}}),
      json({{"id", 9}, {"err", "invalid args for command verify_otp: otp must be a string"}}));
  // Closing input ends the harness, and a zero exit code shows it shut down normally after the
  // last command.
  harness.closeInput();
  EXPECT_EQ(harness.wait(), 0);

  // Refresh tokens stay between the backend and the vault.
  for (const auto& line : replies) {
    EXPECT_EQ(line.dump().find("refresh-secret"), std::string::npos) << line.dump();
  }
  // Any line the harness set aside in skipped fails the test, as does any text on stderr.
  for (const auto& line : harness.skipped) ADD_FAILURE() << "unexpected output: " << line.dump();
  EXPECT_EQ(harness.stderrText(), "");
}

TEST(SessionCommands, AWaitingRefreshHoldsUpNeitherHasSessionNorLogout) {
  FakeBackend backend;
  backend.answer("/auth/verify/email", Reply{200, tokenAnswer("access-A", "refresh-A")});
  HeldAnswer held(Reply{200, tokenAnswer("access-B", "refresh-B")});
  backend.answer("/auth/refresh", held.script());
  HarnessProcess harness(
      {harnessBinary(), "--api-base", backend.baseUrl(), "--credentials", "memory"});

  ASSERT_EQ(harness.invoke(1, "verify_otp", {{"email", "a@b.c"}, {"otp", "1"}})["ok"], "access-A");
  // send, not invoke, so the test goes on without waiting for reply 2 while the refresh is held at
  // the backend.
  harness.send({{"id", 2}, {"cmd", "refresh_session"}, {"args", json::object()}});
  // Past this point the refresh request has reached the backend and is blocked there.
  held.waitUntilArrived();
  // has_session and logout are answered while the refresh is still pending, so neither waits on
  // it.
  EXPECT_EQ(harness.invoke(3, "has_session"), json({{"id", 3}, {"ok", true}}));
  EXPECT_EQ(harness.invoke(4, "logout"), json({{"id", 4}, {"ok", nullptr}}));
  EXPECT_EQ(harness.invoke(5, "has_session"), json({{"id", 5}, {"ok", false}}));
  // Only now does the backend answer the refresh, with rotated tokens.
  held.release();
  // The refresh reply comes after the others, so it is picked out by its id.
  auto refreshed = harness.nextMatching([](const json& line) { return line["id"] == 2; });
  ASSERT_TRUE(refreshed.has_value());
  EXPECT_EQ(*refreshed, json({{"id", 2}, {"err", kSessionChangedDuringRefresh}}));
  // The rotated token from the late answer was not stored, so the sign-out still holds.
  EXPECT_EQ(harness.invoke(6, "has_session"), json({{"id", 6}, {"ok", false}}));
}

}  // namespace
}  // namespace palvinor
