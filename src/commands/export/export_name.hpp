#pragma once

#include <string>
#include <string_view>

namespace palvinor {

// The file name proposed in the save dialog for a suggested export name: NUL
// and the nine characters no file system of ours accepts are skipped, at most 120
// characters are kept, white space is trimmed and leading dots removed (no
// hidden files). Never empty: "export.csv" stands in for nothing.
std::string cleanExportName(std::string_view suggested);

}  // namespace palvinor
