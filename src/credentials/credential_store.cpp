/*
 * Runs the checks every backend shares around the virtual calls: a secret is checked as text
 * before it is written and after it is read, and an entry opens only when both service and account
 * are set.
 */
#include "credentials/credential_store.hpp"

#include "credentials/utf16_length.hpp"

namespace palvinor {

StoreOutcome<std::string> CredentialEntry::readSecret() {
  auto secret = fetchSecret();
  // When utf16Length yields no count, a secret that was fetched successfully is reported as
  // badEncoding instead.
  if (secret.ok() && !utf16Length(secret.value())) return StoreError::badEncoding();
  return secret;
}

StoreStatus CredentialEntry::writeSecret(std::string_view secret) {
  auto units = utf16Length(secret);
  if (!units) return StoreError::badEncoding();
  if (*units > kSecretLimitUtf16Units) return StoreError::tooLong("secret", kSecretLimitUtf16Units);
  return replaceSecret(secret);
}

StoreOutcome<std::unique_ptr<CredentialEntry>> CredentialStore::open(const CredentialName& name) {
  if (name.service.empty()) return StoreError::invalid("service", "empty");
  if (name.account.empty()) return StoreError::invalid("account", "empty");
  return openEntry(name);
}

}  // namespace palvinor
