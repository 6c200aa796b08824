/*
 * Serves the signed-in user's own profile endpoints. A change that needs proof takes two requests.
 * First a start route issues a code through ProfileCodes and hands it to deps.deliver. Then a
 * later request carries the code, which is checked with the same purpose and target before
 * anything is stored. Photos are uploaded first and are attached to the profile only when an
 * update names their id. Deletion removes the account's data at once, after its code is accepted.
 */
#include "profile/profile_routes.hpp"

#include <string_view>

#include "account/public_files.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"
#include "profile/account_removal.hpp"
#include "profile/profile_fields.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxPhotoBytes = 5 * 1024 * 1024;
constexpr std::size_t kMaxReasonLength = 2000;

// Changing the account needs the person, not a key.
const User& requireOwnSession(Context& c) {
  const auto& user = c.requireUser();
  requireSession(user);
  return user;
}

void requireFreeAddress(ProfileDependencies& deps, const User& user, const std::string& email) {
  const auto holder = deps.users.findByEmail(email);
  // The user's own address never counts as taken by someone else, so only another user holding it
  // gives 409.
  if (holder && holder->id != user.id) fail(409, "This email address is already in use");
}

Reply startEmailChange(ProfileDependencies& deps, Context& c) {
  const auto& user = requireOwnSession(c);
  BodyFields fields(c.body());
  auto email = fields.email("email");
  fields.finish();
  if (*email == user.email) fail(400, "This is already your email address");
  requireFreeAddress(deps, user, *email);
  // The code is bound to the new address as its target, so updateProfile must check it against
  // that same address.
  const auto code =
      deps.codes.issue(user.id, CodePurpose::kEmailChange, *email, deps.chatbots.clock());
  deps.deliver("email change code for " + *email + ": " + code);
  return ok({{"email", *email}}, "Verification code sent to " + *email);
}

// Profile changes (the phone) and resends of their code both mail the current address.
Reply startProfileChange(ProfileDependencies& deps, Context& c) {
  const auto& user = requireOwnSession(c);
  // Bound to the current address; issuing again replaces the live profile-change code, so a code
  // sent earlier stops matching.
  const auto code =
      deps.codes.issue(user.id, CodePurpose::kProfileChange, user.email, deps.chatbots.clock());
  deps.deliver("profile change code for " + user.email + ": " + code);
  return ok({{"email", user.email}}, "Verification code sent to your email");
}

json pictureOf(ProfileDependencies& deps, const User& user, const std::string& photoId) {
  const auto photo = findPublicFile(deps.chatbots.chatbots.db(), photoId);
  // Only a PNG or JPEG file stored under the user's own account can become a profile picture;
  // anything else answers 400.
  if (!photo || photo->accountId != user.accountId ||
      (photo->mimeType != "image/png" && photo->mimeType != "image/jpeg")) {
    fail(400, "Photo not found: upload it again");
  }
  const auto url = publicFileUrl(deps.chatbots, photo->id);
  return {{"id", photo->id}, {"cdnUrl", url}, {"url", url}};
}

Reply updateProfile(ProfileDependencies& deps, Context& c) {
  auto user = requireOwnSession(c);
  const auto change = readProfileChange(c.body());
  // An email equal to the stored one is not a change and needs no code. The email branch comes
  // first, so a request that changes both email and phone is checked only against the email-change
  // code.
  const bool newEmail = change.email && *change.email != user.email;
  if (newEmail) {
    requireFreeAddress(deps, user, *change.email);
    if (!change.otp) fail(400, "Verification code required to change your email");
    requireAccepted(deps.codes.check(user.id, CodePurpose::kEmailChange, *change.email, *change.otp,
                                     deps.chatbots.clock()));
  } else if (changesPhone(change, user)) {
    if (!change.otp) fail(400, "Verification code required to change your phone number");
    requireAccepted(deps.codes.check(user.id, CodePurpose::kProfileChange, user.email, *change.otp,
                                     deps.chatbots.clock()));
  }
  // Names are always overwritten, since readProfileChange requires a name in every request; email,
  // phone and photo change only when sent.
  user.firstName = change.firstName;
  user.lastName = change.lastName;
  if (newEmail) user.email = *change.email;
  if (change.phone) user.phone = *change.phone;
  // Pictures are appended, never replaced, so earlier ones stay in the list.
  if (change.photoId) user.profilePictures.push_back(pictureOf(deps, user, *change.photoId));
  user.updatedAt = toIsoUtc(deps.chatbots.clock());
  deps.users.updateProfile(user);
  return ok({{"user", toJson(user)}}, "Profile updated");
}

bool startsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

// The stated type must be PNG or JPEG, and the bytes must say so too.
bool isPngOrJpeg(const httplib::MultipartFormData& part) {
  // The declared content type and the file's leading signature bytes must agree, so a PNG declared
  // as JPEG fails.
  if (part.content_type == "image/png") {
    return startsWith(part.content, std::string_view("\x89PNG\r\n\x1a\n", 8));
  }
  if (part.content_type == "image/jpeg") return startsWith(part.content, "\xff\xd8\xff");
  return false;
}

Reply uploadPhoto(ProfileDependencies& deps, Context& c) {
  const auto& user = c.requireUser();
  const auto& request = c.request();
  if (!request.is_multipart_form_data()) fail(400, "Send the photo as a multipart form");
  // Exactly one multipart part named files is accepted; none, or more than one, fails with 400.
  const auto range = request.files.equal_range("files");
  if (range.first == range.second) fail(400, std::vector<std::string>{"files should not be empty"});
  if (std::next(range.first) != range.second) fail(400, "Send one photo at a time");
  const auto& part = range.first->second;
  // The size check comes before the type check, so an oversized file answers 413 whatever its
  // type.
  if (part.content.size() > kMaxPhotoBytes) fail(413, "Photo must be 5 MB or smaller.");
  if (!isPngOrJpeg(part)) fail(400, "Only PNG or JPEG images are allowed.");
  const auto stored = storePublicFile(deps.chatbots, user.accountId, part.filename,
                                      part.content_type, part.content);
  return created({{"files", json::array({stored})}}, "File uploaded");
}

Reply sendDeletionCode(ProfileDependencies& deps, Context& c) {
  const auto& user = requireOwnSession(c);
  const auto code =
      deps.codes.issue(user.id, CodePurpose::kAccountDeletion, user.email, deps.chatbots.clock());
  deps.deliver("account deletion code for " + user.email + ": " + code);
  return ok({{"email", user.email}}, "Verification code sent to your email");
}

Reply confirmDeletion(ProfileDependencies& deps, Context& c) {
  const auto& user = requireOwnSession(c);
  BodyFields fields(c.body());
  auto otp = fields.digits("otp", 6);
  auto reason = fields.optionalString("reason");
  fields.finish();
  // Body validation runs before the code check, so a malformed body does not use up one of the
  // code's five tries.
  if (reason && reason->size() > kMaxReasonLength) {
    fail(400, std::vector<std::string>{"reason must be at most 2000 characters"});
  }
  requireAccepted(deps.codes.check(user.id, CodePurpose::kAccountDeletion, user.email, *otp,
                                   deps.chatbots.clock()));
  // The service keeps the account for a grace period; the sandbox removes it at once, so
  // a test can see that nothing is left.
  removeAccountData(deps.chatbots.chatbots.db(), user);
  return ok({{"deleted", true}}, "Your account has been deleted");
}

}  // namespace

void addProfileRoutes(Router& router, ProfileDependencies deps) {
  const RouteBinder bind(std::move(deps));
  router.post("/user/initiate-email-change", bind(startEmailChange));
  router.post("/user/initiate-profile-update", bind(startProfileChange));
  // Shares the start handler with initiate-profile-update, so a resend issues a fresh code that
  // replaces the live one.
  router.post("/user/resend-verification-otp", bind(startProfileChange));
  router.patch("/user/update-profile", bind(updateProfile));
  router.post("/files", bind(uploadPhoto));
  router.post("/user/delete-otp", bind(sendDeletionCode));
  router.post("/user/verify-delete-otp", bind(confirmDeletion));
}

}  // namespace palvinor::sandbox
