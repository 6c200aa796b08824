/*
 * Keeps an account's billing state on top of SubscriptionStore. fulfilCheckouts registers handlers
 * that call subscribe, addAddon or settlePayment when a checkout session is paid; each operation
 * saves the subscription, writes a paid invoice where money changes hands, and ends with
 * applyLimits. applyLimits recomputes the account's limits from the plan in force, falling back to
 * the free plan, plus its active add-ons, and saves them to AccountPlans. Customer ids are
 * generated with newId and invoice numbers from a per-account count, and the JSON methods shape
 * subscription and payment state for answers.
 */
#include "billing/billing_ledger.hpp"

#include <chrono>
#include <cstdio>

#include "core/ids.hpp"
#include "core/iso_time.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Expired subscriptions lose their plan at once; a canceled one keeps it until cancelAt is
// reached.
bool inForce(const Subscription& s, const std::string& now) {
  if (s.status == "EXPIRED" || s.status == "INCOMPLETE_EXPIRED") return false;
  // ISO times of one form compare as text.
  return !(s.status == "CANCELED" && s.cancelAt && *s.cancelAt <= now);
}

}  // namespace

// The first price whose interval equals the cycle wins; otherwise a positive discounted price,
// else the list price, so a plan with no prices, price 20 and discounted price 15 costs 15.
std::int64_t cyclePrice(const CatalogPlan& plan, const std::string& cycle) {
  for (const auto& price : plan.prices) {
    if (price.interval == cycle) return price.amount;
  }
  return plan.discountedPrice > 0 ? plan.discountedPrice : plan.price;
}

BillingLedger::BillingLedger(SubscriptionStore& subscriptions, AccountPlans& plans, Clock clock)
    : subscriptions_(subscriptions), plans_(plans), clock_(std::move(clock)) {}

std::string BillingLedger::periodEnd(TimePoint start, const std::string& cycle) const {
  // Periods have fixed lengths: 365 days for "year" and 30 days for any other cycle.
  return toIsoUtc(start + std::chrono::days(cycle == "year" ? 365 : 30));
}

void BillingLedger::applyLimits(const std::string& accountId) {
  const auto subscription = subscriptions_.find(accountId);
  const CatalogPlan* plan = nullptr;
  // No subscription, a lapsed one, or one naming a plan not in the catalog all fall back to the
  // free plan's limits.
  if (subscription && inForce(*subscription, toIsoUtc(clock_()))) {
    plan = findCatalogPlan(subscription->planId);
  }
  if (!plan) plan = findCatalogPlan(kFreePlanId);
  std::vector<std::pair<const CatalogPlan*, std::int64_t>> addons;
  // Only active add-ons found in the catalog count, each passed to limitsFor with its quantity.
  for (const auto& addon : subscriptions_.addons(accountId)) {
    const auto* addonPlan = findCatalogPlan(addon.planId);
    if (addon.status == "active" && addonPlan) addons.emplace_back(addonPlan, addon.quantity);
  }
  auto limits = limitsFor(accountId, *plan, addons);
  // Period bounds come from the subscription even when it is no longer in force; without one they
  // stay as limitsFor set them.
  if (subscription) {
    limits.periodStart = subscription->currentPeriodStart;
    limits.periodEnd = subscription->currentPeriodEnd;
  }
  plans_.save(limits);
}

std::string BillingLedger::ensureCustomer(const std::string& accountId) {
  auto subscription = subscriptions_.find(accountId);
  // An existing customer id is reused, so repeated calls never make a second one.
  if (subscription && !subscription->stripeCustomerId.empty()) {
    return subscription->stripeCustomerId;
  }
  const auto now = clock_();
  // With no subscription yet, a free monthly one starting now is created to hold the customer id;
  // subscribe and addAddon rely on this row existing afterwards.
  Subscription s = subscription.value_or(Subscription{.id = "sub_" + newId(),
                                                      .accountId = accountId,
                                                      .planId = kFreePlanId,
                                                      .status = "ACTIVE",
                                                      .billingCycle = "month",
                                                      .currentPeriodStart = toIsoUtc(now),
                                                      .currentPeriodEnd = periodEnd(now, "month")});
  s.stripeCustomerId = "cus_" + newId();
  subscriptions_.save(s);
  return s.stripeCustomerId;
}

void BillingLedger::invoice(const std::string& accountId, const std::string& description,
                            std::int64_t amountCents, const std::string& status) {
  char number[32];
  // Numbers run per account from the stored invoice count: with three invoices the next is
  // PV-0004, and past 9999 the number grows wider than four digits.
  std::snprintf(number, sizeof number, "PV-%04lld",
                static_cast<long long>(subscriptions_.invoiceCount(accountId) + 1));
  subscriptions_.addInvoice({.id = "in_" + newId(),
                             .accountId = accountId,
                             .date = toIsoUtc(clock_()),
                             .description = description,
                             .number = number,
                             .amountCents = amountCents,
                             .status = status});
}

void BillingLedger::subscribe(const std::string& accountId, const CatalogPlan& plan,
                              const std::string& cycle) {
  const auto customer = ensureCustomer(accountId);
  // ensureCustomer has just saved a subscription for the account, so find returns one here.
  auto s = *subscriptions_.find(accountId);
  const auto now = clock_();
  s.planId = plan.id;
  s.status = "ACTIVE";
  s.billingCycle = cycle;
  // A new subscription restarts the period from now and drops any pending cancellation or trial
  // end.
  s.currentPeriodStart = toIsoUtc(now);
  s.currentPeriodEnd = periodEnd(now, cycle);
  s.cancelAt.reset();
  s.trialEnd.reset();
  s.stripeCustomerId = customer;
  subscriptions_.save(s);
  subscriptions_.clearPaymentIssue(accountId);
  invoice(accountId, plan.name + " plan (" + (cycle == "year" ? "yearly" : "monthly") + ")",
          cyclePrice(plan, cycle) * 100, "paid");
  applyLimits(accountId);
}

void BillingLedger::addAddon(const std::string& accountId, const CatalogPlan& addon,
                             std::int64_t quantity, const std::string& cycle) {
  ensureCustomer(accountId);
  subscriptions_.addAddon({.id = newId(),
                           .accountId = accountId,
                           .planId = addon.id,
                           .quantity = quantity,
                           .status = "active",
                           .createdAt = toIsoUtc(clock_())});
  // The add-on is invoiced per unit: a cycle price of 5 at quantity 3 gives 1,500 cents.
  invoice(accountId, addon.name + " × " + std::to_string(quantity),
          cyclePrice(addon, cycle) * quantity * 100, "paid");
  applyLimits(accountId);
}

void BillingLedger::changePlan(const std::string& accountId, const CatalogPlan& plan,
                               const std::string& cycle) {
  // Unlike subscribe, a plan change keeps the status and the current period dates; only the plan,
  // the cycle and a pending cancellation change.
  auto s = *subscriptions_.find(accountId);
  s.planId = plan.id;
  s.billingCycle = cycle;
  s.cancelAt.reset();
  subscriptions_.save(s);
  invoice(accountId, "Change to the " + plan.name + " plan", cyclePrice(plan, cycle) * 100, "paid");
  applyLimits(accountId);
}

void BillingLedger::cancel(const std::string& accountId) {
  auto s = *subscriptions_.find(accountId);
  s.status = "CANCELED";
  // Cancellation takes effect at the end of the paid period; until then inForce keeps the plan's
  // limits.
  s.cancelAt = s.currentPeriodEnd;
  subscriptions_.save(s);
  applyLimits(accountId);
}

void BillingLedger::cancelAddon(const SubscriptionAddon& addon,
                                std::optional<std::int64_t> quantity) {
  // Cancelling fewer units than held keeps the rest active, so 2 of 5 leaves 3; an equal, larger
  // or absent quantity cancels the whole add-on.
  if (quantity && *quantity < addon.quantity) {
    subscriptions_.setAddon(addon.id, "active", addon.quantity - *quantity);
  } else {
    subscriptions_.setAddon(addon.id, "canceled", addon.quantity);
  }
  applyLimits(addon.accountId);
}

void BillingLedger::settlePayment(const std::string& accountId) {
  subscriptions_.clearPaymentIssue(accountId);
  auto s = subscriptions_.find(accountId);
  // Only a past-due or unpaid subscription is reactivated, with a new period from now; others keep
  // their dates.
  if (s && (s->status == "PAST_DUE" || s->status == "UNPAID")) {
    const auto now = clock_();
    s->status = "ACTIVE";
    s->currentPeriodStart = toIsoUtc(now);
    s->currentPeriodEnd = periodEnd(now, s->billingCycle);
    subscriptions_.save(*s);
  }
  // Settling marks every open invoice of the account as paid.
  subscriptions_.db().execute(
      "UPDATE invoices SET status = 'paid' WHERE account_id = ? AND status = 'open'", {accountId});
  applyLimits(accountId);
}

json BillingLedger::subscriptionJson(const std::string& accountId) {
  const auto s = subscriptions_.find(accountId);
  if (!s) return nullptr;
  const auto* plan = findCatalogPlan(s->planId);
  json addons = json::array();
  for (const auto& addon : subscriptions_.addons(accountId)) {
    if (addon.status != "active") continue;
    const auto* addonPlan = findCatalogPlan(addon.planId);
    addons.push_back({{"id", addon.id},
                      {"planId", addon.planId},
                      {"status", addon.status},
                      {"quantity", addon.quantity},
                      {"name", addonPlan ? addonPlan->name : addon.planId},
                      {"description", addonPlan ? addonPlan->description : ""}});
  }
  // discountedPrice is the price for the current cycle; without a catalog plan, the plan fields
  // fall back to the plan id, FREE and zero.
  json out = {{"id", s->id},
              {"planId", s->planId},
              {"plan",
               {{"name", plan ? plan->name : s->planId},
                {"type", plan ? plan->type : "FREE"},
                {"price", plan ? plan->price : 0},
                {"discountedPrice", plan ? cyclePrice(*plan, s->billingCycle) : 0}}},
              {"status", s->status},
              {"billingCycle", s->billingCycle},
              {"currentPeriodStart", s->currentPeriodStart},
              {"currentPeriodEnd", s->currentPeriodEnd},
              {"stripeCustomerId", s->stripeCustomerId},
              {"subscriptionAddons", addons}};
  if (s->cancelAt) out["cancelAt"] = *s->cancelAt;
  if (s->trialEnd) out["trialEnd"] = *s->trialEnd;
  return out;
}

json BillingLedger::paymentStatusJson(const std::string& accountId) {
  const auto issue = subscriptions_.paymentIssue(accountId);
  // Without a recorded issue the answer uses fixed defaults, allowing three retries.
  if (!issue)
    return {{"hasIssue", false}, {"retryCount", 0}, {"maxRetries", 3}, {"isSuspended", false}};
  json out = {{"hasIssue", true},
              {"retryCount", issue->retryCount},
              {"maxRetries", issue->maxRetries},
              {"lastFailure", issue->lastFailure},
              {"isSuspended", issue->suspended}};
  if (issue->nextRetry) out["nextRetry"] = *issue->nextRetry;
  return out;
}

void BillingLedger::fulfilCheckouts(CheckoutSessions& sessions) {
  // A session with a missing or unknown planId is ignored and changes nothing.
  sessions.onPaid(kPlanCheckout, [this](const CheckoutSession& session) {
    if (const auto* plan = findCatalogPlan(session.details.value("planId", ""))) {
      subscribe(session.accountId, *plan, session.details.value("cycle", "month"));
    }
  });
  sessions.onPaid(kAddonCheckout, [this](const CheckoutSession& session) {
    if (const auto* addon = findCatalogPlan(session.details.value("planId", ""))) {
      // Quantity defaults to 1 and the cycle to month when the session details lack them.
      addAddon(session.accountId, *addon, session.details.value("quantity", 1),
               session.details.value("cycle", "month"));
    }
  });
  sessions.onPaid(kPortalSession,
                  [this](const CheckoutSession& session) { settlePayment(session.accountId); });
}

}  // namespace palvinor::sandbox
