#pragma once

#include "credentials/credential_store.hpp"

namespace palvinor {

// Credentials in the desktop's Secret Service (GNOME Keyring, KWallet…)
// through libsecret. Each credential is one item whose attributes are its
// service and account; the secret is stored as text/plain.
class SecretServiceStore : public CredentialStore {
 public:
  // Connects to the Secret Service ahead of the first use. libsecret keeps the
  // connection and its session for the process, so the UI's first question
  // ("is there a session?") does not wait for the bus handshake. Blocking;
  // call it on a worker thread. Failures are left for the real use to report.
  static void connectAhead();

 protected:
  StoreOutcome<std::unique_ptr<CredentialEntry>> openEntry(const CredentialName& name) override;
};

}  // namespace palvinor
