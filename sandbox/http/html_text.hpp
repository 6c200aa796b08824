#pragma once

#include <string>
#include <string_view>

namespace palvinor::sandbox {

// Text made safe to place in an HTML page, as element content or a quoted attribute value:
// the five characters that could end either or start markup become entities.
std::string htmlEscape(std::string_view text);

}  // namespace palvinor::sandbox
