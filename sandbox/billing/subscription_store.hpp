/*
 * Declares the records for an account's billing state (subscription, add-ons, invoices and an open
 * payment issue) and a store that reads and writes them through a shared Database. The lookups are
 * keyed by account id, except the add-on lookup and update, which take the add-on's own id.
 * Optional fields such as cancelAt, trialEnd and nextRetry are empty when they do not apply.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"

namespace palvinor::sandbox {

struct Subscription {
  std::string id;
  std::string accountId;
  std::string planId;
  // ACTIVE, TRIALING, CANCELED, PAST_DUE, …
  std::string status;
  // "month" or "year".
  std::string billingCycle;
  std::string currentPeriodStart;
  std::string currentPeriodEnd;
  std::optional<std::string> cancelAt;
  std::optional<std::string> trialEnd;
  std::string stripeCustomerId;
};

struct SubscriptionAddon {
  std::string id;
  std::string accountId;
  std::string planId;
  // An add-on counts as a single unit unless a quantity is set.
  std::int64_t quantity = 1;
  // "active" while in force, "canceled" after.
  std::string status;
  std::string createdAt;
};

struct Invoice {
  std::string id;
  std::string accountId;
  std::string date;
  std::string description;
  std::string number;
  // Amounts are whole cents in an integer, so they are never rounded as floating point.
  std::int64_t amountCents = 0;
  std::string currency = "usd";
  std::string status;
};

// A failed renewal the provider keeps retrying.
struct PaymentIssue {
  // retryCount starts at 0 and maxRetries defaults to 3.
  std::int64_t retryCount = 0;
  std::int64_t maxRetries = 3;
  std::string lastFailure;
  std::optional<std::string> nextRetry;
  bool suspended = false;
};

// One subscription per account, its add-ons, its invoices and its open payment issue.
class SubscriptionStore {
 public:
  explicit SubscriptionStore(Database& db);

  std::optional<Subscription> find(const std::string& accountId);
  void save(const Subscription& subscription);
  void insertIfAbsent(const Subscription& subscription);

  std::vector<SubscriptionAddon> addons(const std::string& accountId);
  std::optional<SubscriptionAddon> findAddon(const std::string& id);
  void addAddon(const SubscriptionAddon& addon);
  void setAddon(const std::string& id, const std::string& status, std::int64_t quantity);

  // Newest first, at most `limit`.
  std::vector<Invoice> invoices(const std::string& accountId, std::int64_t limit);
  void addInvoice(const Invoice& invoice);
  std::int64_t invoiceCount(const std::string& accountId);

  std::optional<PaymentIssue> paymentIssue(const std::string& accountId);
  void setPaymentIssue(const std::string& accountId, const PaymentIssue& issue);
  void clearPaymentIssue(const std::string& accountId);

  // Returns the same Database the store was built with, so callers work on the same connection.
  Database& db() { return db_; }

 private:
  // Held by reference: the Database must outlive the store.
  Database& db_;
};

}  // namespace palvinor::sandbox
