#pragma once

#include <string>

#include "chatbots/assignments.hpp"
#include "chatbots/chatbot_store.hpp"
#include "core/clock.hpp"
#include "plans/account_plan.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

// Large: the demo accounts and the large account (seed/large_seed.hpp).
enum class SeedMode { Demo, Empty, Large };

// The stores a seed area may write to. Add a store here when an area needs one.
struct SeedContext {
  UserStore& users;
  ChatbotStore& chatbots;
  AssignmentStore& assignments;
  AccountPlans& plans;
  TimePoint now;
};

// A Growth plan in its 13th day, as the demo and large accounts hold it; `totalCredits`
// is what each spends from.
AccountPlan demoGrowthPlan(const std::string& accountId, TimePoint now, int totalCredits);

// Runs every demo area in dependency order. Safe on a database that was seeded before.
void seedDemoData(const SeedContext& context);

}  // namespace palvinor::sandbox
