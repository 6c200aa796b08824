#pragma once

#include <string>

namespace palvinor {

// The hosts that the content security policy names; they come from the
// build-time configuration.
struct CspHosts {
  std::string apiHostPrimary;
  std::string apiHostSecondary;
  std::string storageDomain;  // every HTTPS host below it is admitted
  std::string assetHost;
};

CspHosts cspHostsFromBuild();

// The policy sent with every page of the app origin. Directive order is fixed.
std::string contentSecurityPolicy(const CspHosts& hosts);

}  // namespace palvinor
