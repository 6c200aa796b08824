#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace palvinor::sandbox {

// Small readers for body fields the shared validator does not cover. Each refuses a
// wrong type with a 400 naming the field.
std::int64_t requiredInteger(const nlohmann::json& body, const std::string& field);
bool requiredBoolean(const nlohmann::json& body, const std::string& field);
std::vector<std::string> stringList(const nlohmann::json& body, const std::string& field);
// A trimmed name of 1 to 50 characters.
std::string chatbotName(const nlohmann::json& body, const std::string& field);

}  // namespace palvinor::sandbox
