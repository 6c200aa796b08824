/*
 * Feeds arbitrary request bytes through the billing return path: replacement decoding always
 * yields valid UTF-8, and any status taken from the request is valid UTF-8 with no line break or
 * '&'.
 */
#include <cstdint>
#include <string>

#include "commands/billing/billing_return.hpp"
#include "commands/loopback/loopback_answer.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string request(reinterpret_cast<const char*>(data), size);
  const std::string decoded = palvinor::utf8WithReplacement(request);
  FUZZ_CHECK(isValidUtf8(decoded));
  auto status = palvinor::billingReturnStatus(request);
  if (!status) return 0;
  FUZZ_CHECK(isValidUtf8(*status));
  // The value comes from the first line's target, so it holds no line break or '&'.
  FUZZ_CHECK(status->find('\n') == std::string::npos);
  FUZZ_CHECK(status->find('&') == std::string::npos);
  // Whatever status gets through, wrapping its return page as a loopback answer must still give a
  // 200 status line.
  auto answer = palvinor::loopbackOkAnswer(palvinor::billingReturnPage(*status));
  FUZZ_CHECK(answer.starts_with("HTTP/1.1 200 OK\r\n"));
  return 0;
}
