#pragma once

#include "billing/billing_ledger.hpp"
#include "core/clock.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {

// The customer account of a payment that keeps failing: its owner signs in apart from the
// demo account, and its plan is past due after two failed attempts of three.
inline constexpr const char* kPastDueEmail = "pastdue@example.com";

// The demo account's paid Growth subscription with its invoices, and the past-due account.
// A second run changes nothing.
void seedBilling(BillingLedger& ledger, UserStore& users, const std::string& demoAccountId,
                 TimePoint now);

}  // namespace palvinor::sandbox
