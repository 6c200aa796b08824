/*
 * Keeps the billing records of accounts in four SQL tables and maps their rows to the billing
 * structs. Subscriptions and payment issues hold at most one row per account, keyed by account id,
 * while add-ons and invoices hold many per account, keyed by their own ids. The schema is created
 * when the store is built, so every method may assume the tables exist. Replacing writes overwrite
 * a whole row, and ignoring writes keep the row already there, which is what makes seeding
 * repeatable.
 */
#include "billing/subscription_store.hpp"

namespace palvinor::sandbox {
namespace {

// Keyed by account_id rather than id, so saving a subscription with a new id still replaces the
// account's only row. cancel_at, trial_end and next_retry may be null. Suspended is stored as 0 or
// 1.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS subscriptions (
  account_id TEXT PRIMARY KEY,
  id TEXT NOT NULL,
  plan_id TEXT NOT NULL,
  status TEXT NOT NULL,
  billing_cycle TEXT NOT NULL,
  period_start TEXT NOT NULL,
  period_end TEXT NOT NULL,
  cancel_at TEXT,
  trial_end TEXT,
  customer_id TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS subscription_addons (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  plan_id TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  status TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS invoices (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  date TEXT NOT NULL,
  description TEXT NOT NULL,
  number TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  currency TEXT NOT NULL,
  status TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS payment_issues (
  account_id TEXT PRIMARY KEY,
  retry_count INTEGER NOT NULL,
  max_retries INTEGER NOT NULL,
  last_failure TEXT NOT NULL,
  next_retry TEXT,
  suspended INTEGER NOT NULL
);
)sql";

// One column order shared by find, save and insertIfAbsent: the row indexes in find and the value
// order in both inserts depend on it.
constexpr const char* kSubscriptionColumns =
    "id, account_id, plan_id, status, billing_cycle, period_start, period_end, cancel_at, "
    "trial_end, customer_id";

// Index order matches the SELECT lists of addons and findAddon.
SubscriptionAddon addonOf(const Row& row) {
  return {.id = row.text(0),
          .accountId = row.text(1),
          .planId = row.text(2),
          .quantity = row.integer(3),
          .status = row.text(4),
          .createdAt = row.text(5)};
}

}  // namespace

SubscriptionStore::SubscriptionStore(Database& db) : db_(db) { db_.runScript(kSchema); }

// The account key allows at most one row, so the callback runs once or not at all.
std::optional<Subscription> SubscriptionStore::find(const std::string& accountId) {
  std::optional<Subscription> found;
  db_.query(
      std::string("SELECT ") + kSubscriptionColumns + " FROM subscriptions WHERE account_id = ?",
      {accountId}, [&](const Row& row) {
        found = Subscription{.id = row.text(0),
                             .accountId = row.text(1),
                             .planId = row.text(2),
                             .status = row.text(3),
                             .billingCycle = row.text(4),
                             .currentPeriodStart = row.text(5),
                             .currentPeriodEnd = row.text(6),
                             .cancelAt = row.optionalText(7),
                             .trialEnd = row.optionalText(8),
                             .stripeCustomerId = row.text(9)};
      });
  return found;
}

// Replaces the account's row as a whole, so a field left empty in s is stored empty.
void SubscriptionStore::save(const Subscription& s) {
  db_.execute(std::string("INSERT OR REPLACE INTO subscriptions (") + kSubscriptionColumns +
                  ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {s.id, s.accountId, s.planId, s.status, s.billingCycle, s.currentPeriodStart,
               s.currentPeriodEnd, s.cancelAt, s.trialEnd, s.stripeCustomerId});
}

// Keeps an existing row for the account untouched, even if s differs from it.
void SubscriptionStore::insertIfAbsent(const Subscription& s) {
  db_.execute(std::string("INSERT OR IGNORE INTO subscriptions (") + kSubscriptionColumns +
                  ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {s.id, s.accountId, s.planId, s.status, s.billingCycle, s.currentPeriodStart,
               s.currentPeriodEnd, s.cancelAt, s.trialEnd, s.stripeCustomerId});
}

// Returns add-ons of every status, oldest first, with the id breaking ties on equal creation
// times.
std::vector<SubscriptionAddon> SubscriptionStore::addons(const std::string& accountId) {
  std::vector<SubscriptionAddon> list;
  db_.query(
      "SELECT id, account_id, plan_id, quantity, status, created_at FROM subscription_addons "
      "WHERE account_id = ? ORDER BY created_at, id",
      {accountId}, [&](const Row& row) { list.push_back(addonOf(row)); });
  return list;
}

// Finds an add-on by id alone, whatever its account.
std::optional<SubscriptionAddon> SubscriptionStore::findAddon(const std::string& id) {
  std::optional<SubscriptionAddon> found;
  db_.query(
      "SELECT id, account_id, plan_id, quantity, status, created_at FROM subscription_addons "
      "WHERE id = ?",
      {id}, [&](const Row& row) { found = addonOf(row); });
  return found;
}

// A plain insert, so a duplicate id breaks the primary key instead of replacing the row.
void SubscriptionStore::addAddon(const SubscriptionAddon& a) {
  db_.execute(
      "INSERT INTO subscription_addons (id, account_id, plan_id, quantity, status, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {a.id, a.accountId, a.planId, a.quantity, a.status, a.createdAt});
}

// Overwrites both status and quantity together, and an unknown id changes no row.
void SubscriptionStore::setAddon(const std::string& id, const std::string& status,
                                 std::int64_t quantity) {
  db_.execute("UPDATE subscription_addons SET status = ?, quantity = ? WHERE id = ?",
              {status, quantity, id});
}

// Newest first; invoices on the same date are ordered by their number text, descending.
std::vector<Invoice> SubscriptionStore::invoices(const std::string& accountId, std::int64_t limit) {
  std::vector<Invoice> list;
  db_.query(
      "SELECT id, account_id, date, description, number, amount_cents, currency, status "
      "FROM invoices WHERE account_id = ? ORDER BY date DESC, number DESC LIMIT ?",
      {accountId, limit}, [&](const Row& row) {
        list.push_back({.id = row.text(0),
                        .accountId = row.text(1),
                        .date = row.text(2),
                        .description = row.text(3),
                        .number = row.text(4),
                        .amountCents = row.integer(5),
                        .currency = row.text(6),
                        .status = row.text(7)});
      });
  return list;
}

// An invoice whose id is already stored is skipped, not updated.
void SubscriptionStore::addInvoice(const Invoice& i) {
  db_.execute(
      "INSERT OR IGNORE INTO invoices (id, account_id, date, description, number, amount_cents, "
      "currency, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {i.id, i.accountId, i.date, i.description, i.number, i.amountCents, i.currency, i.status});
}

std::int64_t SubscriptionStore::invoiceCount(const std::string& accountId) {
  return db_.queryInteger("SELECT COUNT(*) FROM invoices WHERE account_id = ?", {accountId})
      .value_or(0);
}

// Converts suspended back from its stored integer: any value other than zero reads as true.
std::optional<PaymentIssue> SubscriptionStore::paymentIssue(const std::string& accountId) {
  std::optional<PaymentIssue> found;
  db_.query(
      "SELECT retry_count, max_retries, last_failure, next_retry, suspended FROM payment_issues "
      "WHERE account_id = ?",
      {accountId}, [&](const Row& row) {
        found = PaymentIssue{.retryCount = row.integer(0),
                             .maxRetries = row.integer(1),
                             .lastFailure = row.text(2),
                             .nextRetry = row.optionalText(3),
                             .suspended = row.integer(4) != 0};
      });
  return found;
}

// Replaces any issue the account had, so the retry count is set rather than added to.
void SubscriptionStore::setPaymentIssue(const std::string& accountId, const PaymentIssue& issue) {
  db_.execute(
      "INSERT OR REPLACE INTO payment_issues (account_id, retry_count, max_retries, "
      "last_failure, next_retry, suspended) VALUES (?, ?, ?, ?, ?, ?)",
      {accountId, issue.retryCount, issue.maxRetries, issue.lastFailure, issue.nextRetry,
       issue.suspended});
}

// Deleting an absent issue changes nothing, so this may run when no issue is open.
void SubscriptionStore::clearPaymentIssue(const std::string& accountId) {
  db_.execute("DELETE FROM payment_issues WHERE account_id = ?", {accountId});
}

}  // namespace palvinor::sandbox
