#pragma once

#include "chatbots/chatbot_access.hpp"
#include "domains/domain_store.hpp"
#include "http/router.hpp"

namespace palvinor::sandbox {

struct DomainDependencies {
  DomainStore& domains;
  ChatbotServices chatbots;
};

// Branded domains: GET /domains, POST /domains/register (answers the CNAME target) and
// PATCH /domains/:id/verify. The stand-in DNS check finds the record on the second try;
// a verified domain shows on its bot as `customDomain` and `activeCustomDomain` ({id, fullDomain}).
void addDomainRoutes(Router& router, DomainDependencies deps);

}  // namespace palvinor::sandbox
