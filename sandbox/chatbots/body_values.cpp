/*
 * Reads typed values out of a JSON request body. Each reader checks presence and type, and reports
 * a mismatch through fail(400, …) with a single message naming the field. chatbotName also
 * normalises the value before checking its length.
 */
#include "chatbots/body_values.hpp"

#include <cctype>

#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

// The limit is counted in characters (code points), not bytes.
constexpr std::size_t kMaxNameLength = 50;

// Counts UTF-8 code points by skipping continuation bytes (top bits 10). "é" is two bytes and
// counts as 1.
std::size_t utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace

std::int64_t requiredInteger(const nlohmann::json& body, const std::string& field) {
  // is_number_integer rejects 3.0 and the string "3".
  if (!body.contains(field) || !body.at(field).is_number_integer()) {
    fail(400, std::vector<std::string>{field + " must be an integer number"});
  }
  return body.at(field).get<std::int64_t>();
}

bool requiredBoolean(const nlohmann::json& body, const std::string& field) {
  if (!body.contains(field) || !body.at(field).is_boolean()) {
    fail(400, std::vector<std::string>{field + " must be a boolean value"});
  }
  return body.at(field).get<bool>();
}

std::vector<std::string> stringList(const nlohmann::json& body, const std::string& field) {
  if (!body.contains(field) || !body.at(field).is_array()) {
    fail(400, std::vector<std::string>{field + " must be an array"});
  }
  std::vector<std::string> out;
  // The first non-string item rejects the whole list.
  for (const auto& item : body.at(field)) {
    if (!item.is_string())
      fail(400, std::vector<std::string>{"each value in " + field + " must be a string"});
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::string chatbotName(const nlohmann::json& body, const std::string& field) {
  if (!body.contains(field) || !body.at(field).is_string()) {
    fail(400, std::vector<std::string>{field + " must be a string"});
  }
  std::string name = body.at(field).get<std::string>();
  // Only space, tab, CR and LF are trimmed; other whitespace stays.
  const auto first = name.find_first_not_of(" \t\r\n");
  const auto last = name.find_last_not_of(" \t\r\n");
  // An all-whitespace name trims to "" and is refused as empty. "  Bot  " becomes "Bot".
  name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
  if (name.empty()) fail(400, std::vector<std::string>{field + " should not be empty"});
  // The limit applies after trimming, so surrounding spaces do not count against it.
  if (utf8Length(name) > kMaxNameLength) {
    fail(400, std::vector<std::string>{field + " must be shorter than or equal to 50 characters"});
  }
  return name;
}

}  // namespace palvinor::sandbox
