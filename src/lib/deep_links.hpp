#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvinor {

// The one deep link the program admits: "palvinor://conversation/<id>", where
// the first path segment is 24 hexadecimal digits (either case). Later path
// segments, a query and a fragment are ignored. Answers the identifier as
// written, or nothing when the link is refused.
std::optional<std::string> conversationIdFromLink(std::string_view url);

inline constexpr const char* kDeepLinkScheme = "palvinor";
inline constexpr const char* kConversationLinkHost = "conversation";
inline constexpr const char* kConversationEvent = "deep-link:conversation";
inline constexpr const char* kRejectedDeepLinkLog = "[SECURITY] Rejected deep link: ";

}  // namespace palvinor
