#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace palvinor::sandbox {

namespace user_type {
inline constexpr const char* kBusinessOwner = "BUSINESS_OWNER";
inline constexpr const char* kSuperAdmin = "SUPER_ADMIN";
inline constexpr const char* kAdmin = "ADMIN";
inline constexpr const char* kTeamMember = "TEAM_MEMBER";
}  // namespace user_type

struct Phone {
  std::string countryCode;
  std::string number;
};

struct User {
  std::string id;
  // The customer account the user works in: the owner's own id for owners, the
  // inviting owner's id for admins and team members.
  std::string accountId;
  std::string email;
  std::string type;
  std::string role;
  std::string firstName;
  std::string lastName;
  std::optional<Phone> phone;
  // Object of booleans; absent for everyone but admins.
  std::optional<nlohmann::json> adminPermissions;
  nlohmann::json profilePictures = nlohmann::json::array();
  std::string createdAt;
  std::string updatedAt;
};

// The record as "/auth/me" and the sign-in answers carry it.
nlohmann::json toJson(const User& user);

}  // namespace palvinor::sandbox
