#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

// One CSV field as RFC 4180 writes it: quoted (with inner quotes doubled) when it holds a
// comma, a quotation mark, a line break or leading/trailing space; as it is otherwise.
std::string csvField(std::string_view value);

// One record, its fields joined by commas and ended by CRLF.
std::string csvRecord(const std::vector<std::string>& fields);

}  // namespace palvinor::sandbox
