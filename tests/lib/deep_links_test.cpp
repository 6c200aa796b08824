/*
 * Checks deep-link handling at three levels. conversationIdFromLink parses a URL into a
 * 24-character hex id. App delivers that id as a "deep-link:conversation" event through FakeShell.
 * The harness binary prints events and logs rejections. App holds a cold-start link until the page
 * sends the "deeplinks.listening" shell message and then emits it once; after that, a link is
 * emitted as soon as it arrives.
 */
#include "lib/deep_links.hpp"

#include <gtest/gtest.h>

#include "fake_shell.hpp"
#include "harness_process.hpp"
#include "lib/app.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::FakeShell;
using testing::harnessBinary;
using testing::HarnessProcess;
using Calls = std::vector<std::string>;

// Twenty-four hex characters, the only id length accepted.
const std::string kId = "0123456789abcdef01234567";

TEST(ConversationLink, AdmitsOnlyTheConversationForm) {
  struct Case {
    std::string url;
    std::optional<std::string> id;
  };
  // The scheme is matched case-insensitively but the "conversation" host exactly. Hex digits may
  // be in either case, and anything after the id is ignored. Wrong length, a non-hex or
  // percent-encoded character, user info, an extra slash, a leading space or a different scheme or
  // shape all yield nullopt.
  const Case cases[] = {
      {"palvinor://conversation/" + kId, kId},
      {"palvinor://conversation/0123456789ABCDEF01234567", "0123456789ABCDEF01234567"},
      {"palvinor://conversation/" + kId + "/messages?x=1#top", kId},
      {"palvinor://conversation/" + kId + "?from=mail", kId},
      {"PALVINOR://conversation/" + kId, kId},
      {"palvinor://conversation/0123456789abcdef0123456", std::nullopt},    // 23
      {"palvinor://conversation/0123456789abcdef012345678", std::nullopt},  // 25
      {"palvinor://conversation/0123456789abcdef0123456g", std::nullopt},
      {"palvinor://conversation/0123456789abcdef012345%41", std::nullopt},
      {"palvinor://conversations/" + kId, std::nullopt},
      {"palvinor://Conversation/" + kId, std::nullopt},
      {"palvinor://user@conversation/" + kId, std::nullopt},
      {"palvinor://conversation", std::nullopt},
      {"palvinor://conversation/", std::nullopt},
      {"palvinor://conversation?id=" + kId, std::nullopt},
      {"palvinor:conversation/" + kId, std::nullopt},
      {"palvinor:///" + kId, std::nullopt},
      {"https://conversation/" + kId, std::nullopt},
      {"palvinor://conversation//" + kId, std::nullopt},
      {"palvinor://conversation/ " + kId, std::nullopt},
      {"", std::nullopt},
      {"not a url", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(conversationIdFromLink(c.url), c.id) << c.url;
}

struct DeepLinkApp : ::testing::Test {
  FakeShell shell;
  CommandTable commands;
  // Uses the Linux origin forms, the app's entry URL and "palvinor" as the link scheme.
  App app{shell, commands, {linuxAppOriginForms(), "app://localhost/index.html", "palvinor"}};

  // Sends the shell message the page uses to say it is listening; the reply must be ok.
  void pageListens() {
    app.onBridgeMessage({{"kind", "shell"}, {"op", "deeplinks.listening"}},
                        [](const Result<nlohmann::json>& r) { EXPECT_TRUE(r.ok()); });
  }
};

TEST_F(DeepLinkApp, AColdStartLinkWaitsForThePageThenArrivesOnce) {
  ASSERT_TRUE(app.onSetup().ok());
  shell.calls.clear();
  // The false flag marks a cold start: the window is raised, but the link is held back.
  app.onCommandLine({"palvinor", "palvinor://conversation/" + kId}, false);
  EXPECT_EQ(shell.calls, (Calls{"show", "unminimize", "focus"}));
  pageListens();
  // A second listening message does not emit the held link again, so it arrives exactly once. The
  // payload is the id dumped as a JSON string, with quotes.
  pageListens();
  EXPECT_EQ(shell.calls,
            (Calls{"show", "unminimize", "focus", "emit deep-link:conversation \"" + kId + "\""}));
}

TEST_F(DeepLinkApp, OnceThePageListensASecondLaunchLinkIsSentAtOnce) {
  ASSERT_TRUE(app.onSetup().ok());
  // The page listens before the link arrives, so nothing is held.
  pageListens();
  shell.calls.clear();
  app.onCommandLine({"palvinor", "palvinor://conversation/" + kId}, true);
  // One second-launch call yields the emit followed by show, unminimize and focus twice over, as
  // this list fixes.
  EXPECT_EQ(shell.calls,
            (Calls{"show", "unminimize", "focus", "emit deep-link:conversation \"" + kId + "\"",
                   "show", "unminimize", "focus"}));
}

TEST(DeepLinkHarness, OneEventAndOneLogLinePerListInOrder) {
  HarnessProcess harness({harnessBinary()});
  // One list holding a valid link, with an uppercase id and a trailing path, and an invalid one.
  // It produces one window raise and one event carrying only the id; the invalid link goes to
  // stderr.
  harness.send({{"deeplink",
                 {"palvinor://conversation/ABCDEF0123456789abcdef01/x?y=1",
                  "palvinor://conversations/" + kId}}});
  // A 23-character id produces only a stderr line and no output line.
  harness.send({{"deeplink", {"palvinor://conversation/" + kId.substr(1)}}});
  harness.send({{"navigate", "about:blank"}});
  harness.closeInput();
  std::vector<json> lines;
  while (auto line = harness.next()) lines.push_back(*line);
  EXPECT_EQ(lines,
            (std::vector<json>{
                {{"window", "shown"}},
                {{"window", "unminimized"}},
                {{"window", "focused"}},
                {{"event", "deep-link:conversation"}, {"payload", "ABCDEF0123456789abcdef01"}},
                {{"navigate", "about:blank"}, {"allowed", false}},
            }));
  EXPECT_EQ(harness.wait(), 0);
  // Rejected links and blocked navigations are logged to stderr with a [SECURITY] prefix, in the
  // order they were received.
  EXPECT_EQ(harness.stderrText(), "[SECURITY] Rejected deep link: palvinor://conversations/" + kId +
                                      "\n[SECURITY] Rejected deep link: palvinor://conversation/" +
                                      kId.substr(1) +
                                      "\n[SECURITY] Blocked webview navigation to: about:blank\n");
}

}  // namespace
}  // namespace palvinor
