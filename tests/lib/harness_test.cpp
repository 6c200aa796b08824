/*
 * Runs the harness binary as a child process, writes JSON lines to its stdin and reads one JSON
 * reply per input line from its stdout. The first test checks that bad input gets an error reply
 * without ending the process and that navigation checks report allowed or blocked. The second
 * checks parseHarnessOptions, which turns command-line flags into options and falls back to a
 * given API base.
 */
#include <gtest/gtest.h>

#include "harness/harness_options.hpp"
#include "harness_process.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::harnessBinary;
using testing::HarnessProcess;

TEST(Harness, AnswersEveryLineAndSurvivesGarbage) {
  HarnessProcess harness({harnessBinary()});
  // No id can be read from a line that is not an object, so its reply carries a null id.
  harness.sendRaw("not json at all");
  harness.sendRaw("[1,2,3]");
  // The id is echoed whenever the object has one, even when cmd or args is bad.
  harness.sendRaw(R"({"id":1,"cmd":"no_such_command","args":{}})");
  harness.sendRaw(R"({"id":2,"cmd":42})");
  harness.sendRaw(R"({"id":3,"cmd":"no_such_command","args":"x"})");
  // The bytes 0xFF 0xFE cannot occur in UTF-8; only an error reply is required for this line, not
  // a particular id.
  harness.sendRaw(std::string("{\"id\":4,\"cmd\":\"\xff\xfe\"}"));
  harness.send({{"navigate", "app://localhost/index.html"}});
  harness.send({{"navigate", "https://example.com/"}});
  // Closing stdin lets the harness finish its replies and exit with 0.
  harness.closeInput();

  std::vector<json> lines;
  while (auto line = harness.next()) lines.push_back(*line);
  // Exactly one reply per input line, eight in all.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], json({{"id", nullptr}, {"err", "malformed line: not a JSON object"}}));
  EXPECT_EQ(lines[1]["id"], nullptr);
  EXPECT_EQ(lines[2], json({{"id", 1}, {"err", "command no_such_command not found"}}));
  EXPECT_EQ(lines[3]["id"], 2);
  EXPECT_TRUE(lines[3].contains("err"));
  EXPECT_TRUE(lines[4].contains("err"));
  EXPECT_TRUE(lines[5].contains("err"));
  EXPECT_EQ(lines[6], json({{"navigate", "app://localhost/index.html"}, {"allowed", true}}));
  // A blocked navigation replies with allowed false and also writes a [SECURITY] line to stderr.
  EXPECT_EQ(lines[7], json({{"navigate", "https://example.com/"}, {"allowed", false}}));
  EXPECT_EQ(harness.wait(), 0);
  EXPECT_NE(
      harness.stderrText().find("[SECURITY] Blocked webview navigation to: https://example.com/\n"),
      std::string::npos);
}

TEST(HarnessOptions, ParsesAndRefuses) {
  auto parsed = parseHarnessOptions({"--api-base", "http://127.0.0.1:1/", "--credentials", "system",
                                     "--save-answer", "/tmp/out.csv"},
                                    "http://default");
  ASSERT_TRUE(parsed.ok());
  // The trailing slash is stripped from the API base.
  EXPECT_EQ(parsed.value().apiBase, "http://127.0.0.1:1");
  EXPECT_EQ(parsed.value().credentials, "system");
  EXPECT_EQ(parsed.value().saveAnswer, "/tmp/out.csv");
  // Without --api-base, the second argument becomes the API base.
  EXPECT_EQ(parseHarnessOptions({}, "http://d").value().apiBase, "http://d");
  auto updates = parseHarnessOptions({"--update-manifest", "http://u/latest.json",
                                      "--update-public-key", "S0VZ", "--update-target", "/tmp/app"},
                                     "");
  ASSERT_TRUE(updates.ok());
  EXPECT_EQ(updates.value().updateManifest, "http://u/latest.json");
  EXPECT_EQ(updates.value().updatePublicKey, "S0VZ");
  EXPECT_EQ(updates.value().updateTarget, "/tmp/app");
  // The update target stays unset unless the flag is given.
  EXPECT_FALSE(parseHarnessOptions({}, "").value().updateTarget.has_value());
  // --credentials accepts "system" but not "vault"; a flag missing its value and an unknown flag
  // also fail.
  EXPECT_FALSE(parseHarnessOptions({"--credentials", "vault"}, "").ok());
  EXPECT_FALSE(parseHarnessOptions({"--api-base"}, "").ok());
  EXPECT_FALSE(parseHarnessOptions({"--verbose"}, "").ok());
}

}  // namespace
}  // namespace palvinor
