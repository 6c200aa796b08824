#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace palvinor {

// Replaces the program file at `target` with `contents` in one step: the new
// file is written beside it, flushed to disk, given the old file's mode, and
// renamed over it, so a crash leaves either the old or the new program, never
// a torn one. Refuses targets that are not a regular file the user owns (a
// system-wide installation is the package manager's to update).
Status replaceExecutable(const std::string& target, std::string_view contents);

}  // namespace palvinor
