#pragma once

#include "credentials/credential_store.hpp"

namespace palvinor {

// Credentials in the desktop's Secret Service (GNOME Keyring, KWallet…)
// through libsecret. Each credential is one item whose attributes are its
// service and account; the secret is stored as text/plain.
class SecretServiceStore : public CredentialStore {
 public:
  // Make the store on the main thread before any worker uses it (see the
  // constructor's note).
  SecretServiceStore();

 protected:
  StoreOutcome<std::unique_ptr<CredentialEntry>> openEntry(const CredentialName& name) override;
};

}  // namespace palvinor
