#pragma once

#include <functional>
#include <string>

#include "core/clock.hpp"
#include "http/router.hpp"
#include "support/support_store.hpp"

namespace palvinor::sandbox {

struct SupportDependencies {
  SupportStore& messages;
  Clock clock;
  // Where a received message is shown; the sandbox has no mail.
  std::function<void(const std::string& line)> announce;
};

// POST /contact-us: a signed-in user's support message, kept and printed.
void addSupportRoutes(Router& router, SupportDependencies deps);

}  // namespace palvinor::sandbox
