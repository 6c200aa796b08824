#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "lib/http_client.hpp"
#include "lib/updates/update_manifest.hpp"

namespace palvinor {

// The largest package the updater downloads; a larger body stops the transfer.
inline constexpr std::uint64_t kDefaultMaxPackageBytes = 256ull * 1024 * 1024;

struct UpdaterConfig {
  // Off in builds for a system package manager, which then owns updates.
  bool enabled = true;
  std::string manifestUrl;
  // The minisign public key file, base64 encoded; empty when the build has none.
  std::string publicKey;
  std::string runningVersion;
  // The program file an update replaces.
  std::string installTarget;
  // The platform key this program's packages are published and signed under.
  std::string platform;
  // Test builds fetch from the local sandbox over plain http on loopback;
  // otherwise manifest and package must be https.
  bool allowLoopbackHttp = false;
  std::uint64_t maxPackageBytes = kDefaultMaxPackageBytes;
};

// The shell's update service: reads the manifest, offers a newer version,
// downloads it, verifies its signature against the build's key and installs
// it in place. The signature's trusted comment ("version:V platform:P") must
// name the offered version and this platform, so an older or another
// platform's signed file cannot be passed off as the offered one. Errors begin
// with "updater: ". Safe to call from worker threads.
class Updater {
 public:
  Updater(const HttpClient& http, UpdaterConfig config);

  // null when there is nothing newer for this platform (or updates are off in
  // this build), else {"version", "currentVersion", "notes", "date"}.
  Result<nlohmann::json> check();

  // Downloads, verifies and installs what the last check offered. Nothing is
  // written unless the signature and what it names hold.
  Status downloadAndInstall(const DownloadObserver& progress);

 private:
  struct Offer {
    std::string version;
    PlatformPackage package;
  };

  Status checkSignedRelease(const std::string& comment, const Offer& offer) const;

  const HttpClient& http_;
  UpdaterConfig config_;
  std::mutex mutex_;
  std::optional<Offer> offered_;
};

}  // namespace palvinor
