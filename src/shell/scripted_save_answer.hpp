#pragma once

#include <string>

#include "shell/shell.hpp"

namespace palvinor {

// The answer a scripted save dialog gives (the headless shell, and test builds
// of the real one): "cancel"; a URI ("scheme://…"), standing for a location
// without a file-system path; a folder, in which the proposed name is used; or
// a file path.
SaveDialogAnswer scriptedSaveAnswer(const std::string& script, const std::string& proposedName);

}  // namespace palvinor
