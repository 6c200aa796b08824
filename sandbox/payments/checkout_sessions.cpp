/*
 * Persists checkout sessions in one table and moves each through its status. create checks both
 * return addresses and stores an open session under a random id. pay turns open into paid and runs
 * the fulfiller registered for the session's kind in the same transaction, and cancel turns open
 * into canceled. Both updates are guarded by status = 'open', so a session that has left open
 * never changes again through these methods. Fulfillers live in a map with its own mutex, apart
 * from the database.
 */
#include "payments/checkout_sessions.hpp"

#include <regex>

#include "core/iso_time.hpp"
#include "crypto/base64url.hpp"
#include "crypto/random.hpp"
#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS checkout_sessions (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  title TEXT NOT NULL,
  amount_text TEXT NOT NULL,
  details TEXT NOT NULL,
  success_url TEXT NOT NULL,
  cancel_url TEXT NOT NULL,
  status TEXT NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

// The order of these columns is the index order that fromRow reads.
constexpr const char* kCheckoutColumns =
    "id, account_id, kind, title, amount_text, details, success_url, cancel_url, status, "
    "created_at";

// Details are parsed without exceptions, so text that is not JSON becomes a discarded value
// instead of failing the read.
CheckoutSession fromRow(const Row& row) {
  return CheckoutSession{.id = row.text(0),
                         .accountId = row.text(1),
                         .kind = row.text(2),
                         .title = row.text(3),
                         .amountText = row.text(4),
                         .details = nlohmann::json::parse(row.text(5), nullptr, false),
                         .successUrl = row.text(6),
                         .cancelUrl = row.text(7),
                         .status = row.text(8),
                         .createdAt = row.text(9)};
}

}  // namespace

bool isWebAddress(const std::string& text) {
  static const std::regex address(R"(https?://[A-Za-z0-9._~\-\[\]:]+(/[^\s]*)?)",
                                  std::regex::icase);
  if (text.size() > 2048) return false;
  for (unsigned char c : text) {
    if (c < 0x21 || c == 0x7f) return false;
  }
  return std::regex_match(text, address);
}

CheckoutSessions::CheckoutSessions(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {
  db_.runScript(kSchema);
}

CheckoutSession CheckoutSessions::create(const NewCheckoutSession& session) {
  std::vector<std::string> problems;
  if (!isWebAddress(session.successUrl)) problems.emplace_back("successUrl must be a URL address");
  if (!isWebAddress(session.cancelUrl)) problems.emplace_back("cancelUrl must be a URL address");
  // Both addresses are checked before failing, so one 400 names every problem.
  if (!problems.empty()) fail(400, problems);
  const auto secret = randomBytes(24);
  // 24 random bytes make 32 base64url characters after cs_, inside the 1 to 64 that the page
  // routes accept.
  CheckoutSession made{.id = "cs_" + base64UrlEncode(std::string(secret.begin(), secret.end())),
                       .accountId = session.accountId,
                       .kind = session.kind,
                       .title = session.title,
                       .amountText = session.amountText,
                       .details = session.details,
                       .successUrl = session.successUrl,
                       .cancelUrl = session.cancelUrl,
                       .status = "open",
                       .createdAt = toIsoUtc(clock_())};
  db_.execute(
      "INSERT INTO checkout_sessions (id, account_id, kind, title, amount_text, details, "
      "success_url, cancel_url, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {made.id, made.accountId, made.kind, made.title, made.amountText, made.details.dump(),
       made.successUrl, made.cancelUrl, made.status, made.createdAt});
  return made;
}

std::optional<CheckoutSession> CheckoutSessions::find(const std::string& id) {
  std::optional<CheckoutSession> found;
  db_.query(std::string("SELECT ") + kCheckoutColumns + " FROM checkout_sessions WHERE id = ?",
            {id}, [&](const Row& row) { found = fromRow(row); });
  return found;
}

std::optional<CheckoutSession> CheckoutSessions::findOfAccount(const std::string& id,
                                                               const std::string& accountId) {
  auto found = find(id);
  if (!found || found->accountId != accountId) return std::nullopt;
  return found;
}

bool CheckoutSessions::pay(const std::string& id) {
  auto lock = db_.lock();
  const auto session = find(id);
  if (!session || session->status != "open") return false;
  std::function<void(const CheckoutSession&)> fulfil;
  {
    // The fulfiller is copied out under its mutex, so onPaid can register while a payment runs.
    std::lock_guard<std::mutex> guard(fulfillersMutex_);
    if (auto it = fulfillers_.find(session->kind); it != fulfillers_.end()) fulfil = it->second;
  }
  bool paid = false;
  db_.transaction([&] {
    // The status guard makes the payment single even if two requests race past find().
    paid = db_.execute(
               "UPDATE checkout_sessions SET status = 'paid' WHERE id = ? AND status = "
               "'open'",
               {id}) == 1;
    // The session handed to the fulfiller is the one read before the update, so its status still
    // reads open. Without a registered fulfiller the session is still marked paid.
    if (paid && fulfil) fulfil(*session);
  });
  return paid;
}

void CheckoutSessions::cancel(const std::string& id) {
  // An unknown id, or a session already paid or canceled, changes nothing and raises no error.
  db_.execute("UPDATE checkout_sessions SET status = 'canceled' WHERE id = ? AND status = 'open'",
              {id});
}

void CheckoutSessions::onPaid(const std::string& kind,
                              std::function<void(const CheckoutSession&)> fulfil) {
  std::lock_guard<std::mutex> guard(fulfillersMutex_);
  // Registering a kind again replaces its earlier fulfiller.
  fulfillers_[kind] = std::move(fulfil);
}

}  // namespace palvinor::sandbox
