/*
 * Defines the four people of the demo customer account as compile-time constants and gathers them
 * in kDemoAccounts. Each account's id is derived on demand from its number in the users seed area,
 * so the same number always yields the same id.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/ids.hpp"
#include "core/user.hpp"
#include "seed/areas.hpp"

namespace palvinor::sandbox {

// The people of the demo customer account. Everyone can sign in with an e-mail code.
struct DemoAccount {
  std::uint32_t number;
  const char* email;
  const char* type;
  const char* firstName;
  const char* lastName;

  // Computed on each call rather than stored, which keeps DemoAccount usable in the constexpr
  // constants below.
  std::string id() const { return stableId(seed_area::kUsers, number); }
};

inline constexpr DemoAccount kDemoOwner{1, "owner@example.com", user_type::kBusinessOwner, "Olivia",
                                        "Owner"};
inline constexpr DemoAccount kDemoSuperAdmin{2, "superadmin@example.com", user_type::kSuperAdmin,
                                             "Samuel", "Reyes"};
inline constexpr DemoAccount kDemoAdmin{3, "admin@example.com", user_type::kAdmin, "Priya",
                                        "Natarajan"};
inline constexpr DemoAccount kDemoTeamMember{4, "member@example.com", user_type::kTeamMember, "Tom",
                                             "Fischer"};

inline constexpr std::array kDemoAccounts{kDemoOwner, kDemoSuperAdmin, kDemoAdmin, kDemoTeamMember};

}  // namespace palvinor::sandbox
