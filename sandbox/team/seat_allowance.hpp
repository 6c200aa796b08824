#pragma once

#include <cstdint>
#include <string>

#include "plans/account_plan.hpp"

namespace palvinor::sandbox {

struct SeatAllowance {
  std::int64_t limit = 0;  // kUnlimited for no limit
  std::int64_t currentUsage = 0;
  bool canAdd() const { return limit < 0 || currentUsage < limit; }
};

// The seats an account may fill: its plan's, plus bought seat add-ons once billing keeps
// them. The one place seat counts are read, so the add-on joins here.
std::int64_t seatLimit(AccountPlans& plans, const std::string& accountId);

}  // namespace palvinor::sandbox
