#pragma once

#include "core/clock.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

enum class SeedMode { Demo, Empty };

// The stores a seed area may write to. Add a store here when an area needs one.
struct SeedContext {
  UserStore& users;
  TimePoint now;
};

// Runs every demo area in dependency order. Safe on a database that was seeded before.
void seedDemoData(const SeedContext& context);

}  // namespace palvinor::sandbox
