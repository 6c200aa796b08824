#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// Which users have linked a Drive, and as which Google account. One link per user.
class DriveConnections {
 public:
  explicit DriveConnections(Database& db);

  void connect(const std::string& userId, const std::string& email, TimePoint at);
  void disconnect(const std::string& userId);
  // The linked Google account, or nothing when the user has no Drive linked.
  std::optional<std::string> emailOf(const std::string& userId);

 private:
  Database& db_;
};

// Who asked for a sign-in address: the consent page has no bearer token to go by, so the
// state in the address is what ties the browser's answer to that user.
struct ConsentRequest {
  std::string userId;
  std::string email;
  TimePoint expires;
};

inline constexpr std::chrono::minutes kConsentLifetime{10};

// Consent states: random, single use, short-lived. Only their SHA-256 is kept, so the
// table does not hold anything that would let its reader answer for someone.
class ConsentStates {
 public:
  std::string issue(ConsentRequest request);
  // The request of a live state, which stays usable (the page showing it).
  std::optional<ConsentRequest> find(const std::string& state, TimePoint now);
  // The request of a live state, which stops working either way (the answer to it).
  std::optional<ConsentRequest> redeem(const std::string& state, TimePoint now);

 private:
  std::mutex mutex_;
  std::map<std::string, ConsentRequest> byDigest_;
};

}  // namespace palvinor::sandbox
