/*
 * Validates fields of a parsed JSON request body. Free helpers trim white space and test e-mail
 * syntax. BodyFields reads one field per call and returns its value or nothing, adding at most one
 * message per failed field, so a route reads all its fields first and then calls finish() to
 * refuse every problem in one 400.
 */
#include "http/validation.hpp"

#include <algorithm>
#include <cctype>

#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

// The cast to unsigned char keeps bytes above 0x7F from reaching isspace as negative values, which
// is undefined.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string trimmedText(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

namespace {

bool isLocalChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+/=?^_`{|}~.-").find(c) != std::string_view::npos;
}

bool isDomainLabel(std::string_view label) {
  // A label has 1 to 63 letters, digits or hyphens, and may not start or end with a hyphen.
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
    return false;
  }
  return std::all_of(label.begin(), label.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  });
}

}  // namespace

bool isEmailAddress(std::string_view text) {
  // 254 characters is the limit for the whole text; the local part is held to 64 below.
  if (text.size() > 254) return false;
  const auto at = text.find('@');
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const auto local = text.substr(0, at);
  const auto domain = text.substr(at + 1);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos ||
      !std::all_of(local.begin(), local.end(), isLocalChar)) {
    return false;
  }
  // A domain without any dot, such as "localhost", is refused.
  if (domain.find('.') == std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= domain.size()) {
    const auto dot = domain.find('.', start);
    const auto label = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (!isDomainLabel(label)) return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

std::optional<std::string> BodyFields::requiredString(const std::string& field) {
  auto it = body_.find(field);
  if (it == body_.end() || !it->is_string()) {
    problems_.push_back(field + " must be a string");
    return std::nullopt;
  }
  // White space alone is refused, yet the returned value keeps its original spacing.
  if (trimmedText(it->get<std::string>()).empty()) {
    problems_.push_back(field + " should not be empty");
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::optional<std::string> BodyFields::optionalString(const std::string& field) {
  auto it = body_.find(field);
  // A missing or null field is simply absent and adds no message.
  if (it == body_.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    problems_.push_back(field + " must be a string");
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::optional<std::string> BodyFields::email(const std::string& field) {
  auto it = body_.find(field);
  if (it == body_.end() || !it->is_string()) {
    problems_.push_back(field + " must be an email");
    return std::nullopt;
  }
  std::string address = trimmedText(it->get<std::string>());
  // Lower-cases byte by byte after trimming, so surrounding spaces and upper-case letters are gone
  // before the syntax check.
  std::transform(address.begin(), address.end(), address.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!isEmailAddress(address)) {
    problems_.push_back(field + " must be an email");
    return std::nullopt;
  }
  return address;
}

std::optional<std::string> BodyFields::digits(const std::string& field, std::size_t count) {
  auto it = body_.find(field);
  if (it == body_.end() || !it->is_string()) {
    problems_.push_back(field + " must be a string");
    return std::nullopt;
  }
  const auto& text = it->get_ref<const std::string&>();
  // Only ASCII digits of exactly `count` pass. The value stays a string so leading zeros survive:
  // with count 6, "004217" passes, while "4217" adds "<field> must be 6 digits".
  if (text.size() != count ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    problems_.push_back(field + " must be " + std::to_string(count) + " digits");
    return std::nullopt;
  }
  return text;
}

std::optional<bool> BodyFields::optionalBoolean(const std::string& field) {
  auto it = body_.find(field);
  if (it == body_.end() || it->is_null()) return std::nullopt;
  if (!it->is_boolean()) {
    problems_.push_back(field + " must be a boolean value");
    return std::nullopt;
  }
  return it->get<bool>();
}

void BodyFields::finish() {
  // Messages stay in the order the fields were read; problems_ is moved into the refusal.
  if (!problems_.empty()) fail(400, std::move(problems_));
}

}  // namespace palvinor::sandbox
