#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvinor::sandbox {

// RFC 4648 section 5 alphabet, without padding (as JWTs use it).
std::string base64UrlEncode(std::string_view bytes);

// Accepts only unpadded base64url; anything else is no value.
std::optional<std::string> base64UrlDecode(std::string_view text);

}  // namespace palvinor::sandbox
