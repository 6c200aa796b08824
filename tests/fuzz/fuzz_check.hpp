#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "commands/loopback/loopback_request.hpp"

// A broken property is a crash, so libFuzzer keeps the input that shows it.
#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (0)

// Valid UTF-8 is exactly what the decoder leaves unchanged.
inline bool isValidUtf8(std::string_view text) {
  return palvinor::utf8WithReplacement(text) == text;
}
