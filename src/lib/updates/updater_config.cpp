#include "lib/updates/updater_config.hpp"

#include <filesystem>

#include "build_config.hpp"

namespace palvinor {

UpdaterConfig updaterConfigFromBuild(std::string installTarget) {
  UpdaterConfig config;
  config.enabled = build::kSelfUpdate;
  config.manifestUrl = build::kUpdateManifestUrl;
  config.publicKey = build::kUpdatePublicKey;
  config.runningVersion = build::kVersion;
  config.installTarget = std::move(installTarget);
  config.platform = currentPlatformKey();
  // Only test builds talk to the sandbox, which serves plain http on loopback.
  config.allowLoopbackHttp = build::kTestHooks;
  return config;
}

std::string runningProgramPath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace palvinor
