#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/user.hpp"

namespace palvinor::sandbox {

// What PATCH /user/update-profile asks for, read and checked.
struct ProfileChange {
  std::string firstName;
  std::string lastName;
  // Nothing: keep the stored phone. A value of nothing: remove it.
  std::optional<std::optional<Phone>> phone;
  std::optional<std::string> email;  // trimmed, lower-cased
  std::optional<std::string> photoId;
  std::optional<std::string> otp;
};

// Throws a 400 listing every failed rule. `name` splits at its first space into first and
// last name; both parts must be there. A phone's blank country code becomes "+1".
ProfileChange readProfileChange(const nlohmann::json& body);

// Whether the change's phone differs from the stored one (missing counting as empty).
bool changesPhone(const ProfileChange& change, const User& user);

}  // namespace palvinor::sandbox
