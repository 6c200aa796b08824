/*
 * Reads the update manifest JSON into an UpdateManifest. Version and platforms are required, notes
 * and pub_date default to empty, and platform entries without a url and a signature are skipped.
 * currentPlatformKey names this build's entry by its target architecture at compile time.
 */
#include "lib/updates/update_manifest.hpp"

#include <nlohmann/json.hpp>

namespace palvinor {
namespace {

std::string optionalString(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  // A missing key and a non-string value both give an empty string, so "version": 3 counts as
  // absent.
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

Result<UpdateManifest> parseUpdateManifest(std::string_view body) {
  using Parsed = Result<UpdateManifest>;
  // With exceptions off, malformed JSON yields a discarded value, which fails the object check
  // below.
  const auto document = nlohmann::json::parse(body, nullptr, false);
  if (!document.is_object()) return Parsed::failure("the manifest is not a JSON object");
  UpdateManifest manifest;
  manifest.version = optionalString(document, "version");
  if (manifest.version.empty()) return Parsed::failure("the manifest has no version");
  manifest.notes = optionalString(document, "notes");
  manifest.pubDate = optionalString(document, "pub_date");
  auto platforms = document.find("platforms");
  if (platforms == document.end() || !platforms->is_object()) {
    return Parsed::failure("the manifest has no platforms");
  }
  for (const auto& [key, entry] : platforms->items()) {
    // A malformed platform entry is skipped rather than failing the whole manifest.
    if (!entry.is_object()) continue;
    PlatformPackage package{optionalString(entry, "url"), optionalString(entry, "signature")};
    if (package.url.empty() || package.signature.empty()) continue;
    manifest.platforms.emplace(key, std::move(package));
  }
  return Parsed::success(std::move(manifest));
}

const char* currentPlatformKey() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

}  // namespace palvinor
