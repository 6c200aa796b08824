#include "lib/updates/updater.hpp"

#include "lib/updates/executable_replacement.hpp"
#include "lib/updates/minisign.hpp"
#include "lib/updates/version_order.hpp"

namespace palvinor {
namespace {

constexpr const char* kNotConfigured =
    "updater: updates are not configured in this build (no public key)";

bool isSuccess(long status) { return status >= 200 && status <= 299; }

}  // namespace

Updater::Updater(const HttpClient& http, UpdaterConfig config)
    : http_(http), config_(std::move(config)) {}

Result<nlohmann::json> Updater::check() {
  using Checked = Result<nlohmann::json>;
  if (!config_.enabled) return Checked::success(nullptr);
  if (config_.publicKey.empty()) return Checked::failure(kNotConfigured);

  auto response = http_.send({"GET", config_.manifestUrl, {{"Accept", "application/json"}}, ""});
  if (!response.ok()) return Checked::failure("updater: network: " + response.error());
  if (!isSuccess(response.value().status)) {
    return Checked::failure("updater: the manifest answered " +
                            std::to_string(response.value().status));
  }
  auto manifest = parseUpdateManifest(response.value().body);
  if (!manifest.ok()) return Checked::failure("updater: " + manifest.error());
  const auto& offered = manifest.value();
  if (!isNewerVersion(offered.version, config_.runningVersion)) return Checked::success(nullptr);
  auto package = offered.platforms.find(currentPlatformKey());
  if (package == offered.platforms.end()) {
    return Checked::failure(std::string("updater: no package for ") + currentPlatformKey());
  }
  {
    std::lock_guard lock(mutex_);
    offered_ = package->second;
  }
  return Checked::success({{"version", offered.version},
                           {"currentVersion", config_.runningVersion},
                           {"notes", offered.notes},
                           {"date", offered.pubDate}});
}

Status Updater::downloadAndInstall(const DownloadObserver& progress) {
  std::optional<PlatformPackage> package;
  {
    std::lock_guard lock(mutex_);
    package = offered_;
  }
  if (!config_.enabled || !package) return Status::failure("updater: no update was offered");
  if (config_.publicKey.empty()) return Status::failure(kNotConfigured);

  auto response = http_.download({"GET", package->url, {}, ""}, progress);
  if (!response.ok()) return Status::failure("updater: network: " + response.error());
  if (!isSuccess(response.value().status)) {
    return Status::failure("updater: the download answered " +
                           std::to_string(response.value().status));
  }
  const std::string& contents = response.value().body;
  if (auto verified = verifyMinisign(config_.publicKey, package->signature, contents);
      !verified.ok()) {
    return Status::failure("updater: signature: " + verified.error());
  }
  if (auto installed = replaceExecutable(config_.installTarget, contents); !installed.ok()) {
    return Status::failure("updater: install: " + installed.error());
  }
  return Status::success();
}

}  // namespace palvinor
