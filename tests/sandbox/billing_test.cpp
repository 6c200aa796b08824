/*
 * Drives the sandbox's imitation checkout. A signed-in user asks a /stripe endpoint for a checkout
 * session, and the sandbox serves its own page at /checkout/<id>. The tests press that page's pay
 * or cancel button with a form POST, then read back the subscription, feature limits, invoices and
 * session status through the API. BillingTest gives each test a fresh sandbox and a new buyer on
 * the free plan with no subscription; its helpers unwrap the data object, look up a feature limit,
 * create a session with both return addresses, and press a button while checking the redirect. The
 * tests cover one-time effects of paying and canceling, add-on quantities, plan change and
 * cancellation rules, return-address validation, price and customer checks, and the past-due
 * portal flow.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;

// The tests never fetch these addresses; they only compare them with the Location header the
// checkout page redirects to.
constexpr const char* kSuccess = "http://127.0.0.1:7/return?status=success";
constexpr const char* kCanceled = "http://127.0.0.1:7/return?status=canceled";

class BillingTest : public ::testing::Test {
 protected:
  // A new sign-up: its own account, on the free plan, with no subscription yet.
  void SetUp() override { buyer_ = bearer(sandbox_.signIn("buyer@example.net").accessToken); }

  // Returns only the data object of a GET answer, the envelope every endpoint here uses.
  json get(const std::string& path, const httplib::Headers& who) {
    return jsonOf(sandbox_.get(path, who))["data"];
  }

  // Scans the featureUsage list for the entry whose featureName matches. A missing feature records
  // a non-fatal failure and returns 0, so the test goes on and the comparison that follows fails
  // as well.
  std::int64_t limitOf(const httplib::Headers& who, const std::string& feature) {
    const auto usage = get("/user/feature-usage/status", who);
    for (const auto& entry : usage["featureUsage"]) {
      if (entry["featureName"] == feature) return entry["limit"].get<std::int64_t>();
    }
    ADD_FAILURE() << "no feature " << feature;
    return 0;
  }

  // The checkout page's id, made by `path` with `body` plus both return addresses.
  std::string checkout(const httplib::Headers& who, const std::string& path, json body) {
    body["successUrl"] = kSuccess;
    body["cancelUrl"] = kCanceled;
    const auto answer = sandbox_.postJson(path, body, who);
    // Created sessions answer 201. EXPECT rather than ASSERT lets the helper still return whatever
    // id came back, which is empty when none did.
    EXPECT_EQ(answer->status, 201) << answer->body;
    const auto data = jsonOf(answer)["data"];
    // The page address the API returns must be the sandbox's own /checkout/<sessionId> on its live
    // port, so the id returned is the one that press() and GET /checkout use.
    EXPECT_EQ(data.value("sessionUrl", ""), "http://127.0.0.1:" + std::to_string(sandbox_.port()) +
                                                "/checkout/" + data.value("sessionId", ""));
    return data.value("sessionId", "");
  }

  // Presses a button of the page, as the browser's form does; answers where it sends the browser.
  std::string press(const std::string& session, const std::string& button) {
    // The button endpoint is /checkout/<session>/<button> with an empty form body, just as the
    // page's form submits it.
    const auto answer = sandbox_.client().Post("/checkout/" + session + "/" + button, "",
                                               "application/x-www-form-urlencoded");
    // The page answers with a 303 redirect whose Location is one of the session's return
    // addresses.
    EXPECT_EQ(answer->status, 303);
    return answer->get_header_value("Location");
  }

  TestSandbox sandbox_;
  httplib::Headers buyer_;
};

TEST_F(BillingTest, PayingAPlanChangesThePlanAndLimitsOnce) {
  // The buyer starts with no subscription and the free plan's 100 message credits.
  EXPECT_TRUE(get("/subscription/me/active", buyer_)["subscription"].is_null());
  EXPECT_EQ(limitOf(buyer_, "messageCredit"), 100);
  const auto session = checkout(buyer_, "/stripe/create-checkout-session",
                                {{"customerId", ""},
                                 {"priceId", "price_basic_year"},
                                 {"mode", "subscription"},
                                 {"quantity", 1},
                                 {"metadata", {{"planId", "plan_basic"}}}});
  // The page must show a Pay button and the yearly price that belongs to the chosen price id.
  const auto page = sandbox_.client().Get("/checkout/" + session);
  EXPECT_NE(page->body.find(">Pay</button>"), std::string::npos);
  EXPECT_NE(page->body.find("$278.00 / year"), std::string::npos);

  // Paying redirects to the success address and, in the same step, activates the plan and raises
  // the limits: 100 to 2000 message credits.
  EXPECT_EQ(press(session, "pay"), kSuccess);
  const auto paid = get("/subscription/me/active", buyer_)["subscription"];
  EXPECT_EQ(paid["planId"], "plan_basic");
  EXPECT_EQ(paid["status"], "ACTIVE");
  EXPECT_EQ(paid["billingCycle"], "year");
  EXPECT_FALSE(paid.value("stripeCustomerId", "").empty());
  EXPECT_EQ(limitOf(buyer_, "messageCredit"), 2000);
  EXPECT_EQ(limitOf(buyer_, "chatBot"), 3);

  // A second "Pay" (another tab, the back button) lands on the same address, changes nothing.
  EXPECT_EQ(press(session, "pay"), kSuccess);
  // Pressing cancel after payment still redirects to the cancel address but, as the checks below
  // show, undoes nothing.
  EXPECT_EQ(press(session, "cancel"), kCanceled);
  // Exactly one invoice exists after the repeated presses, so payment is recorded once per
  // session.
  EXPECT_EQ(get("/stripe/billing-history?limit=20", buyer_)["invoices"].size(), 1u);
  EXPECT_EQ(get("/subscription/me/active", buyer_)["subscription"], paid);
  // The session itself reports paid, and its page turns into an already-complete notice.
  EXPECT_EQ(get("/stripe/checkout-session/" + session, buyer_)["status"], "paid");
  EXPECT_NE(sandbox_.client().Get("/checkout/" + session)->body.find("already complete"),
            std::string::npos);
}

TEST_F(BillingTest, CancelingTheCheckoutChangesNothing) {
  const auto session = checkout(buyer_, "/stripe/create-checkout-session",
                                {{"customerId", ""}, {"priceId", "price_growth_month"}});
  EXPECT_EQ(press(session, "cancel"), kCanceled);
  // Paying a canceled page afterwards buys nothing either.
  EXPECT_EQ(press(session, "pay"), kCanceled);
  // Nothing was bought: there is no subscription, the free limits remain, the session reads
  // canceled and there are no invoices.
  EXPECT_TRUE(get("/subscription/me/active", buyer_)["subscription"].is_null());
  EXPECT_EQ(limitOf(buyer_, "messageCredit"), 100);
  EXPECT_EQ(get("/stripe/checkout-session/" + session, buyer_)["status"], "canceled");
  EXPECT_TRUE(get("/stripe/billing-history", buyer_)["invoices"].empty());
}

TEST_F(BillingTest, AddOnQuantitiesCountUntilTheAddOnIsCanceled) {
  // The demo owner already has a paid subscription with a customer id, and the add-on checkout
  // names that customer.
  const auto owner = bearer(sandbox_.signIn("owner@example.com").accessToken);
  // The plan gives 5 seats, and the 3 bought below add on top of it: 5 + 3 = 8.
  EXPECT_EQ(limitOf(owner, "teamSeats"), 5);
  const auto customer = get("/subscription/me/active", owner)["subscription"]["stripeCustomerId"];
  press(checkout(owner, "/stripe/create-addon-checkout-session",
                 {{"customerId", customer},
                  {"addonPlanId", "addon_team_seats"},
                  {"stripePriceId", "price_seats_month"},
                  {"quantity", 3}}),
        "pay");
  EXPECT_EQ(limitOf(owner, "teamSeats"), 8);
  const auto addons = get("/subscription/me/active", owner)["subscription"]["subscriptionAddons"];
  ASSERT_EQ(addons.size(), 1u);
  EXPECT_EQ(addons[0]["quantity"], 3);
  const auto cancel = "/subscription/addon/" + addons[0].value("id", "") + "/cancel";
  // Canceling with a quantity removes only that many units: 8 - 1 = 7 seats.
  EXPECT_EQ(sandbox_.postJson(cancel, {{"quantity", 1}}, owner)->status, 200);
  EXPECT_EQ(limitOf(owner, "teamSeats"), 7);
  // An empty body cancels the rest, so the count drops back to the plan's 5 and the add-on
  // disappears from the subscription.
  EXPECT_EQ(sandbox_.postJson(cancel, json::object(), owner)->status, 200);
  EXPECT_EQ(limitOf(owner, "teamSeats"), 5);
  EXPECT_TRUE(get("/subscription/me/active", owner)["subscription"]["subscriptionAddons"].empty());
}

TEST_F(BillingTest, PlanChangesAndCancellationNeedAPaidSubscriptionInForce) {
  const auto owner = bearer(sandbox_.signIn("owner@example.com").accessToken);
  // This is the owner's current subscription id, which both change-plan and cancel below name.
  const auto id = get("/subscription/me/active", owner)["subscription"].value("id", "");
  // billingCycle is sent as yearly but read back as year, so the API maps the request's spelling
  // to its stored one.
  const json change = {{"subscriptionId", id},
                       {"newPlanId", "plan_basic"},
                       {"immediate", true},
                       {"billingCycle", "yearly"}};
  EXPECT_EQ(sandbox_.postJson("/subscription/change-plan", change, owner)->status, 200);
  // An immediate change applies the new plan's limits at once.
  EXPECT_EQ(limitOf(owner, "messageCredit"), 2000);
  EXPECT_EQ(get("/subscription/me/display", owner)["subscription"]["billingCycle"], "year");

  const auto cancel =
      sandbox_.postJson("/subscription/" + id + "/cancel",
                        {{"cancelReason", "User downgraded from desktop app"}}, owner);
  EXPECT_EQ(cancel->status, 200);
  const auto canceled = get("/subscription/me/active", owner)["subscription"];
  EXPECT_EQ(canceled["status"], "CANCELED");
  // Cancellation is scheduled for the end of the current period rather than taking effect now.
  EXPECT_EQ(canceled["cancelAt"], canceled["currentPeriodEnd"]);
  // The plan lasts until the end of the period it was paid for.
  EXPECT_EQ(limitOf(owner, "messageCredit"), 2000);
  // Once the subscription is canceled, the same change request is refused with 400.
  EXPECT_EQ(sandbox_.postJson("/subscription/change-plan", change, owner)->status, 400);
  // The buyer has no subscription with this id, so the same request is a 404 instead of a 400.
  EXPECT_EQ(sandbox_.postJson("/subscription/change-plan", change, buyer_)->status, 404);
}

TEST_F(BillingTest, ReturnAddressesMustBeWebAddresses) {
  // Each refused address is tried as the plan's cancel address and as the add-on's success
  // address, so both fields on both endpoints face the same check. The refused forms are non-web
  // schemes, a scheme with no host, a space in the path, a missing scheme and the empty string.
  for (const std::string address :
       {"javascript:alert(1)", "file:///etc/passwd", "ftp://127.0.0.1/return", "http://",
        "http://127.0.0.1:7/re turn", "127.0.0.1:7/return", "", "data:text/html,hi"}) {
    SCOPED_TRACE(address);
    const auto plan = sandbox_.postJson(
        "/stripe/create-checkout-session",
        {{"priceId", "price_basic_month"}, {"successUrl", kSuccess}, {"cancelUrl", address}},
        buyer_);
    EXPECT_EQ(plan->status, 400);
    const auto addon = sandbox_.postJson("/stripe/create-addon-checkout-session",
                                         {{"addonPlanId", "addon_message_credits"},
                                          {"stripePriceId", "price_credits_month"},
                                          {"successUrl", address},
                                          {"cancelUrl", kCanceled}},
                                         buyer_);
    EXPECT_EQ(addon->status, 400);
  }
  // An https address on another host and the loopback http one are each accepted as both success
  // and cancel address.
  for (const std::string address : {"https://palvinor.example/profile?status=success", kSuccess}) {
    EXPECT_EQ(
        sandbox_
            .postJson(
                "/stripe/create-checkout-session",
                {{"priceId", "price_basic_month"}, {"successUrl", address}, {"cancelUrl", address}},
                buyer_)
            ->status,
        201)
        << address;
  }
}

TEST_F(BillingTest, AnAddOnPriceBuysOnlyItsOwnAddOn) {
  struct Case {
    json body;
    int status;
  };
  // Each case changes one thing of an otherwise valid plan checkout: an add-on price on the plan
  // endpoint, an unknown price, a customer id that is not the buyer's, and a zero quantity.
  const std::vector<Case> cases = {
      {{{"priceId", "price_seats_month"}}, 400},  // an add-on price is no plan
      {{{"priceId", "price_made_up"}}, 400},
      {{{"priceId", "price_basic_month"}, {"customerId", "cus_of_someone_else"}}, 404},
      {{{"priceId", "price_basic_month"}, {"quantity", 0}}, 400},
  };
  for (const auto& c : cases) {
    // The return addresses are added to every case, so only the field under test can cause the
    // refusal.
    auto body = c.body;
    body["successUrl"] = kSuccess;
    body["cancelUrl"] = kCanceled;
    EXPECT_EQ(sandbox_.postJson("/stripe/create-checkout-session", body, buyer_)->status, c.status)
        << c.body.dump();
  }
  // The add-on endpoint refuses a price id that belongs to a different add-on from the one named.
  EXPECT_EQ(sandbox_
                .postJson("/stripe/create-addon-checkout-session",
                          {{"addonPlanId", "addon_team_seats"},
                           {"stripePriceId", "price_credits_month"},
                           {"successUrl", kSuccess},
                           {"cancelUrl", kCanceled}},
                          buyer_)
                ->status,
            400);
}

TEST_F(BillingTest, ThePastDueAccountSettlesThroughThePortal) {
  // The seeded past-due account has a payment issue, with 2 of 3 retries used.
  const auto pastDue = bearer(sandbox_.signIn("pastdue@example.com").accessToken);
  const auto status = get("/subscription/me/payment-status", pastDue);
  EXPECT_EQ(status["hasIssue"], true);
  EXPECT_EQ(status["retryCount"], 2);
  EXPECT_EQ(status["maxRetries"], 3);
  EXPECT_EQ(get("/subscription/me/active", pastDue)["subscription"]["status"], "PAST_DUE");
  const auto customer = get("/subscription/me/active", pastDue)["subscription"]["stripeCustomerId"];
  const auto portal = sandbox_.postJson(
      "/stripe/update-subscription",
      {{"customerId", customer}, {"returnUrl", "http://127.0.0.1:7/return?status=portal"}},
      pastDue);
  ASSERT_EQ(portal->status, 201);
  const std::string url = jsonOf(portal)["data"]["portalSessionUrl"];
  // The portal address ends with a session id, which the same /checkout page serves.
  const auto session = url.substr(url.rfind('/') + 1);
  EXPECT_NE(sandbox_.client().Get("/checkout/" + session)->body.find("Update payment method"),
            std::string::npos);
  // Pressing pay on the portal page settles the debt and returns to the portal's returnUrl.
  EXPECT_EQ(press(session, "pay"), "http://127.0.0.1:7/return?status=portal");
  EXPECT_EQ(get("/subscription/me/payment-status", pastDue)["hasIssue"], false);
  EXPECT_EQ(get("/subscription/me/active", pastDue)["subscription"]["status"], "ACTIVE");
  const auto history = get("/stripe/billing-history", pastDue);
  // Afterwards every invoice of the account reads paid.
  for (const auto& invoice : history["invoices"]) {
    EXPECT_EQ(invoice["status"], "paid");
  }
  // The demo account's own payments are untouched.
  const auto owner = bearer(sandbox_.signIn("owner@example.com").accessToken);
  EXPECT_EQ(get("/subscription/me/payment-status", owner)["hasIssue"], false);
}

}  // namespace
}  // namespace palvinor::sandbox::testing
