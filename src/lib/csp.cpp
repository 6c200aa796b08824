/*
 * Builds the content security policy text from the build-time hosts and the hashes of the entry
 * page's inline scripts. inlineScriptHashes scans the page and yields one sha256 source for each
 * bare script element. contentSecurityPolicy appends those sources to script-src after 'self'.
 */
#include "lib/csp.hpp"

#include <sodium.h>

#include "build_config.hpp"

namespace palvinor {

CspHosts cspHostsFromBuild() {
  return {build::kApiHostPrimary, build::kApiHostSecondary, build::kStorageDomain,
          build::kAssetHost};
}

std::string contentSecurityPolicy(const CspHosts& hosts,
                                  const std::vector<std::string>& scriptHashes) {
  // The IPC origins are reserved for a shell whose bridge travels over fetch;
  // the two loopback origins are the local sandbox and the UI dev server.
  const std::string devOrigins = "http://127.0.0.1:5000 http://127.0.0.1:9000";
  // Both API hosts are admitted over HTTPS only, and connect-src and img-src share them with the
  // storage wildcard.
  const std::string api = "https://" + hosts.apiHostPrimary + " https://" + hosts.apiHostSecondary;
  const std::string storage = "https://*." + hosts.storageDomain;

  std::string csp;
  csp += "base-uri 'self'; ";
  csp += "connect-src 'self' ipc: http://ipc.localhost " + devOrigins + " " + api + " " + storage +
         "; ";
  csp += "default-src 'self'; ";
  csp += "font-src 'self' data:; ";
  csp += "form-action 'self'; ";
  csp += "frame-src 'none'; ";
  csp += "img-src 'self' data: blob: " + devOrigins + " " + api + " " + storage + " https://" +
         hosts.assetHost + "; ";
  csp += "object-src 'none'; ";
  csp += "script-src 'self'";
  // Each hash is quoted as its own source, giving for example script-src 'self' 'sha256-…'; with
  // no hashes, only 'self' remains.
  for (const auto& hash : scriptHashes) csp += " '" + hash + "'";
  csp += "; ";
  // The last directive carries no trailing separator.
  csp += "style-src 'self' 'unsafe-inline'";
  return csp;
}

std::vector<std::string> inlineScriptHashes(std::string_view page) {
  constexpr std::string_view open = "<script>";
  constexpr std::string_view close = "</script>";
  std::vector<std::string> hashes;
  // Each new search starts after the previous closing tag, so an earlier closing tag is never
  // counted inside a later body.
  for (auto at = page.find(open); at != std::string_view::npos; at = page.find(open, at)) {
    const auto body = at + open.size();
    const auto end = page.find(close, body);
    // An unclosed script ends the scan, and the scripts before it keep their hashes.
    if (end == std::string_view::npos) break;
    unsigned char digest[crypto_hash_sha256_BYTES];
    // The digest covers exactly the bytes between the tags, whitespace included, because a CSP
    // hash must match the script text as written.
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(page.data() + body),
                       end - body);
    char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    hashes.push_back(std::string("sha256-") + text);
    at = end + close.size();
  }
  return hashes;
}

}  // namespace palvinor
