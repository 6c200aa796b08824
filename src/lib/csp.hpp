#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// `scriptHashes` ("sha256-…") admit the entry page's own inline scripts, and
// no other inline script.
std::string contentSecurityPolicy(const CspHosts& hosts,
                                  const std::vector<std::string>& scriptHashes = {});

// The CSP hash source of every inline script in `page`: each element written
// exactly `<script>` (no attributes) up to the next `</script>`.
std::vector<std::string> inlineScriptHashes(std::string_view page);

}  // namespace palvinor
