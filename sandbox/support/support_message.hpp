#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace palvinor::sandbox {

struct SupportPhone {
  std::string countryCode;
  std::string number;
};

// A message sent from the app's contact form, as the service accepts it.
struct SupportMessage {
  std::string name;
  std::string email;
  std::string message;
  std::optional<SupportPhone> phone;
  std::optional<std::string> companyName;
  std::string type;
};

inline constexpr std::size_t kSupportNameMaxChars = 50;
inline constexpr std::size_t kSupportMessageMinChars = 10;

// Reads the body of POST /contact-us, trimming the texts; throws a 400 listing every
// failed rule ("name should not be empty", "message must be longer than or equal to 10
// characters", …).
SupportMessage readSupportMessage(const nlohmann::json& body);

// The one console line for a recorded message, with everything the sender typed
// escaped so it stays one line and cannot drive the terminal.
std::string supportLogLine(const SupportMessage& message);

}  // namespace palvinor::sandbox
