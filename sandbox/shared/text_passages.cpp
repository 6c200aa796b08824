/*
 * Splits extracted text at blank lines into paragraphs and drops the whitespace-only ones.
 */
#include "shared/text_passages.hpp"

namespace palvinor::sandbox {

std::vector<std::string> paragraphsOf(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Using <= also visits a final empty tail, such as after a trailing "\n\n"; the blank check then
  // drops it.
  while (start <= text.size()) {
    auto end = text.find("\n\n", start);
    if (end == std::string::npos) end = text.size();
    auto part = text.substr(start, end - start);
    if (part.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(part);
    start = end + 2;
  }
  return out;
}

}  // namespace palvinor::sandbox
