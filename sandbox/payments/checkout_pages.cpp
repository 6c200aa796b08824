/*
 * Serves the hosted payment pages for checkout sessions, reading each session fresh from
 * CheckoutSessions on every request and keeping no state of its own. GET renders the page by
 * status and kind. POST pay pays through CheckoutSessions and POST cancel cancels, and both end in
 * a 303 redirect to one of the session's return addresses. The route patterns accept only cs_
 * followed by 1 to 64 base64url characters, so other paths never reach these handlers.
 */
#include "payments/checkout_pages.hpp"

#include "http/html_text.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

// Only the title is escaped; content is inserted as given, so callers escape session text before
// building it.
std::string page(const std::string& title, const std::string& content) {
  return "<!doctype html><html lang=en><meta charset=utf-8><title>" + htmlEscape(title) +
         "</title><style>body{font-family:system-ui;display:flex;justify-content:center;"
         "padding-top:12vh;background:#f6f8fb;color:#1b2430}main{max-width:26rem;"
         "text-align:center;background:#fff;border:1px solid #d5dbe4;border-radius:12px;"
         "padding:2rem}button{font-size:1rem;padding:.5rem 1.5rem;margin:.5rem;border-radius:8px;"
         "border:1px solid #8a94a6;background:#fff;color:#1b2430}button.pay{background:#1d4ed8;"
         "border-color:#1d4ed8;color:#fff}.amount{font-size:1.6rem;font-weight:700}</style>"
         "<body><main>" +
         content + "</main></body></html>";
}

bool isPortal(const CheckoutSession& session) { return session.kind == "portal"; }

// Branch order matters. A paid or canceled ordinary session shows its return link, and a portal
// session always takes the portal view whatever its status. Only an open ordinary session gets Pay
// and Cancel.
std::string sessionPage(const CheckoutSession& session) {
  const auto action = "/checkout/" + htmlEscape(session.id);
  std::string body = "<h1>" + htmlEscape(session.title) + "</h1>";
  if (!session.amountText.empty()) {
    body += "<p class=amount>" + htmlEscape(session.amountText) + "</p>";
  }
  if (session.status == "paid" && !isPortal(session)) {
    body += "<p role=status>This checkout is already complete.</p><p><a href=\"" +
            htmlEscape(session.successUrl) + "\">Return to Palvinor</a></p>";
  } else if (session.status == "canceled" && !isPortal(session)) {
    body += "<p role=status>This checkout was canceled.</p><p><a href=\"" +
            htmlEscape(session.cancelUrl) + "\">Return to Palvinor</a></p>";
  } else if (isPortal(session)) {
    // Only an open portal session whose details carry paymentIssue true offers payment; a missing
    // key counts as false.
    if (session.status == "open" && session.details.value("paymentIssue", false)) {
      body +=
          "<p>Your last payment failed. Update your card to settle the balance.</p>"
          "<form method=post action=\"" +
          action + "/pay\"><button class=pay>Update payment method</button></form>";
    } else {
      body += "<p>Your payment method and invoices are up to date.</p>";
    }
    // Return posts to cancel, which leaves a portal session unchanged and only redirects to its
    // cancel address.
    body += "<form method=post action=\"" + action +
            "/cancel\"><button>Return to Palvinor</button></form>";
  } else {
    body += "<p>Test mode: no card is charged.</p><form method=post action=\"" + action +
            "/cancel\" style=\"display:inline\"><button>Cancel</button></form><form method=post "
            "action=\"" +
            action + "/pay\" style=\"display:inline\"><button class=pay>Pay</button></form>";
  }
  return page(session.title, body);
}

void notFound(httplib::Response& res) {
  res.status = 404;
  res.set_content(page("Checkout not found",
                       "<h1>Checkout not found</h1><p role=alert>This payment page does not "
                       "exist or has expired.</p>"),
                  kHtml);
}

}  // namespace

std::string checkoutPagePath(const CheckoutSession& session) { return "/checkout/" + session.id; }

void addCheckoutPages(httplib::Server& server, CheckoutSessions& sessions) {
  server.Get(R"(/checkout/(cs_[A-Za-z0-9_\-]{1,64}))",
             [&sessions](const httplib::Request& req, httplib::Response& res) {
               const auto session = sessions.find(req.matches[1].str());
               if (!session) return notFound(res);
               res.set_content(sessionPage(*session), kHtml);
             });
  server.Post(R"(/checkout/(cs_[A-Za-z0-9_\-]{1,64})/pay)", [&sessions](const httplib::Request& req,
                                                                        httplib::Response& res) {
    const auto id = req.matches[1].str();
    const auto session = sessions.find(id);
    if (!session) return notFound(res);
    // A repeated "Pay" (a second tab, the back button) lands on the same address
    // but changes nothing.
    sessions.pay(id);
    const auto now = sessions.find(id);
    // The session is read again after paying. If it had been canceled, pay changed nothing and the
    // browser goes to the cancel address; otherwise it goes to the success address. A 303 makes
    // the browser follow with GET.
    res.set_redirect(now && now->status == "canceled" ? now->cancelUrl : now->successUrl, 303);
  });
  server.Post(R"(/checkout/(cs_[A-Za-z0-9_\-]{1,64})/cancel)",
              [&sessions](const httplib::Request& req, httplib::Response& res) {
                const auto id = req.matches[1].str();
                const auto session = sessions.find(id);
                if (!session) return notFound(res);
                // Portal sessions are never canceled, so an open portal session stays payable
                // after Return.
                if (!isPortal(*session)) sessions.cancel(id);
                res.set_redirect(session->cancelUrl, 303);
              });
}

}  // namespace palvinor::sandbox
