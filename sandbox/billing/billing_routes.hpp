#pragma once

#include "billing/billing_ledger.hpp"
#include "chatbots/chatbot_access.hpp"
#include "http/router.hpp"
#include "payments/checkout_sessions.hpp"

namespace palvinor::sandbox {

struct BillingDependencies {
  BillingLedger& ledger;
  CheckoutSessions& checkouts;
  ChatbotServices chatbots;
};

// Plans, the subscription and its add-ons, usage, invoices, the payment status, and the
// checkout and portal sessions that the payment pages (payments/) serve.
void addBillingRoutes(Router& router, BillingDependencies deps);

}  // namespace palvinor::sandbox
