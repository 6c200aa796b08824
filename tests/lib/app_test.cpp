/*
 * Tests App against FakeShell, which records each shell call it receives as a string in order, and
 * a CommandTable that the tests fill. The fixture builds App from the origin forms, the page
 * address and the link name, then drives its handlers: setup, resume from sleep, close and tray
 * items, command lines from later launches, and bridge messages. Expectations compare the recorded
 * calls and the fake's window, tray and exit code. Bridge replies arrive through a callback, which
 * the helper turns into a return value.
 */
#include "lib/app.hpp"

#include <gtest/gtest.h>

#include "fake_shell.hpp"

namespace palvinor {
namespace {

using testing::FakeShell;
using Calls = std::vector<std::string>;

struct AppFixture : ::testing::Test {
  FakeShell shell;
  CommandTable commands;
  App app{shell, commands, {linuxAppOriginForms(), "app://localhost/index.html", "palvinor"}};

  // onBridgeMessage replies through a callback. The helper expects the reply to come before the
  // call returns.
  Result<nlohmann::json> bridge(const nlohmann::json& message) {
    std::optional<Result<nlohmann::json>> answer;
    app.onBridgeMessage(message, [&](const Result<nlohmann::json>& r) { answer = r; });
    EXPECT_TRUE(answer.has_value());
    return *answer;
  }
};

// The window is created before the tray. With its default icon, the fake lets setup succeed.
TEST_F(AppFixture, SetupCreatesTheMainWindowThenTheTray) {
  ASSERT_TRUE(app.onSetup().ok());
  EXPECT_EQ(shell.calls, (Calls{"create-window", "create-tray"}));
  EXPECT_EQ(shell.window.label, "main");
  EXPECT_EQ(shell.window.title, "Palvinor");
  EXPECT_EQ(shell.window.url, "app://localhost/index.html");
  EXPECT_EQ(std::make_pair(shell.window.width, shell.window.height), std::make_pair(1200, 800));
  EXPECT_EQ(std::make_pair(shell.window.minWidth, shell.window.minHeight),
            std::make_pair(900, 600));
  EXPECT_TRUE(shell.window.resizable);
  EXPECT_FALSE(shell.window.decorated);
  EXPECT_TRUE(shell.window.centered);
  EXPECT_EQ(shell.tray.id, "main-tray");
  EXPECT_EQ(shell.tray.tooltip, "Palvinor");
  ASSERT_EQ(shell.tray.items.size(), 2u);
  EXPECT_EQ(shell.tray.items[0].id, "open");
  EXPECT_EQ(shell.tray.items[0].text, "Open Palvinor");
  EXPECT_EQ(shell.tray.items[1].id, "quit");
  EXPECT_EQ(shell.tray.items[1].text, "Quit Palvinor");
}

// Resuming from sleep only emits a power:resumed event with a null payload.
TEST_F(AppFixture, WakingFromSleepTellsThePage) {
  app.onResumedFromSleep();
  EXPECT_EQ(shell.calls, (Calls{"emit power:resumed null"}));
}

// With the fake reporting no icon, setup fails with "bundle icon".
TEST_F(AppFixture, SetupStopsWithoutADefaultIcon) {
  shell.icon = false;
  auto setup = app.onSetup();
  ASSERT_FALSE(setup.ok());
  EXPECT_EQ(setup.error(), "bundle icon");
}

// Closing hides the window instead of quitting. "open" shows, unminimizes and focuses it. An
// unknown item does nothing. The exit code stays empty until "quit" sets it to 0.
TEST_F(AppFixture, CloseHidesAndTrayItemsShowOrQuit) {
  ASSERT_TRUE(app.onSetup().ok());
  shell.calls.clear();
  app.onCloseRequested();
  app.onTrayItem("open");
  app.onTrayItem("unknown");
  EXPECT_EQ(shell.calls, (Calls{"hide", "show", "unminimize", "focus"}));
  EXPECT_FALSE(shell.exitCode);
  app.onTrayItem("quit");
  EXPECT_EQ(shell.exitCode, 0);
}

TEST_F(AppFixture, SecondLaunchHandsSchemeLinksToTheDeepLinkHandlerThenShows) {
  ASSERT_TRUE(app.onSetup().ok());
  std::vector<std::vector<std::string>> delivered;
  app.setDeepLinkHandler([&](const std::vector<std::string>& urls) { delivered.push_back(urls); });
  shell.calls.clear();

  // Only a lone link argument with the app's link prefix is delivered: a link with an extra
  // argument, a web address and no argument are not. The last call, with false, still delivers its
  // link, and the prefix match ignores case.
  app.onCommandLine({"palvinor", "palvinor://conversation/0123456789abcdef01234567"}, true);
  app.onCommandLine({"palvinor", "palvinor://a", "extra"}, true);
  app.onCommandLine({"palvinor", "https://example.com/"}, true);
  app.onCommandLine({"palvinor"}, true);
  app.onCommandLine({"palvinor", "PALVINOR://conversation/x"}, false);

  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0],
            (std::vector<std::string>{"palvinor://conversation/0123456789abcdef01234567"}));
  EXPECT_EQ(delivered[1], (std::vector<std::string>{"PALVINOR://conversation/x"}));
  // Each of the four later launches brings the window forward; the cold start does not.
  Calls fourShows;
  for (int i = 0; i < 4; ++i) fourShows.insert(fourShows.end(), {"show", "unminimize", "focus"});
  EXPECT_EQ(shell.calls, fourShows);
}

// Unknown commands name the command in the error, and a message that is not an object fails.
// opener.open accepts mailto but refuses file. The recorded calls show that refused operations
// never reach the shell, and the fake's confirm answers false.
TEST_F(AppFixture, BridgeRoutesCommandsAndShellServices) {
  ASSERT_TRUE(app.onSetup().ok());
  commands.addSync("has_session",
                   [](const nlohmann::json&) { return CommandResult::success(false); });
  shell.calls.clear();

  EXPECT_EQ(bridge({{"kind", "invoke"}, {"cmd", "has_session"}}).value(), false);
  EXPECT_EQ(bridge({{"kind", "invoke"}, {"cmd", "nope"}}).error(), "command nope not found");
  EXPECT_FALSE(bridge("garbage").ok());
  EXPECT_TRUE(bridge({{"kind", "shell"}, {"op", "window.minimize"}}).ok());
  EXPECT_TRUE(bridge({{"kind", "shell"}, {"op", "window.close"}}).ok());
  EXPECT_EQ(bridge({{"kind", "shell"}, {"op", "dialog.confirm"}, {"args", {{"message", "Sure?"}}}})
                .value(),
            false);
  EXPECT_TRUE(
      bridge({{"kind", "shell"}, {"op", "opener.open"}, {"args", {{"url", "mailto:a@b.c"}}}}).ok());
  EXPECT_FALSE(
      bridge({{"kind", "shell"}, {"op", "opener.open"}, {"args", {{"url", "file:///etc"}}}}).ok());
  EXPECT_FALSE(bridge({{"kind", "shell"}, {"op", "no.such"}}).ok());
  EXPECT_EQ(shell.calls, (Calls{"minimize", "close", "confirm Sure?", "open mailto:a@b.c"}));
}

// A build for a system package manager starts no updater: the page's update
// requests are refused at once and touch neither the network nor the shell.
TEST_F(AppFixture, WithoutAnUpdaterUpdateRequestsAreRefused) {
  // With no updater configured, both update operations fail with the same error.
  for (const char* op : {"updater.check", "updater.downloadAndInstall"}) {
    auto answer = bridge({{"kind", "shell"}, {"op", op}});
    ASSERT_FALSE(answer.ok()) << op;
    EXPECT_EQ(answer.error(), "updater: not available") << op;
  }
  EXPECT_TRUE(shell.calls.empty());
}

}  // namespace
}  // namespace palvinor
