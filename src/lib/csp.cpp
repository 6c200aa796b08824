#include "lib/csp.hpp"

#include "build_config.hpp"

namespace palvinor {

CspHosts cspHostsFromBuild() {
  return {build::kApiHostPrimary, build::kApiHostSecondary, build::kStorageDomain,
          build::kAssetHost};
}

std::string contentSecurityPolicy(const CspHosts& hosts) {
  // The IPC origins are reserved for a shell whose bridge travels over fetch;
  // the two loopback origins are the local sandbox and the UI dev server.
  const std::string devOrigins = "http://127.0.0.1:5000 http://127.0.0.1:9000";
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
  csp += "script-src 'self'; ";
  csp += "style-src 'self' 'unsafe-inline'";
  return csp;
}

}  // namespace palvinor
