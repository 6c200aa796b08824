#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "credentials/store_outcome.hpp"

namespace palvinor {

// Which credential an entry stands for. `label` is only what people see in
// their keyring manager; service and account identify it.
struct CredentialName {
  std::string service;
  std::string account;
  std::string label;
};

// The largest secret any backend accepts, in UTF-16 code units: the Windows
// credential store's limit (2560 bytes). Every backend enforces it so a token
// that works on one platform works on all.
inline constexpr std::size_t kSecretLimitUtf16Units = 1280;

// One credential, opened afresh for each operation: nothing is cached, so a
// change made outside the program shows up at the next call. Every backend
// gets the same checks on the secret's text.
class CredentialEntry {
 public:
  virtual ~CredentialEntry() = default;

  // The secret; StoreErrorKind::NoEntry when there is no such credential.
  StoreOutcome<std::string> readSecret();
  // Creates the credential or replaces its secret.
  StoreStatus writeSecret(std::string_view secret);
  // StoreErrorKind::NoEntry when there was nothing to delete.
  virtual StoreStatus deleteCredential() = 0;

 protected:
  virtual StoreOutcome<std::string> fetchSecret() = 0;
  virtual StoreStatus replaceSecret(std::string_view secret) = 0;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  StoreOutcome<std::unique_ptr<CredentialEntry>> open(const CredentialName& name);

 protected:
  virtual StoreOutcome<std::unique_ptr<CredentialEntry>> openEntry(const CredentialName& name) = 0;
};

}  // namespace palvinor
