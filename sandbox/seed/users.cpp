#include <chrono>

#include "core/iso_time.hpp"
#include "seed/areas.hpp"
#include "seed/demo_accounts.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::days;

User demoUser(const DemoAccount& account, const char* role, TimePoint joined) {
  User user;
  user.id = account.id();
  user.accountId = kDemoOwner.id();
  user.email = account.email;
  user.type = account.type;
  user.role = role;
  user.firstName = account.firstName;
  user.lastName = account.lastName;
  user.createdAt = user.updatedAt = toIsoUtc(joined);
  return user;
}

}  // namespace

void seedUsers(const SeedContext& context) {
  const auto now = context.now;

  User owner = demoUser(kDemoOwner, "owner", now - days(412));
  owner.phone = Phone{"+1", "4155550132"};
  context.users.insertIfAbsent(owner);

  User superAdmin = demoUser(kDemoSuperAdmin, "super admin", now - days(301));
  superAdmin.phone = Phone{"+1", "4155550178"};
  context.users.insertIfAbsent(superAdmin);

  // Runs conversations and training, but may not configure bots, create or delete them,
  // manage the team, see billing or use the voice line.
  User admin = demoUser(kDemoAdmin, "admin", now - days(187));
  admin.adminPermissions = {
      {"chatbotCreation", false}, {"canDeleteChatbots", false}, {"chatLogs", true},
      {"knowledgeBase", true},    {"configuration", false},     {"teamManagement", false},
      {"billing", false},         {"voiceLine", false},
  };
  context.users.insertIfAbsent(admin);

  // Bot assignments come with the bots area.
  User member = demoUser(kDemoTeamMember, "member", now - days(64));
  context.users.insertIfAbsent(member);
}

}  // namespace palvinor::sandbox
