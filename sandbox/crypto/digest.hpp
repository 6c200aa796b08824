#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

std::string sha256Hex(std::string_view data);

std::vector<unsigned char> hmacSha256(const std::vector<unsigned char>& key, std::string_view data);

// Comparison whose duration does not depend on where the inputs differ.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace palvinor::sandbox
