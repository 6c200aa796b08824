/*
 * Turns a User into the JSON account record: "name" joins first and last name with a space only
 * when a last name exists, and "isEmailVerified" is always true. "phone" and "adminPermissions"
 * appear only when set, and viaApiKey is never written.
 */
#include "core/user.hpp"

namespace palvinor::sandbox {

nlohmann::json toJson(const User& user) {
  nlohmann::json json = {
      {"id", user.id},
      {"accountId", user.accountId},
      {"email", user.email},
      {"type", user.type},
      {"role", user.role},
      {"firstName", user.firstName},
      {"lastName", user.lastName},
      {"name", user.firstName + (user.lastName.empty() ? "" : " " + user.lastName)},
      {"isEmailVerified", true},
      {"profilePictures", user.profilePictures},
      {"createdAt", user.createdAt},
      {"updatedAt", user.updatedAt},
  };
  if (user.phone) {
    json["phone"] = {{"countryCode", user.phone->countryCode}, {"number", user.phone->number}};
  }
  if (user.adminPermissions) json["adminPermissions"] = *user.adminPermissions;
  return json;
}

}  // namespace palvinor::sandbox
