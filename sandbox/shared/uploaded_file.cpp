/*
 * Reduces an uploaded file's sent name to a display name, and checks that bytes claimed as text
 * are readable.
 */
#include "shared/uploaded_file.hpp"

#include "http/untrusted_text.hpp"

namespace palvinor::sandbox {

std::string displayFileName(const std::string& sentName) {
  // With no separator, npos + 1 wraps to 0 and the whole name is kept.
  auto name = sentName.substr(sentName.find_last_of("/\\") + 1);
  return name.empty() ? "document" : name;
}

bool isReadableText(std::string_view bytes) {
  return !bytes.empty() && bytes.find('\0') == std::string_view::npos && isValidUtf8(bytes);
}

}  // namespace palvinor::sandbox
