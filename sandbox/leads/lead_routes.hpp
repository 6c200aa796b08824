#pragma once

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "http/router.hpp"
#include "leads/lead_store.hpp"
#include "recipients/mail_outbox.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

struct LeadDependencies {
  LeadStore& leads;
  MailOutbox& outbox;
  UserStore& users;
  Clock clock;
  // Who may read, mail and delete which bot's leads (AccessGuard).
  ChatbotServices chatbots;
};

// "/leads": the list (also read raw as CSV, or e-mailed), e-mailing one lead, and bulk
// deletion.
void addLeadRoutes(Router& router, const LeadDependencies& deps);

}  // namespace palvinor::sandbox
