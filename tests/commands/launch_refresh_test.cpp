/*
 * Tests the refresh begun at launch together with the session commands that use it. A `LaunchRig`
 * wires the session commands to a `LaunchRefresh` the way the app does, against a fake backend
 * whose nth refresh answers "access-n"/"refresh-n", and `kInline` runs each task at once so a
 * command answers before `invoke` returns. The first `refresh_session` command takes the launch
 * outcome without a request of its own, but only if no sign-out or sign-in came in between. A
 * command asked while the launch request is still out waits for that request, and without `start`
 * the command is an ordinary refresh.
 */
#include "commands/auth/launch_refresh.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "commands/auth/register_session_commands.hpp"
#include "commands/auth/token_vault.hpp"
#include "credentials/memory_credential_store.hpp"
#include "lib/http_client.hpp"
#include "shell/headless/headless_shell.hpp"
#include "support/fake_backend.hpp"

namespace palvinor {
namespace {

using testing::HeldAnswer;
using testing::Reply;
using testing::SeenRequest;
using testing::tokenAnswer;

// Runs every task where it is handed over, so a command answers before
// `invoke` returns.
const CommandExecutor kInline{[](std::function<void()> task) { task(); },
                              [](std::function<void()> task) { task(); }};

// The session commands with a refresh begun at launch, as the app wires them,
// against a backend that gives each refresh a numbered pair.
struct LaunchRig {
  // Passing `&launch` makes `refresh_session` consult the launch refresh. Each request reaching
  // the handler bumps `refreshes` first, so the second request is answered "access-2"/"refresh-2".
  LaunchRig() {
    registerSessionCommands(table, services, shell, {}, &launch);
    backend.answer("/auth/refresh", [this](const SeenRequest&) {
      ++refreshes;
      const auto n = std::to_string(refreshes);
      return Reply{200, tokenAnswer("access-" + n, "refresh-" + n)};
    });
  }

  // "ok:<token>" or "err:<error>".
  std::string refreshCommand() {
    // Stays "unanswered" only if the reply never runs; with `kInline` it runs inside `invoke`, so
    // it has been replaced by the time this returns.
    std::string shown = "unanswered";
    table.invoke(
        "refresh_session", nlohmann::json::object(), kInline, [&](const CommandResult& result) {
          shown = result.ok() ? "ok:" + result.value().get<std::string>() : "err:" + result.error();
        });
    return shown;
  }

  // `.value()` takes the read as successful; an empty optional means nothing is stored.
  std::optional<std::string> stored() { return read_refresh_token(store).value(); }

  // Members initialise in declaration order, and the order is needed: `backend` before `auth`
  // reads its URL, `store` and `generation` before `services`, `services` before `launch`, and
  // `writer` before `shell`.
  HttpGlobalInit httpInit;
  testing::FakeBackend backend;
  HttpClient http;
  AuthState auth{http, backend.baseUrl()};
  MemoryCredentialStore store;
  SessionGeneration generation;
  SessionServices services{auth, store, generation};
  std::ostringstream output;
  LineWriter writer{output};
  HeadlessShell shell{writer, {}};
  LaunchRefresh launch{services};
  CommandTable table;
  int refreshes = 0;
};

// The counts include the launch's own request. Handed over: the launch spends refresh-0 (1
// request), the first command takes access-1 for free, and the second sends refresh-1 for
// access-2, giving 2. A new sign-in stores otp-1, so the launch access-1 is dropped and the
// commands fetch access-2 and access-3, giving 3.
TEST(LaunchRefresh, TheFirstRefreshTakesTheLaunchOutcomeOnceAndOnlyWhileItsSessionHolds) {
  struct Case {
    const char* name;
    bool stored;
    // Between the launch and the UI's first refresh.
    std::function<void(LaunchRig&)> meanwhile;
    const char* first;
    const char* second;
    int backendRefreshes;
  };
  const Case cases[] = {
      {"handed over, then refreshes go to the backend", true, nullptr, "ok:access-1", "ok:access-2",
       2},
      {"nothing stored", false, nullptr, "err:SESSION_EXPIRED", "err:SESSION_EXPIRED", 0},
      {"a sign-out voids it", true, [](LaunchRig& t) { ASSERT_TRUE(logout(t.services).ok()); },
       "err:SESSION_EXPIRED", "err:SESSION_EXPIRED", 1},
      {"a new sign-in voids it", true,
       [](LaunchRig& t) {
         t.backend.answer("/auth/verify/email", Reply{200, tokenAnswer("otp-access", "otp-1")});
         ASSERT_TRUE(verify_otp(t.services, "a@b.c", "123456").ok());
       },
       "ok:access-2", "ok:access-3", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A rig per case: the launch refresh runs once per process.
    LaunchRig t;
    if (c.stored) {
      ASSERT_TRUE(store_refresh_token(t.store, "refresh-0").ok());
    }
    // With `kInline` the launch refresh finishes here, before `meanwhile` runs, so the sign-out
    // and sign-in cases void an outcome that is already complete.
    t.launch.start(kInline.runOnWorker);
    if (c.meanwhile) c.meanwhile(t);
    EXPECT_EQ(t.refreshCommand(), c.first);
    EXPECT_EQ(t.refreshCommand(), c.second);
    EXPECT_EQ(t.refreshes, c.backendRefreshes);
  }
}

// The launch request is held at the backend until `release`, so the UI's command arrives while it
// is still out.
TEST(LaunchRefresh, ARefreshAskedWhileTheLaunchOneRunsWaitsForItInsteadOfSendingAnother) {
  LaunchRig t;
  ASSERT_TRUE(store_refresh_token(t.store, "refresh-0").ok());
  HeldAnswer held(Reply{200, tokenAnswer("access-1", "refresh-1")});
  t.backend.answer("/auth/refresh", held.script());
  std::thread launchWorker;
  // The task gets its own thread so `start` returns while the request hangs; that thread is joined
  // below.
  t.launch.start([&](std::function<void()> task) { launchWorker = std::thread(std::move(task)); });
  // Only after this is the launch request known to be in flight.
  held.waitUntilArrived();

  std::string answer;
  // Whether this thread asks before or after `release`, it must get the launch outcome, so the
  // single-request check holds in either order.
  std::thread uiAsks([&] { answer = t.refreshCommand(); });
  held.release();
  uiAsks.join();
  launchWorker.join();
  EXPECT_EQ(answer, "ok:access-1");
  EXPECT_EQ(t.backend.requests().size(), 1u);
  EXPECT_EQ(t.stored(), "refresh-1");
}

// Without `start`, the command sends refresh-0 itself and rotates to refresh-1.
TEST(LaunchRefresh, NeverStartedMeansAnOrdinaryRefresh) {
  LaunchRig t;
  ASSERT_TRUE(store_refresh_token(t.store, "refresh-0").ok());
  EXPECT_EQ(t.refreshCommand(), "ok:access-1");
  EXPECT_EQ(t.stored(), "refresh-1");
}

}  // namespace
}  // namespace palvinor
