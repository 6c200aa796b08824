#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace palvinor {

// What a package's signature vouches for: the release and the platform it was
// built for. The signer writes it as the minisign trusted comment
//   version:1.0.3 platform:linux-x86_64
// (scripts/sign-update), so it is covered by the signature's global part.
struct SignedRelease {
  std::string version;
  std::string platform;
};

// Reads a trusted comment of exactly that form: the two fields in that order,
// one space between them, nothing before or after. Versions may use
// [0-9A-Za-z.+-], platform keys [a-z0-9_-]; anything else is refused.
Result<SignedRelease> parseUpdateComment(std::string_view comment);

}  // namespace palvinor
