#pragma once

#include <string>
#include <vector>

namespace palvinor::sandbox {

// The blank-line separated paragraphs of an extracted text, blank ones dropped: the unit
// a citation quotes from, for chat documents and trained knowledge files alike.
std::vector<std::string> paragraphsOf(const std::string& text);

}  // namespace palvinor::sandbox
