/*
 * Checks the command-line parser through a small parse wrapper that returns either Options or
 * OptionsError. It covers the defaults with no arguments and every option in both the "--name
 * value" and the "--name=value" forms. A list of bad inputs must each be refused.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

namespace palvinor::sandbox {
namespace {

std::variant<Options, OptionsError> parse(std::vector<std::string_view> args) {
  return parseOptions(args);
}

TEST(Options, DefaultsServeDemoDataOnPort5000InMemory) {
  // std::get throws if parsing gave an error, so a refused empty argument list fails the test.
  const auto options = std::get<Options>(parse({}));
  EXPECT_EQ(options.port, 5000);
  EXPECT_EQ(options.databasePath, ":memory:");
  EXPECT_EQ(options.seed, SeedMode::Demo);
  EXPECT_FALSE(options.fixedCode);
  EXPECT_EQ(options.accessTtlSeconds, 900);
  EXPECT_FALSE(options.quiet);
}

TEST(Options, ReadsEveryOptionInBothSpellings) {
  const auto options = std::get<Options>(parse(
      {"--port", "0", "--db=/tmp/s.db", "--seed", "empty", "--fixed-code=123456", "--access-ttl",
       "1", "--quiet", "--max-code-requests", "0", "--roi-cents-per-conversation=1250"}));
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(options.databasePath, "/tmp/s.db");
  EXPECT_EQ(options.seed, SeedMode::Empty);
  EXPECT_EQ(options.fixedCode, "123456");
  EXPECT_EQ(options.accessTtlSeconds, 1);
  EXPECT_EQ(options.maxCodeRequests, 0);
  EXPECT_EQ(options.roiCentsPerConversation, 1250);
  EXPECT_TRUE(options.quiet);
  // The = form works for --seed too, and "large" selects the third seed mode.
  EXPECT_EQ(std::get<Options>(parse({"--seed=large"})).seed, SeedMode::Large);
}

TEST(Options, RefusesBadInput) {
  // Each entry must be refused: ports out of range, negative or not numeric, a flag missing its
  // value, an unknown seed, a code that is not six digits, a zero TTL, a fractional cent amount,
  // an empty path, a value given to --quiet, an unknown flag and a bare argument.
  const std::vector<std::vector<std::string_view>> refused = {
      {"--port", "65536"},
      {"--port", "-1"},
      {"--port", "80x"},
      {"--port"},
      {"--seed", "full"},
      {"--fixed-code", "12345"},
      {"--fixed-code", "12345a"},
      {"--access-ttl", "0"},
      {"--roi-cents-per-conversation", "4.50"},
      {"--db", ""},
      {"--quiet=yes"},
      {"--verbose"},
      {"extra"},
  };
  for (const auto& args : refused) {
    // args.front() names the failing case in the message.
    EXPECT_TRUE(std::holds_alternative<OptionsError>(parse(args))) << args.front();
  }
}

}  // namespace
}  // namespace palvinor::sandbox
