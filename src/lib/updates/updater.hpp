#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "lib/http_client.hpp"
#include "lib/result.hpp"
#include "lib/updates/update_manifest.hpp"

namespace palvinor {

struct UpdaterConfig {
  // Off in builds for a system package manager, which then owns updates.
  bool enabled = true;
  std::string manifestUrl;
  // The minisign public key file, base64 encoded; empty when the build has none.
  std::string publicKey;
  std::string runningVersion;
  // The program file an update replaces.
  std::string installTarget;
};

// The shell's update service: reads the manifest, offers a newer version,
// downloads it, verifies its signature against the build's key and installs
// it in place. Errors begin with "updater: ". Safe to call from worker threads.
class Updater {
 public:
  Updater(const HttpClient& http, UpdaterConfig config);

  // null when there is nothing newer for this platform (or updates are off in
  // this build), else {"version", "currentVersion", "notes", "date"}.
  Result<nlohmann::json> check();

  // Downloads, verifies and installs what the last check offered. Nothing is
  // written unless the signature verifies.
  Status downloadAndInstall(const DownloadObserver& progress);

 private:
  const HttpClient& http_;
  UpdaterConfig config_;
  std::mutex mutex_;
  std::optional<PlatformPackage> offered_;
};

}  // namespace palvinor
