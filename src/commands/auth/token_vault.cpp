/*
 * Reads, writes and deletes the single credential holding the refresh token. Each call opens it
 * through the store anew, and each failure is prefixed with the step that failed.
 */
#include "commands/auth/token_vault.hpp"

#include "lib/app_identity.hpp"

namespace palvinor {
namespace {

constexpr const char* kOpenPrefix = "keychain: ";
constexpr const char* kReadPrefix = "keychain read: ";
constexpr const char* kWritePrefix = "keychain write: ";
constexpr const char* kDeletePrefix = "keychain delete: ";

}  // namespace

// Every function here opens this name, so they all address the same single entry.
CredentialName sessionCredentialName() {
  return {kAppIdentifier, "refresh_token", "Palvinor session"};
}

Result<std::optional<std::string>> read_refresh_token(CredentialStore& store) {
  using Answer = Result<std::optional<std::string>>;
  auto entry = store.open(sessionCredentialName());
  if (!entry.ok()) return Answer::failure(kOpenPrefix + entry.error().text);
  auto secret = entry.value()->readSecret();
  if (secret.ok()) return Answer::success(std::move(secret.value()));
  // A missing entry is the normal signed-out state, not an error.
  if (secret.error().kind == StoreErrorKind::NoEntry) return Answer::success(std::nullopt);
  return Answer::failure(kReadPrefix + secret.error().text);
}

Status store_refresh_token(CredentialStore& store, std::string_view token) {
  auto entry = store.open(sessionCredentialName());
  if (!entry.ok()) return Status::failure(kOpenPrefix + entry.error().text);
  auto written = entry.value()->writeSecret(token);
  if (!written.ok()) return Status::failure(kWritePrefix + written.error().text);
  return Status::success();
}

Status delete_refresh_token(CredentialStore& store) {
  auto entry = store.open(sessionCredentialName());
  if (!entry.ok()) return Status::failure(kOpenPrefix + entry.error().text);
  auto deleted = entry.value()->deleteCredential();
  // Deleting an absent entry counts as success, so logout and a refused refresh both succeed when
  // nothing was stored.
  if (deleted.ok() || deleted.error().kind == StoreErrorKind::NoEntry) return Status::success();
  return Status::failure(kDeletePrefix + deleted.error().text);
}

}  // namespace palvinor
