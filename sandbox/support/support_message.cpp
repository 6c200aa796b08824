/*
 * Validates and normalises the JSON body of a contact-form message into a SupportMessage, and
 * formats a stored message as one escaped console line. Reader walks the body field by field,
 * trims each text and collects every failed rule instead of stopping at the first.
 * readSupportMessage then adds the length, e-mail, phone and type rules and calls finish last, so
 * one 400 lists every problem at once. supportLogLine only reads an already validated message and
 * escapes each typed value separately.
 */
#include "support/support_message.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "http/http_error.hpp"
#include "http/untrusted_text.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Trims with isspace on both ends, so a field of only spaces becomes empty and then fails the
// required check in Reader::text.
std::string trimmed(std::string_view text) {
  // The cast to unsigned char keeps bytes above 0x7F, such as UTF-8 lead bytes, from reaching
  // isspace as negative values.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Characters, not bytes: JSON bodies are UTF-8 by the time a route sees them.
std::size_t characterCount(std::string_view text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "é" is the
  // two bytes C3 A9; only C3 counts, so it adds 1.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Collects validation messages across all fields of one body; finish must be called after the last
// check, or the collected problems are dropped.
class Reader {
 public:
  explicit Reader(const json& body) : body_(body) {}

  // A missing or null field reports "should not be empty" only when required, while a present
  // non-string always reports "must be a string". The returned value is trimmed, and an optional
  // field may come back as an empty string.
  std::optional<std::string> text(const json& object, const std::string& field,
                                  const std::string& label, bool required) {
    const auto it = object.find(field);
    if (it == object.end() || it->is_null()) {
      if (required) problems_.push_back(label + " should not be empty");
      return std::nullopt;
    }
    if (!it->is_string()) {
      problems_.push_back(label + " must be a string");
      return std::nullopt;
    }
    auto value = trimmed(it->get<std::string>());
    if (required && value.empty()) {
      problems_.push_back(label + " should not be empty");
      return std::nullopt;
    }
    return value;
  }

  // Reads a top-level field of the body, using the field name itself as the label in messages.
  std::optional<std::string> text(const std::string& field, bool required) {
    return text(body_, field, field, required);
  }

  void problem(std::string text) { problems_.push_back(std::move(text)); }

  // Throws one 400 carrying all collected messages, and does nothing when there are none.
  void finish() {
    if (!problems_.empty()) fail(400, std::move(problems_));
  }

 private:
  const json& body_;
  std::vector<std::string> problems_;
};

}  // namespace

SupportMessage readSupportMessage(const json& body) {
  Reader reader(body);
  SupportMessage out;
  if (auto name = reader.text("name", true)) {
    // The limit is checked on the trimmed text. The message repeats the constant's value of 50, so
    // the two change together.
    if (characterCount(*name) > kSupportNameMaxChars) {
      reader.problem("name must be shorter than or equal to 50 characters");
    }
    out.name = *name;
  }
  if (auto email = reader.text("email", true)) {
    if (!isEmailAddress(*email)) reader.problem("email must be an email");
    out.email = *email;
  }
  if (auto message = reader.text("message", true)) {
    // The 10-character minimum is checked after trimming, so padding with spaces does not count.
    if (characterCount(*message) < kSupportMessageMinChars) {
      reader.problem("message must be longer than or equal to 10 characters");
    }
    out.message = *message;
  }
  if (const auto phone = body.find("phone"); phone != body.end() && !phone->is_null()) {
    if (!phone->is_object()) {
      reader.problem("phone must be an object");
    } else {
      auto number = reader.text(*phone, "number", "phone.number", true);
      auto code = reader.text(*phone, "countryCode", "phone.countryCode", false);
      // A missing or empty countryCode falls back to "+1". Without a valid number no phone is set,
      // and the number's problem has already been recorded.
      if (number) out.phone = SupportPhone{code && !code->empty() ? *code : "+1", *number};
    }
  }
  // A companyName that trims to empty is treated as absent rather than stored as "".
  if (auto company = reader.text("companyName", false); company && !company->empty()) {
    out.companyName = *company;
  }
  const auto type = reader.text("type", true);
  if (type && *type != "SUPPORT")
    reader.problem("type must be one of the following values: SUPPORT");
  // The type is copied even when it is not SUPPORT, but finish below then throws, so the caller
  // never gets it back.
  if (type) out.type = *type;
  reader.finish();
  return out;
}

// Field order in the line is name, email, optional company, optional phone, then the message, each
// passed through escapeForLog on its own.
std::string supportLogLine(const SupportMessage& message) {
  std::string line = "support message from " + escapeForLog(message.name) + " <" +
                     escapeForLog(message.email) + ">";
  if (message.companyName) line += " of " + escapeForLog(*message.companyName);
  if (message.phone) {
    line += ", phone " + escapeForLog(message.phone->countryCode) + " " +
            escapeForLog(message.phone->number);
  }
  return line + ": " + escapeForLog(message.message);
}

}  // namespace palvinor::sandbox
