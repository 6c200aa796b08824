/*
 * Keeps secrets in a map keyed by service and account, guarded by one mutex that every entry locks
 * through its reference to the store. failWith plants an error that failureFor returns before an
 * operation touches the map, so a test can make opens, reads, writes or deletes fail.
 */
#include "credentials/memory_credential_store.hpp"

namespace palvinor {

class MemoryCredentialStore::Entry : public CredentialEntry {
 public:
  // Holds a reference, so the store must outlive every entry it opens.
  Entry(MemoryCredentialStore& store, Key key) : store_(store), key_(std::move(key)) {}

  StoreStatus deleteCredential() override {
    std::lock_guard lock(store_.mutex_);
    if (auto failure = store_.failureFor(Operation::Delete)) return *failure;
    // erase returns how many were removed; zero means there was no such credential.
    if (store_.secrets_.erase(key_) == 0) return StoreError::noEntry();
    return storeSuccess();
  }

 protected:
  StoreOutcome<std::string> fetchSecret() override {
    std::lock_guard lock(store_.mutex_);
    if (auto failure = store_.failureFor(Operation::Read)) return *failure;
    auto found = store_.secrets_.find(key_);
    if (found == store_.secrets_.end()) return StoreError::noEntry();
    return found->second;
  }

  StoreStatus replaceSecret(std::string_view secret) override {
    std::lock_guard lock(store_.mutex_);
    if (auto failure = store_.failureFor(Operation::Write)) return *failure;
    // Creates or overwrites; the label is not stored.
    store_.secrets_[key_] = std::string(secret);
    return storeSuccess();
  }

 private:
  MemoryCredentialStore& store_;
  Key key_;
};

void MemoryCredentialStore::failWith(Operation operation, std::optional<StoreError> error) {
  std::lock_guard lock(mutex_);
  if (error) {
    failures_.insert_or_assign(operation, std::move(*error));
  } else {
    failures_.erase(operation);
  }
}

// Reads failures_ without locking; every caller already holds mutex_.
std::optional<StoreError> MemoryCredentialStore::failureFor(Operation operation) const {
  auto found = failures_.find(operation);
  if (found == failures_.end()) return std::nullopt;
  return found->second;
}

StoreOutcome<std::unique_ptr<CredentialEntry>> MemoryCredentialStore::openEntry(
    const CredentialName& name) {
  {
    // Locked only for the failure check; the new entry holds no lock.
    std::lock_guard lock(mutex_);
    if (auto failure = failureFor(Operation::Open)) return *failure;
  }
  return std::unique_ptr<CredentialEntry>(
      std::make_unique<Entry>(*this, Key{name.service, name.account}));
}

}  // namespace palvinor
