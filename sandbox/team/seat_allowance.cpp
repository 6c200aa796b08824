/*
 * Reads an account's team seat limit from its plan.
 */
#include "team/seat_allowance.hpp"

namespace palvinor::sandbox {

std::int64_t seatLimit(AccountPlans& plans, const std::string& accountId) {
  return plans.find(accountId).teamSeats;
}

}  // namespace palvinor::sandbox
