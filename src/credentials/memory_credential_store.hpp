#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "credentials/credential_store.hpp"

namespace palvinor {

// Credentials kept in this process only; for tests and the command harness.
// Safe to use from several threads.
class MemoryCredentialStore : public CredentialStore {
 public:
  enum class Operation { Open, Read, Write, Delete };

  // Test hook: every later `operation` fails with `error` (nullopt lifts it).
  void failWith(Operation operation, std::optional<StoreError> error);

 protected:
  StoreOutcome<std::unique_ptr<CredentialEntry>> openEntry(const CredentialName& name) override;

 private:
  class Entry;
  using Key = std::pair<std::string, std::string>;

  std::optional<StoreError> failureFor(Operation operation) const;

  mutable std::mutex mutex_;
  std::map<Key, std::string> secrets_;
  std::map<Operation, StoreError> failures_;
};

}  // namespace palvinor
