#include "harness/harness_options.hpp"

namespace palvinor {

Result<HarnessOptions> parseHarnessOptions(const std::vector<std::string>& args,
                                           std::string defaultApiBase) {
  HarnessOptions options;
  options.apiBase = std::move(defaultApiBase);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag != "--api-base" && flag != "--credentials" && flag != "--save-answer" &&
        flag != "--update-manifest" && flag != "--update-public-key" && flag != "--update-target") {
      return Result<HarnessOptions>::failure("unknown option: " + flag);
    }
    if (i + 1 >= args.size()) return Result<HarnessOptions>::failure(flag + " needs a value");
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
    } else {
      options.saveAnswer = value;
    }
  }
  while (!options.apiBase.empty() && options.apiBase.back() == '/') options.apiBase.pop_back();
  return Result<HarnessOptions>::success(std::move(options));
}

}  // namespace palvinor
