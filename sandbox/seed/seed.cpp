/*
 * Seeds users before chatbots, whose assignments refer to those users.
 */
#include "seed/seed.hpp"

#include "seed/areas.hpp"

namespace palvinor::sandbox {

void seedDemoData(const SeedContext& context) {
  seedUsers(context);
  seedChatbots(context);
}

}  // namespace palvinor::sandbox
