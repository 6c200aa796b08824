#include "support/support_routes.hpp"

#include <utility>

#include "core/iso_time.hpp"
#include "http/reply.hpp"

namespace palvinor::sandbox {

void addSupportRoutes(Router& router, SupportDependencies deps) {
  router.post("/contact-us", [deps = std::move(deps)](Context& c) {
    // An account-level route with no bot or row: the sender is the signed-in user.
    const auto& user = c.requireUser();
    const auto message = readSupportMessage(c.body());
    const auto stored = deps.messages.add(user.id, user.accountId, message, toIsoUtc(deps.clock()));
    if (deps.announce) deps.announce(supportLogLine(message));
    return created({{"id", stored.id}, {"createdAt", stored.createdAt}},
                   "Thanks for reaching out. We will get back to you soon.");
  });
}

}  // namespace palvinor::sandbox
