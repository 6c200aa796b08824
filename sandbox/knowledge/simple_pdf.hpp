#pragma once

#include <string>
#include <vector>

namespace palvinor::sandbox {

// A valid one-page PDF that shows `lines` (ASCII) in Helvetica, one under the other, with
// a text layer a PDF reader extracts: the demo library's PDFs and the tests' fixtures.
std::string simplePdf(const std::vector<std::string>& lines);

}  // namespace palvinor::sandbox
