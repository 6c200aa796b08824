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

// How a caller that sent an API key instead of a session is held back.
struct ApiKeyGrant {
  std::string keyId;
  // The one bot the key reaches; every bot of the account when empty.
  std::optional<std::string> chatbotId;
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
  // Set only while a request is served on an API key; never stored or answered.
  std::optional<ApiKeyGrant> viaApiKey;
};

// The record as "/auth/me" and the sign-in answers carry it.
nlohmann::json toJson(const User& user);

}  // namespace palvinor::sandbox
