#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace palvinor::sandbox {

// One searchable piece of a bot's knowledge, with what a citation of it says. Knowledge,
// chat documents and the reply composer all speak it, so it lives below them.
struct Passage {
  std::string text;
  nlohmann::json citation;  // source, pageTitle, text, pageStart, pageEnd
};

}  // namespace palvinor::sandbox
