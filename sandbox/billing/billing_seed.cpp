/*
 * Seeds two billing accounts so that a second run leaves them as they are. The demo account gets a
 * monthly Growth subscription with three paid invoices. A separate owner user gets a Basic plan
 * that is past due, with two paid invoices, one open invoice and a payment issue on its second of
 * three retries. Ignoring inserts, plus an early return once the past-due account has a
 * subscription, keep reruns from changing rows, and applyLimits runs after each account so its
 * allowances match the seeded plan.
 */
#include "billing/billing_seed.hpp"

#include <chrono>

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::days;

// Keeps this area's stable ids apart from the other seeded records.

std::string seededId(std::uint32_t n) { return stableId(seed_area::kBilling, n); }

// Invoice ids are firstId plus the invoice number. For count 3 and firstId 100, i runs 3, 2, 1 and
// gives numbers 1, 2, 3 and ids 101, 102, 103, dated 72, 42 and 12 days ago, the last on the
// current period's start.
void monthlyInvoices(SubscriptionStore& store, const std::string& accountId, TimePoint now,
                     std::uint32_t firstId, int count, std::int64_t cents, const char* what) {
  for (int i = count; i >= 1; --i) {
    const auto number = static_cast<std::uint32_t>(count - i + 1);
    store.addInvoice({.id = "in_" + seededId(firstId + number),
                      .accountId = accountId,
                      .date = toIsoUtc(now - days(30 * i - 18)),
                      .description = what,
                      .number = "PV-000" + std::to_string(number),
                      .amountCents = cents,
                      .status = "paid"});
  }
}

}  // namespace

void seedBilling(BillingLedger& ledger, UserStore& users, const std::string& demoAccountId,
                 TimePoint now) {
  auto& store = ledger.subscriptions();
  store.insertIfAbsent({.id = "sub_" + seededId(1),
                        .accountId = demoAccountId,
                        .planId = "plan_growth",
                        .status = "ACTIVE",
                        .billingCycle = "month",
                        .currentPeriodStart = toIsoUtc(now - days(12)),
                        .currentPeriodEnd = toIsoUtc(now + days(18)),
                        .stripeCustomerId = "cus_" + seededId(1)});
  // The demo period started 12 days ago, matching the newest of these three paid invoices.
  monthlyInvoices(store, demoAccountId, now, 100, 3, 9900, "Growth plan (monthly)");
  ledger.applyLimits(demoAccountId);

  User owner;
  owner.id = seededId(2);
  owner.accountId = owner.id;
  owner.email = kPastDueEmail;
  owner.type = user_type::kBusinessOwner;
  owner.role = "owner";
  owner.firstName = "Pat";
  owner.lastName = "Duarte";
  owner.createdAt = owner.updatedAt = toIsoUtc(now - days(95));
  users.insertIfAbsent(owner);
  // The account comes from the stored user, so if the email already existed its own account id is
  // used rather than owner.accountId.
  const auto account = users.findByEmail(kPastDueEmail)->accountId;
  if (store.find(account)) return;
  store.insertIfAbsent({.id = "sub_" + seededId(2),
                        .accountId = account,
                        .planId = "plan_basic",
                        .status = "PAST_DUE",
                        .billingCycle = "month",
                        .currentPeriodStart = toIsoUtc(now - days(3)),
                        .currentPeriodEnd = toIsoUtc(now + days(27)),
                        .stripeCustomerId = "cus_" + seededId(2)});
  // Two paid invoices dated 42 and 12 days ago, ids 201 and 202. The open one below carries number
  // 3 and id 299, on the current period's start 3 days ago.
  monthlyInvoices(store, account, now, 200, 2, 2900, "Basic plan (monthly)");
  store.addInvoice({.id = "in_" + seededId(299),
                    .accountId = account,
                    .date = toIsoUtc(now - days(3)),
                    .description = "Basic plan (monthly)",
                    .number = "PV-0003",
                    .amountCents = 2900,
                    .status = "open"});
  // Two failed attempts of three, the last one 27 hours ago, with the next try in two days and the
  // account not suspended.
  store.setPaymentIssue(account, {.retryCount = 2,
                                  .maxRetries = 3,
                                  .lastFailure = toIsoUtc(now - days(1) - std::chrono::hours(3)),
                                  .nextRetry = toIsoUtc(now + days(2)),
                                  .suspended = false});
  ledger.applyLimits(account);
}

}  // namespace palvinor::sandbox
