#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace palvinor::sandbox {

// JSON text of a value that may hold bytes from outside: a string that is not UTF-8
// gets U+FFFD where its bad bytes were instead of the exception dump() would throw.
inline std::string jsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace palvinor::sandbox
