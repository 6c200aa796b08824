#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "billing/subscription_store.hpp"
#include "core/clock.hpp"
#include "payments/checkout_sessions.hpp"
#include "plans/account_plan.hpp"
#include "plans/plan_catalog.hpp"

namespace palvinor::sandbox {

// Checkout kinds this area sells through the payment pages.
inline constexpr const char* kPlanCheckout = "plan";
inline constexpr const char* kAddonCheckout = "addon";
inline constexpr const char* kPortalSession = "portal";

// What the account pays for and what that allows: every change to a subscription or its
// add-ons goes through here, and ends by storing the account's new allowances.
class BillingLedger {
 public:
  BillingLedger(SubscriptionStore& subscriptions, AccountPlans& plans, Clock clock);

  // The account's allowances from its subscription (the free plan without one in force)
  // plus its add-ons in force.
  void applyLimits(const std::string& accountId);

  // A paid checkout of `plan` billed every `cycle` ("month" or "year").
  void subscribe(const std::string& accountId, const CatalogPlan& plan, const std::string& cycle);
  void addAddon(const std::string& accountId, const CatalogPlan& addon, std::int64_t quantity,
                const std::string& cycle);
  // A switch between paid plans without a checkout.
  void changePlan(const std::string& accountId, const CatalogPlan& plan, const std::string& cycle);
  // Ends at the close of the period: the plan stays until then.
  void cancel(const std::string& accountId);
  // `quantity` below the add-on's own removes that many; nothing removes it all.
  void cancelAddon(const SubscriptionAddon& addon, std::optional<std::int64_t> quantity);
  // A new card paid what was owed: the payment issue and the open invoices are settled.
  void settlePayment(const std::string& accountId);

  // The provider's customer of the account, made at its first payment.
  std::string ensureCustomer(const std::string& accountId);

  // The `subscription` member of the two subscription answers; null without one.
  nlohmann::json subscriptionJson(const std::string& accountId);
  nlohmann::json paymentStatusJson(const std::string& accountId);

  // Runs the fulfilment of the area's checkout kinds when their page is paid.
  void fulfilCheckouts(CheckoutSessions& sessions);

  SubscriptionStore& subscriptions() { return subscriptions_; }

 private:
  void invoice(const std::string& accountId, const std::string& description,
               std::int64_t amountCents, const std::string& status);
  std::string periodEnd(TimePoint start, const std::string& cycle) const;

  SubscriptionStore& subscriptions_;
  AccountPlans& plans_;
  Clock clock_;
};

// The plan's price per cycle, in whole dollars, as the catalogue sells it.
std::int64_t cyclePrice(const CatalogPlan& plan, const std::string& cycle);

}  // namespace palvinor::sandbox
