#include "lib/updates/updater_config.hpp"

#include <filesystem>

#include "build_config.hpp"
#include "lib/app_identity.hpp"

namespace palvinor {

UpdaterConfig updaterConfigFromBuild(std::string installTarget) {
  return {build::kSelfUpdate, build::kUpdateManifestUrl, build::kUpdatePublicKey, kAppVersion,
          std::move(installTarget)};
}

std::string runningProgramPath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace palvinor
