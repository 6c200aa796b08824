/*
 * Feeds arbitrary bodies to the update manifest parser. A refusal must carry a message. An
 * accepted manifest must have a version and a URL and signature for each platform package. It must
 * also survive being written back as JSON and parsed again with every field and platform key
 * intact.
 */
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_check.hpp"
#include "lib/updates/update_manifest.hpp"

namespace {

// The manifest as its publisher would write it from what was read.
nlohmann::json written(const palvinor::UpdateManifest& manifest) {
  // Starting from an empty object keeps platforms an object even when no package was read.
  nlohmann::json platforms = nlohmann::json::object();
  for (const auto& [key, package] : manifest.platforms) {
    platforms[key] = {{"url", package.url}, {"signature", package.signature}};
  }
  return {{"version", manifest.version},
          {"notes", manifest.notes},
          {"pub_date", manifest.pubDate},
          {"platforms", platforms}};
}

}  // namespace

// An accepted manifest names a version and only complete packages, and reads
// back the same when written out again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  auto parsed = palvinor::parseUpdateManifest(body);
  if (!parsed.ok()) {
    FUZZ_CHECK(!parsed.error().empty());
    return 0;
  }
  const auto& manifest = parsed.value();
  FUZZ_CHECK(!manifest.version.empty());
  for (const auto& [key, package] : manifest.platforms) {
    FUZZ_CHECK(!package.url.empty() && !package.signature.empty());
  }

  // The rewrite holds only the fields compared below, so anything else the original body carried
  // goes unchecked.
  auto again = palvinor::parseUpdateManifest(written(manifest).dump());
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.value().version == manifest.version);
  FUZZ_CHECK(again.value().notes == manifest.notes);
  FUZZ_CHECK(again.value().pubDate == manifest.pubDate);
  // Equal sizes plus finding each original key below mean both platform maps hold the same keys.
  FUZZ_CHECK(again.value().platforms.size() == manifest.platforms.size());
  for (const auto& [key, package] : manifest.platforms) {
    auto found = again.value().platforms.find(key);
    FUZZ_CHECK(found != again.value().platforms.end());
    FUZZ_CHECK(found->second.url == package.url && found->second.signature == package.signature);
  }
  return 0;
}
