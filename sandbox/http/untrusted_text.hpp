#pragma once

#include <string>
#include <string_view>

namespace palvinor::sandbox {

// Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Text from a request, made safe for a terminal line: control characters (C0, DEL and
// the C1 range a terminal also obeys), bytes that are not UTF-8 and the backslash
// itself come out as \xNN (backslash as \\), so a logged value can neither move the
// cursor, recolour the console nor pass for another line.
std::string escapeForLog(std::string_view text);

}  // namespace palvinor::sandbox
