#pragma once

#include <string>
#include <string_view>

namespace palvinor::sandbox {

// The name an uploaded file is shown and stored under: the last segment of what the
// client sent ("document" when nothing is left). It is data only, never a path on disk.
std::string displayFileName(const std::string& sentName);

// Whether bytes claimed to be text really are: not empty, UTF-8 and free of NUL bytes.
bool isReadableText(std::string_view bytes);

}  // namespace palvinor::sandbox
