/*
 * Parses arbitrary requests as Google callbacks and judges them against a fixed expected state:
 * any decoded code, state or error must be valid UTF-8, and each outcome is checked against the
 * callback fields that could justify it.
 */
#include <cstdint>
#include <string>
#include <variant>

#include "commands/auth/google_callback.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string request(reinterpret_cast<const char*>(data), size);
  auto callback = palvinor::parseGoogleCallback(request);
  for (const auto* value : {&callback.code, &callback.state, &callback.error}) {
    if (*value) FUZZ_CHECK(isValidUtf8(**value));
  }
  const std::string expected = "abcdefghijklmnopqrstuv";
  auto outcome = palvinor::judgeGoogleCallback(callback, expected);
  if (std::holds_alternative<palvinor::CodeReceived>(outcome)) {
    FUZZ_CHECK(callback.state == expected);
    FUZZ_CHECK(!callback.error);
  }
  if (std::holds_alternative<palvinor::SignInCancelled>(outcome)) {
    FUZZ_CHECK(callback.state == expected);
  }
  // Waiting on means no code arrived, and any error came with a mismatched or absent state.
  if (std::holds_alternative<palvinor::KeepWaiting>(outcome)) {
    FUZZ_CHECK(!callback.code && (!callback.error || callback.state != expected));
  }
  return 0;
}
