#pragma once

#include <string_view>

namespace palvinor::sandbox {

// The desktop app origin and the local development origins; nobody else may read answers.
bool isAllowedOrigin(std::string_view origin);

inline constexpr const char* kCorsAllowedMethods = "GET, POST, PUT, PATCH, DELETE";
inline constexpr const char* kCorsAllowedHeaders = "Authorization, Content-Type";

}  // namespace palvinor::sandbox
