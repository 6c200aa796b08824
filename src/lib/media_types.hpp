#pragma once

#include <string>
#include <string_view>

namespace palvinor {

// Media type for a file of the built UI, by its extension.
std::string mediaTypeForPath(std::string_view path);

}  // namespace palvinor
