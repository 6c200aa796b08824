#include "core/child_process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace palvinor::sandbox::testing {
namespace {

using std::chrono::milliseconds;

TEST(ChildProcess, PassesInputAndArgumentsUninterpreted) {
  const auto echoed = runProgram({"cat"}, "line one\nline two\n");
  EXPECT_TRUE(echoed.started);
  EXPECT_EQ(echoed.exitCode, 0);
  EXPECT_EQ(echoed.output, "line one\nline two\n");

  // Handed over as one argument: no shell sees the `;`.
  const auto literal = runProgram({"printf", "%s", "a; echo injected"}, "");
  EXPECT_EQ(literal.output, "a; echo injected");

  EXPECT_EQ(runProgram({"false"}, "").exitCode, 1);
  EXPECT_FALSE(runProgram({"palvinor-no-such-program"}, "").started);
}

TEST(ChildProcess, EndsProgramsThatHangFloodOrStopReading) {
  const auto hung = runProgram({"sleep", "30"}, "", {.timeout = milliseconds(200)});
  EXPECT_TRUE(hung.timedOut);
  EXPECT_EQ(hung.exitCode, -1);

  const auto flood = runProgram({"yes"}, "", {.maxOutputBytes = 1024 * 1024});
  EXPECT_TRUE(flood.outputCut);
  EXPECT_EQ(flood.exitCode, -1);

  // Exits without reading a large input: the broken pipe must not end this process.
  const auto deaf = runProgram({"true"}, std::string(8 * 1024 * 1024, 'x'));
  EXPECT_EQ(deaf.exitCode, 0);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
