#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace palvinor::sandbox {

struct ProgramLimits {
  std::chrono::milliseconds timeout{10'000};
  std::size_t maxOutputBytes = 16 * 1024 * 1024;
};

struct ProgramResult {
  bool started = false;    // false: the program could not be run at all (not installed)
  bool timedOut = false;   // killed at the deadline
  bool outputCut = false;  // killed for writing more than the limit
  int exitCode = -1;       // the exit status when it ended by itself, else -1
  std::string output;      // what it wrote to standard output
};

// Runs a program found on PATH with exactly these arguments (no shell, so nothing in them
// is interpreted), hands it `input` on standard input and collects its standard output.
// Standard error goes nowhere. A program that hangs or floods is killed, so an input
// crafted against it costs at most `limits`.
ProgramResult runProgram(const std::vector<std::string>& argv, const std::string& input,
                         const ProgramLimits& limits = {});

}  // namespace palvinor::sandbox
