#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "lib/command_table.hpp"
#include "shell/shell.hpp"

namespace palvinor {

// Creates or replaces the file at `path` with exactly these bytes. Fails with
// "write: " and the system's text; a partly written file may remain.
Status writeExportFile(const std::string& path, std::string_view contents);

// `export_file` (suggestedName, contents) → true when written, false when the
// user cancelled the save dialog.
void registerExportCommands(CommandTable& table, Shell& shell);

}  // namespace palvinor
