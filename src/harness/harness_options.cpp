/*
 * Turns the harness's flag/value pairs into HarnessOptions, starting from the build's API base and
 * the struct's defaults. Every known flag takes exactly one following value. An unknown flag, a
 * missing value, a bad credentials choice or a bad number stops parsing with a failure that main
 * prints above the usage text. A repeated flag overwrites the earlier value.
 */
#include "harness/harness_options.hpp"

#include <charconv>

namespace palvinor {
namespace {

// from_chars accepts neither leading spaces nor '+', so " 5", "+5", "5ms", "0", "-3" and
// out-of-range values all give nullopt, and "1500" gives 1500.
std::optional<long> positiveNumber(const std::string& text) {
  long number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number <= 0) return std::nullopt;
  return number;
}

}  // namespace

Result<HarnessOptions> parseHarnessOptions(const std::vector<std::string>& args,
                                           std::string defaultApiBase) {
  HarnessOptions options;
  options.apiBase = std::move(defaultApiBase);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // This whitelist is checked before the value is read, so "--bogus x" fails on the flag itself
    // rather than on a missing value.
    if (flag != "--api-base" && flag != "--credentials" && flag != "--save-answer" &&
        flag != "--update-manifest" && flag != "--update-public-key" && flag != "--update-target" &&
        flag != "--http-connect-timeout-ms" && flag != "--http-stall-seconds") {
      return Result<HarnessOptions>::failure("unknown option: " + flag);
    }
    if (i + 1 >= args.size()) return Result<HarnessOptions>::failure(flag + " needs a value");
    // The next argument is consumed as the value whatever it looks like, so "--api-base
    // --credentials" sets apiBase to "--credentials".
    const std::string& value = args[++i];
    if (flag == "--api-base") {
      options.apiBase = value;
    } else if (flag == "--credentials") {
      if (value != "memory" && value != "system") {
        return Result<HarnessOptions>::failure("--credentials takes memory or system");
      }
      options.credentials = value;
    } else if (flag == "--update-manifest") {
      options.updateManifest = value;
    } else if (flag == "--update-public-key") {
      options.updatePublicKey = value;
    } else if (flag == "--update-target") {
      options.updateTarget = value;
    } else if (flag == "--http-connect-timeout-ms" || flag == "--http-stall-seconds") {
      auto number = positiveNumber(value);
      if (!number) return Result<HarnessOptions>::failure(flag + " takes a positive whole number");
      (flag == "--http-stall-seconds" ? options.httpStallSeconds : options.httpConnectTimeoutMs) =
          number;
    } else {
      // Only --save-answer can reach this branch, because the whitelist above admits no other
      // flag.
      options.saveAnswer = value;
    }
  }
  while (!options.apiBase.empty() && options.apiBase.back() == '/') options.apiBase.pop_back();
  return Result<HarnessOptions>::success(std::move(options));
}

}  // namespace palvinor
