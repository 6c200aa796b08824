// Runs inside scripts/desktop-session: a private session bus with an unlocked
// gnome-keyring, so the Secret Service and `secret-tool` are the real ones.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "commands/auth/token_vault.hpp"
#include "credentials/secret_service_store.hpp"
#include "harness_process.hpp"
#include "support/fake_backend.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::FakeBackend;
using testing::harnessBinary;
using testing::HarnessProcess;
using testing::Reply;
using testing::tokenAnswer;

// The attributes secret-tool uses to name the same item the store reads and writes, appended to
// every lookup, store, search and clear below.
const std::string kEntry = "service com.palvinor.desktop account refresh_token";

// `exitCode` is -1 when the command could not be started or did not exit normally.
struct Outcome {
  int exitCode;
  std::string output;
};

// Runs a shell command line and collects its standard output.
Outcome run(const std::string& command) {
  // `popen` runs the line through the shell and reads only its standard output, so stderr passes
  // through unless the command redirects it.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string output;
  char chunk[512];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  // `pclose` returns a wait status, and a signal death maps to -1 rather than to a code.
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A nonzero exit from `lookup` is taken to mean no item. The output is returned untrimmed and
// compared to exact tokens.
std::optional<std::string> lookedUpFromOutside() {
  auto found = run("secret-tool lookup " + kEntry);
  if (found.exitCode != 0) return std::nullopt;
  return found.output;
}

// The bytes sit inside single quotes given to `printf`, which expands escapes such as octal ones.
// `extraAttributes` adds attributes, making a separate item that still matches `kEntry`.
void storeFromOutside(const std::string& printfBytes, const std::string& extraAttributes = "") {
  ASSERT_EQ(run("printf '" + printfBytes + "' | secret-tool store --label=outside " + kEntry + " " +
                extraAttributes)
                .exitCode,
            0);
}

// Counts one item per "label = " in the search listing; `++at` steps past each match so it is not
// found again. Errors are sent to /dev/null.
std::size_t itemsFoundFromOutside() {
  auto listed = run("secret-tool search --all " + kEntry + " 2>/dev/null");
  std::size_t count = 0;
  for (std::size_t at = 0; (at = listed.output.find("label = ", at)) != std::string::npos; ++at) {
    ++count;
  }
  return count;
}

// Clearing before and after each test means each one starts with no item, whatever a failed test
// left behind.
class SecretServiceVault : public ::testing::Test {
 protected:
  // `secret-tool clear` exits with 1 when there was nothing to clear.
  void SetUp() override { run("secret-tool clear " + kEntry); }
  void TearDown() override { run("secret-tool clear " + kEntry); }

  // A failed read is recorded as a test failure and then shows as empty, like an absent token.
  std::optional<std::string> stored() {
    auto token = read_refresh_token(store_);
    EXPECT_TRUE(token.ok()) << token.error();
    return token.ok() ? token.value() : std::nullopt;
  }

  SecretServiceStore store_;
};

// Deleting when nothing is stored succeeds, both at the start and after the item is gone.
TEST_F(SecretServiceVault, KeepsOneItemWithTheTokenAsIssued) {
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_TRUE(delete_refresh_token(store_).ok());

  // The token holds dots and escaped non-ASCII bytes, so the check below confirms that it comes
  // back byte for byte.
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSJ9.sig-\xC3\xA9";
  ASSERT_TRUE(store_refresh_token(store_, token).ok());
  EXPECT_EQ(lookedUpFromOutside(), token);
  auto listed = run("secret-tool search --all " + kEntry + " 2>/dev/null");
  EXPECT_NE(listed.output.find("label = Palvinor session"), std::string::npos) << listed.output;

  ASSERT_TRUE(store_refresh_token(store_, "rotated").ok());
  EXPECT_EQ(lookedUpFromOutside(), "rotated");
  // Rotation replaces the item rather than adding a second one.
  EXPECT_EQ(itemsFoundFromOutside(), 1u);
  EXPECT_EQ(stored(), "rotated");

  EXPECT_TRUE(delete_refresh_token(store_).ok());
  EXPECT_EQ(lookedUpFromOutside(), std::nullopt);
  EXPECT_TRUE(delete_refresh_token(store_).ok());
}

// The store keeps no copy of its own: clears and writes made through secret-tool show at once, and
// its next write updates that same single item.
TEST_F(SecretServiceVault, SeesWhatIsChangedOutsideTheProgram) {
  ASSERT_TRUE(store_refresh_token(store_, "ours").ok());
  EXPECT_EQ(stored(), "ours");
  ASSERT_EQ(run("secret-tool clear " + kEntry).exitCode, 0);
  EXPECT_EQ(stored(), std::nullopt);

  storeFromOutside("theirs");
  EXPECT_EQ(stored(), "theirs");
  ASSERT_TRUE(store_refresh_token(store_, "ours again").ok());
  EXPECT_EQ(itemsFoundFromOutside(), 1u);
  EXPECT_EQ(lookedUpFromOutside(), "ours again");
}

TEST_F(SecretServiceVault, ReportsTheStoresOwnProblems) {
  ASSERT_TRUE(store_refresh_token(store_, "kept").ok());
  // The rejected write leaves the earlier "kept" token in place.
  auto tooLong = store_refresh_token(store_, std::string(1281, 't'));
  ASSERT_FALSE(tooLong.ok());
  EXPECT_EQ(tooLong.error(),
            "keychain write: Attribute 'secret' is longer than platform limit of 1280 chars");
  EXPECT_EQ(lookedUpFromOutside(), "kept");

  // The expected error below shows these bytes are not valid UTF-8.
  storeFromOutside("\\377\\376");
  auto binary = read_refresh_token(store_);
  ASSERT_FALSE(binary.ok());
  EXPECT_EQ(binary.error(), "keychain read: Data is not UTF-8 encoded");

  // A second item that also carries our service and account.
  storeFromOutside("other", "purpose copy");
  // Once two items match, read, write and delete all refuse, and the delete removes neither of
  // them.
  const std::string ambiguous = "Entry is matched by 2 credentials: [";
  auto read = read_refresh_token(store_);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().rfind("keychain read: " + ambiguous, 0), 0u) << read.error();
  auto written = store_refresh_token(store_, "new");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().rfind("keychain write: " + ambiguous, 0), 0u) << written.error();
  auto deleted = delete_refresh_token(store_);
  ASSERT_FALSE(deleted.ok());
  EXPECT_EQ(deleted.error().rfind("keychain delete: " + ambiguous, 0), 0u) << deleted.error();
  EXPECT_EQ(itemsFoundFromOutside(), 2u);
}

// With `--credentials system` the token survives from one harness process to the next. The second
// process refreshes with refresh-A, and once the item is cleared from outside, that process sees
// no session.
TEST_F(SecretServiceVault, ASessionOutlivesTheProcessUntilDeletedOutside) {
  FakeBackend backend;
  backend.answer("/auth/verify/email", Reply{200, tokenAnswer("access-A", "refresh-A")});
  backend.answer("/auth/refresh", Reply{200, tokenAnswer("access-B", "refresh-B")});
  const std::vector<std::string> args = {harnessBinary(), "--api-base", backend.baseUrl(),
                                         "--credentials", "system"};
  {
    HarnessProcess first(args);
    EXPECT_EQ(first.invoke(1, "verify_otp", {{"email", "a@b.c"}, {"otp", "1"}}),
              json({{"id", 1}, {"ok", "access-A"}}));
    // Closing stdin ends the first harness, and a clean exit is checked before the second one
    // starts.
    first.closeInput();
    EXPECT_EQ(first.wait(), 0);
  }
  EXPECT_EQ(lookedUpFromOutside(), "refresh-A");

  HarnessProcess next(args);
  EXPECT_EQ(next.invoke(1, "has_session"), json({{"id", 1}, {"ok", true}}));
  EXPECT_EQ(next.invoke(2, "refresh_session"), json({{"id", 2}, {"ok", "access-B"}}));
  EXPECT_EQ(backend.requests().back().authorization, "Bearer refresh-A");
  EXPECT_EQ(lookedUpFromOutside(), "refresh-B");

  ASSERT_EQ(run("secret-tool clear " + kEntry).exitCode, 0);
  EXPECT_EQ(next.invoke(3, "has_session"), json({{"id", 3}, {"ok", false}}));
  EXPECT_EQ(next.invoke(4, "refresh_session"), json({{"id", 4}, {"err", "SESSION_EXPIRED"}}));
  // No token may appear in the harness's error output.
  EXPECT_EQ(next.stderrText().find("refresh-"), std::string::npos);
}

// The bus address points at a socket path that does not exist, so every command fails when it
// opens the store.
TEST(SecretServiceUnreachable, CommandsFailWithTheOpenPrefix) {
  HarnessProcess harness({harnessBinary(), "--credentials", "system"},
                         {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/palvinor-bus"});
  const std::string prefix = "keychain: Couldn't access platform secure storage: ";
  for (const char* command : {"has_session", "logout", "refresh_session"}) {
    auto reply = harness.invoke(1, command);
    ASSERT_TRUE(reply.contains("err")) << command << ": " << reply.dump();
    EXPECT_EQ(reply["err"].get<std::string>().rfind(prefix, 0), 0u) << reply["err"];
  }
}

}  // namespace
}  // namespace palvinor
