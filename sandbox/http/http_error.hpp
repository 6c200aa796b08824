#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace palvinor::sandbox {

// A refusal that reaches the client as it is: status plus `message` (a text, or a list
// of texts for validation failures).
class HttpError : public std::runtime_error {
 public:
  HttpError(int status, std::string message)
      : std::runtime_error(message), status_(status), message_(std::move(message)) {}
  HttpError(int status, std::vector<std::string> messages)
      : std::runtime_error(messages.empty() ? "" : messages.front()),
        status_(status),
        message_(std::move(messages)) {}

  int status() const { return status_; }
  const nlohmann::json& message() const { return message_; }

 private:
  int status_;
  nlohmann::json message_;
};

[[noreturn]] inline void fail(int status, std::string message) {
  throw HttpError(status, std::move(message));
}

[[noreturn]] inline void fail(int status, std::vector<std::string> messages) {
  throw HttpError(status, std::move(messages));
}

}  // namespace palvinor::sandbox
