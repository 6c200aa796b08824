#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace palvinor::sandbox {

// Record identifiers look like the real service's: 24 lower-case hex digits.
std::string newId();

// Stable identifiers for seeded records, so tests and bookmarks survive restarts.
// The area keeps numbering of different record kinds apart.
std::string stableId(std::uint8_t area, std::uint32_t number);

bool isId(std::string_view text);

}  // namespace palvinor::sandbox
