/*
 * Calls the session commands directly in this process through SessionFixture, with an in-memory
 * vault and a FakeBackend. It checks that has_session and logout use only the vault and prefix
 * store failures with the failing step. It also checks that two refreshes started together reach
 * the backend one at a time, each using the token the previous one stored. Finally, a refresh
 * overtaken by sign-out or by a new sign-in must return kSessionChangedDuringRefresh and leave the
 * newer state in the vault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "support/session_fixture.hpp"

namespace palvinor {
namespace {

using testing::HeldAnswer;
using testing::Reply;
using testing::SeenRequest;
using testing::tokenAnswer;
using Operation = MemoryCredentialStore::Operation;

class SessionLifecycle : public testing::SessionFixture {};

TEST_F(SessionLifecycle, HasSessionAndLogoutTouchOnlyTheVault) {
  EXPECT_EQ(has_session(store_).value(), false);
  storeToken("refresh-0");
  EXPECT_EQ(has_session(store_).value(), true);
  EXPECT_TRUE(logout(services_).ok());
  EXPECT_EQ(has_session(store_).value(), false);
  EXPECT_TRUE(logout(services_).ok());
  // No request was recorded, so neither command contacted the backend.
  EXPECT_TRUE(backend_.requests().empty());

  // Injects a read failure to check the prefix on has_session's error, then a delete failure for
  // logout's.
  store_.failWith(Operation::Read, StoreError::noStorageAccess("locked"));
  EXPECT_EQ(has_session(store_).error(),
            "keychain read: Couldn't access platform secure storage: locked");
  store_.failWith(Operation::Delete, StoreError::platformFailure("busy"));
  EXPECT_EQ(logout(services_).error(), "keychain delete: Platform secure storage failure: busy");
}

TEST_F(SessionLifecycle, ConcurrentRefreshesRunOneAfterTheOther) {
  storeToken("refresh-0");
  std::mutex mutex;
  std::condition_variable changed;
  int inFlight = 0;
  int mostInFlight = 0;
  int served = 0;
  // The script counts overlapping requests, and mostInFlight records the largest overlap seen.
  backend_.answer("/auth/refresh", [&](const SeenRequest&) {
    std::unique_lock lock(mutex);
    // Each arrival raises inFlight and wakes any waiting request, so two overlapping refreshes
    // would both see it reach 2.
    mostInFlight = std::max(mostInFlight, ++inFlight);
    changed.notify_all();
    // Leaves room for a refresh that is not serialised to show up meanwhile.
    changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return inFlight > 1; });
    --inFlight;
    ++served;
    // served numbers the replies, so the first refresh gets access-1 and refresh-1 and the second
    // gets access-2 and refresh-2.
    return Reply{
        200, tokenAnswer("access-" + std::to_string(served), "refresh-" + std::to_string(served))};
  });

  std::optional<Result<std::string>> first, second;
  std::thread a([&] { first = refresh_session(services_); });
  std::thread b([&] { second = refresh_session(services_); });
  a.join();
  b.join();

  ASSERT_TRUE(first->ok() && second->ok());
  // Distinct access tokens show that each call got its own backend answer.
  EXPECT_NE(first->value(), second->value());
  EXPECT_EQ(mostInFlight, 1);
  auto seen = backend_.requests();
  ASSERT_EQ(seen.size(), 2u);
  // The second request carries refresh-1, the token the first refresh stored, so it started only
  // after the first had rotated the vault.
  EXPECT_EQ(seen[0].authorization, "Bearer refresh-0");
  EXPECT_EQ(seen[1].authorization, "Bearer refresh-1");
  // The vault ends with the second rotation's token.
  EXPECT_EQ(stored(), "refresh-2");
}

// A refresh that was under way when the user signed out, or signed in again,
// must not bring the old session back nor remove the new one.
TEST_F(SessionLifecycle, ARefreshOvertakenBySignOutOrSignInChangesNothing) {
  // Each case picks which newer command overtakes the refresh and whether the held backend answer
  // rotates or refuses.
  struct Case {
    const char* name;
    bool signInAgain;  // otherwise sign out
    Reply refreshAnswer;
    // nullopt when the vault should be empty afterwards.
    std::optional<std::string> storedAfter;
  };
  const Case cases[] = {
      {"sign-out, then rotation", false, {200, tokenAnswer("access-1", "refresh-1")}, std::nullopt},
      {"sign-out, then refusal", false, {401, ""}, std::nullopt},
      {"new sign-in, then rotation",
       true,
       {200, tokenAnswer("access-1", "refresh-1")},
       "fresh-session"},
      {"new sign-in, then refusal", true, {403, ""}, "fresh-session"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from refresh-0, and the logout at the end of the round empties the vault
    // for the next one.
    storeToken("refresh-0");
    HeldAnswer held(c.refreshAnswer);
    backend_.answer("/auth/refresh", held.script());
    backend_.answer("/auth/verify/email", Reply{200, tokenAnswer("fresh-access", "fresh-session")});

    std::optional<Result<std::string>> refreshed;
    std::thread refreshing([&] { refreshed = refresh_session(services_); });
    // The refresh is now blocked at the backend, having sent refresh-0, when the newer command
    // runs.
    held.waitUntilArrived();
    if (c.signInAgain) {
      EXPECT_EQ(verify_otp(services_, "a@b.c", "123456").value(), "fresh-access");
    } else {
      EXPECT_TRUE(logout(services_).ok());
    }
    held.release();
    refreshing.join();

    // Whether the held answer rotates or refuses, the refresh reports the session change rather
    // than its own outcome.
    ASSERT_FALSE(refreshed->ok()) << refreshed->value();
    EXPECT_EQ(refreshed->error(), kSessionChangedDuringRefresh);
    EXPECT_EQ(stored(), c.storedAfter);

    // The next refresh works with whatever the newer command left.
    backend_.answer("/auth/refresh", Reply{200, tokenAnswer("access-2", "refresh-2")});
    // After a sign-in, the next refresh sends fresh-session; after a sign-out, nothing is stored,
    // so it fails with SESSION_EXPIRED.
    auto next = refresh_session(services_);
    if (c.signInAgain) {
      EXPECT_EQ(next.value(), "access-2");
      EXPECT_EQ(backend_.requests().back().authorization, "Bearer fresh-session");
    } else {
      EXPECT_EQ(next.error(), "SESSION_EXPIRED");
    }
    ASSERT_TRUE(logout(services_).ok());
  }
}

}  // namespace
}  // namespace palvinor
