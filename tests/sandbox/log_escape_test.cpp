#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "app/sandbox.hpp"
#include "http/untrusted_text.hpp"
#include "support/raw_http.hpp"

namespace palvinor::sandbox::testing {
namespace {

TEST(LogEscape, ControlAndForeignBytesBecomeHex) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/chatbot/6650a1f0c2d4e8a1b3c5d701", "/chatbot/6650a1f0c2d4e8a1b3c5d701"},
      {"/caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "/caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"line\r\n[sandbox] GET / 200", "line\\x0d\\x0a[sandbox] GET / 200"},
      {"tab\there\x7f", "tab\\x09here\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {"\xe2\x82", "\\xe2\\x82"},                    // cut short
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},          // C1 control sequence introducer
      {"\xc2\xa0", "\xc2\xa0"},  // no-break space stays
  };
  for (const auto& [raw, logged] : cases) {
    SCOPED_TRACE(logged);
    EXPECT_EQ(escapeForLog(raw), logged);
  }
}

TEST(LogEscape, Utf8ValidityFollowsTheStandard) {
  EXPECT_TRUE(isValidUtf8(""));
  EXPECT_TRUE(isValidUtf8("plain, caf\xc3\xa9, \xf4\x8f\xbf\xbf"));
  EXPECT_TRUE(isValidUtf8(std::string("nul\0inside", 10)));
  for (const std::string bad :
       {"\x80", "\xc1\xbf", "\xe0\x80\xaf", "\xed\xbf\xbf", "\xf0\x80\x80\x80", "\xf5\x80\x80\x80",
        "\xe2\x82", "\xe2\x28\xa1"}) {
    SCOPED_TRACE(escapeForLog(bad));
    EXPECT_FALSE(isValidUtf8(bad));
  }
}

// The request log is what reaches the developer's terminal: what the request carried
// shows escaped, whatever the answer was.
TEST(LogEscape, TheRequestLogEscapesThePath) {
  std::mutex mutex;
  std::vector<std::string> lines;
  SandboxConfig config;
  config.requestLog = [&](const std::string& line) {
    std::scoped_lock lock(mutex);
    lines.push_back(line);
  };
  {
    Sandbox sandbox(std::move(config));
    const int port = sandbox.bind(0).value_or(0);
    ASSERT_GT(port, 0);
    std::thread server([&] { sandbox.listen(); });
    // Stopping waits for the request threads, so every line is in before the check.
    struct Stop {
      Sandbox& sandbox;
      std::thread& server;
      ~Stop() {
        sandbox.stop();
        server.join();
      }
    } stop{sandbox, server};

    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    exchangeRaw(port, "GET /x/\x1b[2J\xff HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
    exchangeRaw(port, "GET /x/%1b%5b2J%0a HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
    exchangeRaw(port, "GET /nowhere HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
  }
  std::scoped_lock lock(mutex);
  // A line is written once its answer is out, so the order is the threads' business.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"GET /nowhere 404", "GET /x/\\x1b[2J\\x0a 400",
                                             "GET /x/\\x1b[2J\\xff 400"}));
}

}  // namespace
}  // namespace palvinor::sandbox::testing
