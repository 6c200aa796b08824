#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// A hosted payment page the sandbox plays for the payment provider. The browser reaches it
// without a token, so its id is a long random secret; the account that created it is the
// one its payment changes.
struct CheckoutSession {
  std::string id;
  std::string accountId;
  // Who fulfils a payment: the area that registered this kind with onPaid().
  std::string kind;
  // What the page shows and sells.
  std::string title;
  std::string amountText;
  // Whatever the fulfilling area needs (plan, price, quantity…).
  nlohmann::json details;
  std::string successUrl;
  std::string cancelUrl;
  // "open", "paid" or "canceled".
  std::string status;
  std::string createdAt;
};

struct NewCheckoutSession {
  std::string accountId;
  std::string kind;
  std::string title;
  std::string amountText;
  nlohmann::json details = nlohmann::json::object();
  std::string successUrl;
  std::string cancelUrl;
};

class CheckoutSessions {
 public:
  CheckoutSessions(Database& db, Clock clock);

  // Refuses (400) return addresses that are not plain http or https web addresses.
  CheckoutSession create(const NewCheckoutSession& session);
  std::optional<CheckoutSession> find(const std::string& id);
  // The account's own session, nothing for another account's or an unknown id.
  std::optional<CheckoutSession> findOfAccount(const std::string& id, const std::string& accountId);

  // Marks an open session paid and runs its kind's fulfilment, both at most once: a second
  // payment of the same session changes nothing. Answers whether this call paid it.
  bool pay(const std::string& id);
  // An open session becomes canceled; a paid one stays paid.
  void cancel(const std::string& id);

  // Registered at start-up by the area that sells `kind`; runs inside the payment's
  // transaction, so a failing fulfilment leaves the session open.
  void onPaid(const std::string& kind, std::function<void(const CheckoutSession&)> fulfil);

  Database& db() { return db_; }

 private:
  Database& db_;
  Clock clock_;
  std::mutex fulfillersMutex_;
  std::map<std::string, std::function<void(const CheckoutSession&)>> fulfillers_;
};

// Whether `text` may be a page the browser is sent to: http or https, with a host, no
// spaces or control characters (so a return address cannot be a script or a local file).
bool isWebAddress(const std::string& text);

}  // namespace palvinor::sandbox
