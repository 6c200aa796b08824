#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

bool isEmailAddress(std::string_view text);

// Without leading and trailing white space.
std::string trimmedText(std::string_view text);

// Reads fields of a JSON object body, collecting one message per failed rule the way
// class-validator does, then refuses them all at once with finish().
class BodyFields {
 public:
  explicit BodyFields(const nlohmann::json& body) : body_(body) {}

  std::optional<std::string> requiredString(const std::string& field);
  std::optional<std::string> optionalString(const std::string& field);
  // Trimmed and lower-cased.
  std::optional<std::string> email(const std::string& field);
  std::optional<std::string> digits(const std::string& field, std::size_t count);
  std::optional<bool> optionalBoolean(const std::string& field);

  // Throws a 400 with the collected messages, if any.
  void finish();

 private:
  const nlohmann::json& body_;
  std::vector<std::string> problems_;
};

}  // namespace palvinor::sandbox
