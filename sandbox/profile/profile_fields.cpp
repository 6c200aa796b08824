/*
 * Reads the body of a profile update into a ProfileChange. Every failed rule is gathered into one
 * list, and the request fails with a single 400 listing them all. The helpers for optional text
 * and the phone add to that same list rather than throwing. changesPhone then compares the result
 * with the stored user.
 */
#include "profile/profile_fields.hpp"

#include <vector>

#include "http/http_error.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

constexpr std::size_t kMaxNamePart = 60;
constexpr std::size_t kMaxEmail = 255;
constexpr std::size_t kMaxPhoneNumber = 20;

bool isCountryCode(const std::string& text) {
  // A leading plus is optional; the rest must be one or more digits, with the whole text at most 5
  // characters. So "+1234" passes, while "+12345" and "+" fail.
  const std::size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
  if (text.size() - start < 1 || text.size() > 5) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

bool isPhoneNumber(const std::string& text) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != ' ' && c != '-') {
      return false;
    }
  }
  // At least one digit is needed, so an empty number, or one made only of spaces and hyphens,
  // fails.
  return digit && text.size() <= kMaxPhoneNumber;
}

std::optional<std::string> optionalText(const nlohmann::json& body, const char* field,
                                        std::vector<std::string>& problems) {
  // An absent field and a JSON null both read as not given; any other non-string is listed as a
  // problem.
  if (!body.contains(field) || body.at(field).is_null()) return std::nullopt;
  if (!body.at(field).is_string()) {
    problems.push_back(std::string(field) + " must be a string");
    return std::nullopt;
  }
  return body.at(field).get<std::string>();
}

std::optional<std::optional<Phone>> readPhone(const nlohmann::json& body,
                                              std::vector<std::string>& problems) {
  // Three outcomes: no key keeps the stored phone, null clears it, and an object always yields a
  // phone, even one with listed problems, because those problems fail the request anyway.
  if (!body.contains("phone")) return std::nullopt;
  const auto& phone = body.at("phone");
  if (phone.is_null()) return std::optional<Phone>();
  if (!phone.is_object()) {
    problems.push_back("phone must be an object");
    return std::nullopt;
  }
  const auto code = trimmedText(optionalText(phone, "countryCode", problems).value_or(""));
  const auto number = trimmedText(optionalText(phone, "number", problems).value_or(""));
  const auto countryCode = code.empty() ? std::string("+1") : code;
  if (!isCountryCode(countryCode)) problems.push_back("phone.countryCode must be like +1");
  if (!isPhoneNumber(number)) {
    problems.push_back("phone.number must hold digits, spaces or hyphens (at most 20)");
  }
  return std::optional<Phone>(Phone{countryCode, number});
}

}  // namespace

ProfileChange readProfileChange(const nlohmann::json& body) {
  std::vector<std::string> problems;
  ProfileChange change;
  const auto name = trimmedText(optionalText(body, "name", problems).value_or(""));
  // Splits at the first space after trimming. "A B C" gives first name "A" and last name "B C"; a
  // missing or one-word name fails.
  const auto space = name.find(' ');
  if (space == std::string::npos) {
    problems.push_back("name must hold a first and a last name");
  } else {
    change.firstName = name.substr(0, space);
    change.lastName = trimmedText(name.substr(space + 1));
    if (change.firstName.size() > kMaxNamePart || change.lastName.size() > kMaxNamePart) {
      problems.push_back("first and last name must be at most 60 characters each");
    }
  }
  change.phone = readPhone(body, problems);
  if (auto email = optionalText(body, "email", problems)) {
    // The raw text only decides whether an email was sent. The stored value comes from
    // BodyFields::email, and an empty result or one over 255 characters is listed as a problem.
    BodyFields fields(body);
    change.email = fields.email("email");
    if (!change.email || change.email->size() > kMaxEmail) {
      problems.push_back("email must be an email");
    }
  }
  change.photoId = optionalText(body, "photoId", problems);
  if (auto otp = optionalText(body, "otp", problems)) {
    if (otp->size() != 6 || otp->find_first_not_of("0123456789") != std::string::npos) {
      problems.push_back("otp must be 6 digits");
    }
    change.otp = otp;
  }
  if (!problems.empty()) fail(400, problems);
  return change;
}

bool changesPhone(const ProfileChange& change, const User& user) {
  if (!change.phone) return false;
  const Phone stored = user.phone.value_or(Phone{});
  const Phone wanted = change.phone->value_or(Phone{});
  return stored.countryCode != wanted.countryCode || stored.number != wanted.number;
}

}  // namespace palvinor::sandbox
