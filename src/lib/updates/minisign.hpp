#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace palvinor {

// Checks `data` against a minisign signature:
//  - `publicKeyFile`: the public key file ("untrusted comment: …" line and the
//    key line), base64 encoded as a whole, as the build configuration holds it;
//  - `signatureFile`: the .minisig file, base64 encoded as a whole, as the
//    update manifest carries it.
// Only prehashed signatures ("ED": Ed25519 over BLAKE2b-512 of the data) are
// accepted, from the key whose id the signature names, and the trusted
// comment's global signature must verify too. Answers the trusted comment
// (now known to come from the key holder); the error says which check failed.
Result<std::string> verifyMinisign(std::string_view publicKeyFile, std::string_view signatureFile,
                                   std::string_view data);

}  // namespace palvinor
