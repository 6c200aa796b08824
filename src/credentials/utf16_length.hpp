#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace palvinor {

// How many UTF-16 code units the UTF-8 text takes (two for each character
// beyond the Basic Multilingual Plane), or nullopt when the text is not valid
// UTF-8 (bad sequences, overlong forms, encoded surrogates, values past
// U+10FFFF).
std::optional<std::size_t> utf16Length(std::string_view utf8);

}  // namespace palvinor
