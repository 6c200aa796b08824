#pragma once

#include <string_view>

namespace palvinor::sandbox {

// The desktop app origin and the local development origins; nobody else may read answers.
bool isAllowedOrigin(std::string_view origin);

// The visitor calls of the web widget ("/api/embed/…"), which customers' pages make from
// their own origins: any origin may read them. They carry no user token; each checks the
// bot's domain allowlist itself.
bool isOpenToAnyOrigin(std::string_view path);

inline constexpr const char* kCorsAllowedMethods = "GET, POST, PUT, PATCH, DELETE";
inline constexpr const char* kCorsAllowedHeaders = "Authorization, Content-Type";

}  // namespace palvinor::sandbox
