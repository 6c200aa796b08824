#pragma once

#include <optional>
#include <string>

namespace palvinor::testing {

// Sends `bytes` to 127.0.0.1:port on a fresh connection and reads until the
// peer closes. nullopt when the connection is refused.
std::optional<std::string> loopbackExchange(int port, const std::string& bytes);

// "GET <target> HTTP/1.1" with a Host header, as a browser sends it.
std::string getRequest(const std::string& target);

}  // namespace palvinor::testing
