#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace palvinor::sandbox {

std::string reasonPhrase(int status);

// The error body a NestJS service sends: `message`, `statusCode`, and `error` (the
// reason phrase) unless the message already is the reason phrase.
nlohmann::json errorBody(int status, const nlohmann::json& message);

}  // namespace palvinor::sandbox
