#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvinor::sandbox {

// Where a branded domain's CNAME record must point; the dev profile's edge host.
inline constexpr const char* kEdgeHost = "edge.palvinor.com";

// The host name as stored (trimmed, lower-cased), or nothing when it is not one: at least
// two dot-separated labels of letters, digits and inner hyphens, 63 characters a label and
// 253 in all.
std::optional<std::string> normalizedDomainName(std::string_view text);

}  // namespace palvinor::sandbox
