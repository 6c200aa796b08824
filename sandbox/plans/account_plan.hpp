#pragma once

#include <cstdint>
#include <string>

#include "db/database.hpp"

namespace palvinor::sandbox {

// What an account's subscription allows. -1 means unlimited for every limit.
struct AccountPlan {
  std::string accountId;
  std::string planId;
  std::string planName = "Free Plan";
  std::string planType = "FREE";
  std::int64_t price = 0;
  // The message-credit pool that bots are allocated from.
  std::int64_t totalCredits = 100;
  std::int64_t chatbotLimit = 1;
  std::int64_t privateChatbotLimit = 0;
  std::int64_t activeChatbotLimit = 1;
  std::int64_t trainingCharacterLimit = 100000;
  std::int64_t teamSeats = 1;
  std::string periodStart;
  std::string periodEnd;
};

inline constexpr std::int64_t kUnlimited = -1;

class AccountPlans {
 public:
  explicit AccountPlans(Database& db);

  // An account without a stored plan is on the free plan.
  AccountPlan find(const std::string& accountId);
  void insertIfAbsent(const AccountPlan& plan);
  // Replaces the account's allowances (a payment, a plan change, an add-on).
  void save(const AccountPlan& plan);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
