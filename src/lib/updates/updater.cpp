/*
 * Drives updates in two steps. check fetches and parses the manifest, keeps an Offer for this
 * platform when its version is newer, and returns a JSON summary. downloadAndInstall needs that
 * stored offer: it fetches the package, verifies the minisign signature and the signed trusted
 * comment, and only then replaces the executable. The offer is shared between the two calls under
 * a mutex.
 */
#include "lib/updates/updater.hpp"

#include "lib/updates/executable_replacement.hpp"
#include "lib/updates/minisign.hpp"
#include "lib/updates/package_address.hpp"
#include "lib/updates/update_comment.hpp"
#include "lib/updates/version_order.hpp"

namespace palvinor {
namespace {

constexpr const char* kNotConfigured =
    "updater: updates are not configured in this build (no public key)";
// A manifest is a few hundred bytes; anything near this is not one.
constexpr std::uint64_t kMaxManifestBytes = 1024 * 1024;

// Only 2xx answers count, so a 3xx redirect or a 4xx error fails.
bool isSuccess(long status) { return status >= 200 && status <= 299; }

std::string networkError(const std::string& error, const char* what, std::uint64_t limit) {
  // Only the kBodyOverLimit error gets a message naming the limit; any other error text is passed
  // on.
  if (error == kBodyOverLimit) {
    return std::string("updater: too large: the ") + what + " is over the limit of " +
           std::to_string(limit) + " bytes";
  }
  return "updater: network: " + error;
}

}  // namespace

Updater::Updater(const HttpClient& http, UpdaterConfig config)
    : http_(http), config_(std::move(config)) {}

Result<nlohmann::json> Updater::check() {
  using Checked = Result<nlohmann::json>;
  // A disabled updater returns success with null, meaning no update, rather than an error.
  if (!config_.enabled) return Checked::success(nullptr);
  if (config_.publicKey.empty()) return Checked::failure(kNotConfigured);
  if (auto address = checkUpdateAddress(config_.manifestUrl, config_.allowLoopbackHttp);
      !address.ok()) {
    return Checked::failure("updater: address: " + address.error());
  }

  HttpRequest request{"GET", config_.manifestUrl, {{"Accept", "application/json"}}, ""};
  request.maxBodyBytes = kMaxManifestBytes;
  auto response = http_.send(request);
  if (!response.ok()) {
    return Checked::failure(networkError(response.error(), "manifest", kMaxManifestBytes));
  }
  if (!isSuccess(response.value().status)) {
    return Checked::failure("updater: the manifest answered " +
                            std::to_string(response.value().status));
  }
  auto manifest = parseUpdateManifest(response.value().body);
  if (!manifest.ok()) return Checked::failure("updater: " + manifest.error());
  const auto& offered = manifest.value();
  // When the version isn't newer, check returns null and leaves any earlier offer as it was.
  if (!isNewerVersion(offered.version, config_.runningVersion)) return Checked::success(nullptr);
  auto package = offered.platforms.find(config_.platform);
  if (package == offered.platforms.end()) {
    return Checked::failure("updater: no package for " + config_.platform);
  }
  {
    // downloadAndInstall reads offered_ under the same mutex.
    std::lock_guard lock(mutex_);
    offered_ = Offer{offered.version, package->second};
  }
  // The summary looks like {"version":"1.0.4","currentVersion":"1.0.3","notes":…,"date":…}.
  return Checked::success({{"version", offered.version},
                           {"currentVersion", config_.runningVersion},
                           {"notes", offered.notes},
                           {"date", offered.pubDate}});
}

// The manifest is not signed: only what the signature's trusted comment says
// about the download counts, and it must agree with what was offered.
Status Updater::checkSignedRelease(const std::string& comment, const Offer& offer) const {
  auto parsed = parseUpdateComment(comment);
  if (!parsed.ok()) return Status::failure("updater: signature: " + parsed.error());
  const auto& release = parsed.value();
  if (release.platform != config_.platform) {
    return Status::failure("updater: signature: the package is signed for " + release.platform +
                           ", not " + config_.platform);
  }
  if (release.version != offer.version) {
    return Status::failure("updater: signature: the package is signed as version " +
                           release.version + ", not the offered " + offer.version);
  }
  // The signed version must itself be newer than the running one, not only equal to the offer.
  if (!isNewerVersion(release.version, config_.runningVersion)) {
    return Status::failure("updater: signature: version " + release.version +
                           " is not newer than " + config_.runningVersion);
  }
  return Status::success();
}

Status Updater::downloadAndInstall(const DownloadObserver& progress) {
  std::optional<Offer> offer;
  {
    std::lock_guard lock(mutex_);
    // The offer is copied under the lock, so a check running at the same time can replace offered_
    // without changing this install.
    offer = offered_;
  }
  if (!config_.enabled || !offer) return Status::failure("updater: no update was offered");
  if (config_.publicKey.empty()) return Status::failure(kNotConfigured);
  const PlatformPackage& package = offer->package;
  // The package URL comes from the unsigned manifest, so it gets the same address check as the
  // manifest URL.
  if (auto address = checkUpdateAddress(package.url, config_.allowLoopbackHttp); !address.ok()) {
    return Status::failure("updater: address: " + address.error());
  }

  HttpRequest request{"GET", package.url, {}, ""};
  request.maxBodyBytes = config_.maxPackageBytes;
  auto response = http_.download(request, progress);
  if (!response.ok()) {
    return Status::failure(networkError(response.error(), "package", config_.maxPackageBytes));
  }
  if (!isSuccess(response.value().status)) {
    return Status::failure("updater: the download answered " +
                           std::to_string(response.value().status));
  }
  const std::string& contents = response.value().body;
  // The signature is checked before anything is written.
  auto verified = verifyMinisign(config_.publicKey, package.signature, contents);
  if (!verified.ok()) return Status::failure("updater: signature: " + verified.error());
  if (auto release = checkSignedRelease(verified.value(), *offer); !release.ok()) return release;
  // The executable is touched only after both the signature and the trusted comment have passed.
  if (auto installed = replaceExecutable(config_.installTarget, contents); !installed.ok()) {
    return Status::failure("updater: install: " + installed.error());
  }
  return Status::success();
}

}  // namespace palvinor
