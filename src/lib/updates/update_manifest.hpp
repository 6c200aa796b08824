#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace palvinor {

struct PlatformPackage {
  std::string url;
  std::string signature;  // a minisign signature file, base64
};

// The published manifest: the offered version, its notes and date, and one
// package per platform ("linux-x86_64", "windows-x86_64", …).
struct UpdateManifest {
  std::string version;
  std::string notes;
  std::string pubDate;
  std::map<std::string, PlatformPackage> platforms;
};

// `version` and `platforms` are required; `notes` and `pub_date` may be absent.
Result<UpdateManifest> parseUpdateManifest(std::string_view body);

// The platform key of this build's packages.
const char* currentPlatformKey();

}  // namespace palvinor
