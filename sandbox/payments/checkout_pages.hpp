#pragma once

#include <httplib.h>

#include "payments/checkout_sessions.hpp"

namespace palvinor::sandbox {

// The payment provider's hosted pages, played on the sandbox's own origin:
//   GET  /checkout/:id          what is sold, with "Pay" and "Cancel" (a portal session shows
//                               "Update payment method" and "Return to Palvinor")
//   POST /checkout/:id/pay      pays once, then sends the browser to the success address
//   POST /checkout/:id/cancel   sends the browser to the cancel address; nothing is paid
// An unknown id is a 404 page; a session already paid or canceled says so and offers its
// return address instead of the buttons.
void addCheckoutPages(httplib::Server& server, CheckoutSessions& sessions);

// Where a session's page is, on the sandbox's own address `origin` ("http://127.0.0.1:5000").
std::string checkoutPagePath(const CheckoutSession& session);

}  // namespace palvinor::sandbox
