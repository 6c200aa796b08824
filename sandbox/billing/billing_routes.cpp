/*
 * HTTP handlers for plans, the subscription, its add-ons, usage, invoices and the payment status.
 * Each handler first passes the AccessGuard, with the billing duty when it reads invoices or
 * changes anything, then checks the body and either reads through the ledger and its store or
 * opens a checkout session. A checkout session only records its kind and details, and the ledger's
 * fulfilCheckouts acts on them once the page is paid. A plan switch, a cancellation and an add-on
 * cancel need no payment, so they call the ledger directly and answer with the fresh
 * subscriptionJson.
 */
#include "billing/billing_routes.hpp"

#include <cstdio>

#include "access/access_guard.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"
#include "payments/checkout_pages.hpp"
#include "plans/plan_catalog.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Upper bound for add-on quantities, used by quantityOf and spelled out as 100 in its message.
constexpr std::int64_t kMaxQuantity = 100;

// Resolves a catalogue plan that a subscription can be on: an unknown id and an ADD_ON plan both
// answer 404, so callers may use the reference freely.
const CatalogPlan& requireSubscriptionPlan(const std::string& planId) {
  const auto* plan = findCatalogPlan(planId);
  if (!plan || plan->type == "ADD_ON") fail(404, "Plan not found");
  return *plan;
}

// Formats a whole-dollar price for the checkout page, e.g. 29 with "month" gives "$29.00 / month";
// any cycle other than "year" reads as month.
std::string moneyText(std::int64_t dollars, const std::string& cycle) {
  char text[48];
  std::snprintf(text, sizeof text, "$%lld.00 / %s", static_cast<long long>(dollars),
                cycle == "year" ? "year" : "month");
  return text;
}

// An optional whole number in 1…kMaxQuantity; 1 when missing.
std::int64_t quantityOf(const json& body, std::vector<std::string>& problems) {
  // A missing or null quantity means one unit. A float such as 2.5, a string, 0 or 101 adds the
  // problem and returns 1, so the caller must check problems before using the value.
  if (!body.contains("quantity") || body["quantity"].is_null()) return 1;
  const auto& value = body["quantity"];
  if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
      value.get<std::int64_t>() > kMaxQuantity) {
    problems.emplace_back("quantity must be a whole number from 1 to 100");
    return 1;
  }
  return value.get<std::int64_t>();
}

// The customer a checkout names must be the account's own (or none yet).
void requireOwnCustomer(BillingDependencies& d, const User& user, const std::string& customerId) {
  // With no subscription the own customer is empty, so any non-empty customerId is refused while
  // an omitted one passes.
  const auto subscription = d.ledger.subscriptions().find(user.accountId);
  const auto own = subscription ? subscription->stripeCustomerId : std::string();
  if (!customerId.empty() && customerId != own) fail(404, "No such customer");
}

// Both checkout kinds answer the same way: the session id plus the absolute URL of its payment
// page on the service's origin.
Reply sessionAnswer(BillingDependencies& d, const CheckoutSession& session) {
  return created(
      {{"sessionId", session.id}, {"sessionUrl", d.chatbots.origin.url(checkoutPagePath(session))}},
      "Checkout session created");
}

Reply listPlans(BillingDependencies& d, Context& c) {
  AccessGuard(d.chatbots).account(c);
  // Only the exact text "true" turns on the provider fields; any other value or none leaves them
  // out.
  const bool withStripe = c.query("includeStripeData").value_or("") == "true";
  json list = json::array();
  for (const auto& plan : planCatalog()) list.push_back(catalogPlanJson(plan, withStripe));
  return ok(list);
}

Reply subscription(BillingDependencies& d, Context& c) {
  const auto& user = AccessGuard(d.chatbots).account(c);
  return ok({{"subscription", d.ledger.subscriptionJson(user.accountId)}});
}

// Percentage is whole-number division, e.g. used 45 of limit 200 gives 22. A limit of zero or
// below gives 0 rather than dividing.
json metric(const char* name, std::int64_t used, std::int64_t limit, const char* unit) {
  const bool unlimited = limit == kUnlimited;
  const auto percentage = limit > 0 ? used * 100 / limit : 0;
  return {{"name", name},
          {"used", used},
          {"limit", limit},
          {"unit", unit},
          {"percentage", percentage},
          {"isUnlimited", unlimited}};
}

Reply usage(BillingDependencies& d, Context& c) {
  const auto& user = AccessGuard(d.chatbots).account(c);
  // The lock is held across the plan, totals and seat reads so the five metrics come from one
  // state of the database.
  auto lock = d.chatbots.chatbots.db().lock();
  const auto plan = d.chatbots.plans.find(user.accountId);
  const auto totals = d.chatbots.chatbots.totals(user.accountId);
  const auto seats =
      d.chatbots.chatbots.db()
          .queryInteger("SELECT COUNT(*) FROM users WHERE account_id = ?", {user.accountId})
          .value_or(1);
  return ok(
      {{"metrics", json::array({metric("chatBot", totals.count, plan.chatbotLimit, "bots"),
                                metric("messageCredit", totals.used, plan.totalCredits, "messages"),
                                metric("knowledgeBase", totals.trainingCharacters,
                                       plan.trainingCharacterLimit, "characters"),
                                metric("teamSeats", seats, plan.teamSeats, "seats"),
                                metric("removeBranding", 0, 0, "")})}});
}

Reply paymentStatus(BillingDependencies& d, Context& c) {
  const auto& user = AccessGuard(d.chatbots).account(c);
  auto status = d.ledger.paymentStatusJson(user.accountId);
  // Only when there is an issue is a portal session created, on every such call, so that the
  // answer can carry a page to update the card; both of its return URLs go to the done page.
  if (status.value("hasIssue", false)) {
    const auto portal = d.checkouts.create({.accountId = user.accountId,
                                            .kind = kPortalSession,
                                            .title = "Update payment method",
                                            .details = {{"paymentIssue", true}},
                                            .successUrl = d.chatbots.origin.url("/checkout/done"),
                                            .cancelUrl = d.chatbots.origin.url("/checkout/done")});
    status["updatePaymentUrl"] = d.chatbots.origin.url(checkoutPagePath(portal));
  }
  return ok(status);
}

Reply billingHistory(BillingDependencies& d, Context& c) {
  const auto& user = AccessGuard(d.chatbots).account(c, AccountDuty::kBilling);
  std::int64_t limit = 20;
  // std::stoll reads a leading number, so "5x" gives 5. Text with no leading digits, or out of
  // range, throws and becomes a 400, and so does a value outside 1 to 100.
  if (const auto text = c.query("limit")) {
    try {
      limit = std::stoll(*text);
    } catch (const std::exception&) {
      fail(400, std::vector<std::string>{"limit must be a whole number from 1 to 100"});
    }
    if (limit < 1 || limit > 100) {
      fail(400, std::vector<std::string>{"limit must be a whole number from 1 to 100"});
    }
  }
  json list = json::array();
  for (const auto& invoice : d.ledger.subscriptions().invoices(user.accountId, limit)) {
    const json entry = {{"id", invoice.id},
                        {"date", invoice.date},
                        {"description", invoice.description},
                        {"number", invoice.number},
                        {"amount", static_cast<double>(invoice.amountCents) / 100.0},
                        {"currency", invoice.currency},
                        {"status", invoice.status}};
    list.push_back(entry);
  }
  return ok({{"invoices", list}});
}

Reply createCheckout(BillingDependencies& d, Context& c) {
  const auto& user = AccessGuard(d.chatbots).account(c, AccountDuty::kBilling);
  const auto& body = c.body();
  BodyFields fields(body);
  const auto customerId = fields.optionalString("customerId");
  const auto priceId = fields.requiredString("priceId");
  const auto successUrl = fields.requiredString("successUrl");
  const auto cancelUrl = fields.requiredString("cancelUrl");
  fields.finish();
  std::vector<std::string> problems;
  // The quantity is only checked here, so that a bad one is refused with 400.
  quantityOf(body, problems);
  if (!problems.empty()) fail(400, problems);
  // The customer check comes after the body checks, so a malformed body gets 400 before a foreign
  // customer gets 404.
  requireOwnCustomer(d, user, customerId.value_or(""));
  const auto priced = findByPrice(*priceId);
  if (!priced || priced->plan->type == "ADD_ON") fail(400, "No such price: " + *priceId);
  // The billing cycle comes from the price the client named, not from the request, and is stored
  // in the details for fulfilment.
  const auto& cycle = priced->price->interval;
  const auto session = d.checkouts.create(
      {.accountId = user.accountId,
       .kind = kPlanCheckout,
       .title = "Subscribe to " + priced->plan->name,
       .amountText = moneyText(priced->price->amount, cycle),
       .details = {{"planId", priced->plan->id}, {"priceId", *priceId}, {"cycle", cycle}},
       .successUrl = *successUrl,
       .cancelUrl = *cancelUrl});
  return sessionAnswer(d, session);
}

Reply createAddonCheckout(BillingDependencies& d, Context& c) {
  const auto& body = c.body();
  BodyFields fields(body);
  const auto customerId = fields.optionalString("customerId");
  const auto addonPlanId = fields.requiredString("addonPlanId");
  const auto priceId = fields.requiredString("stripePriceId");
  const auto successUrl = fields.requiredString("successUrl");
  const auto cancelUrl = fields.requiredString("cancelUrl");
  fields.finish();
  std::vector<std::string> problems;
  const auto quantity = quantityOf(body, problems);
  if (!problems.empty()) fail(400, problems);
  // The add-on is looked up before the access check because the needed duty depends on it. An
  // unknown id falls back to the billing duty and then answers 404.
  const auto* addon = findCatalogPlan(*addonPlanId);
  // Seats are bought from the team view too, by whoever manages the team.
  const auto duty =
      addon && addon->slug == kTeamSeatsSlug ? AccountDuty::kTeamManagement : AccountDuty::kBilling;
  const auto& user = AccessGuard(d.chatbots).account(c, duty);
  if (!addon || addon->type != "ADD_ON") fail(404, "Add-on not found");
  const auto priced = findByPrice(*priceId);
  // The price must belong to this very add-on, so a price of another plan cannot be used to buy
  // it.
  if (!priced || priced->plan != addon) fail(400, "No such price: " + *priceId);
  requireOwnCustomer(d, user, customerId.value_or(""));
  const auto& cycle = priced->price->interval;
  const auto session = d.checkouts.create(
      {.accountId = user.accountId,
       .kind = kAddonCheckout,
       .title = addon->name + (quantity > 1 ? " × " + std::to_string(quantity) : ""),
       .amountText = moneyText(priced->price->amount * quantity, cycle),
       .details = {{"planId", addon->id}, {"quantity", quantity}, {"cycle", cycle}},
       .successUrl = *successUrl,
       .cancelUrl = *cancelUrl});
  return sessionAnswer(d, session);
}

Reply portal(BillingDependencies& d, Context& c) {
  const auto& user = AccessGuard(d.chatbots).account(c, AccountDuty::kBilling);
  BodyFields fields(c.body());
  const auto customerId = fields.requiredString("customerId");
  const auto returnUrl = fields.requiredString("returnUrl");
  fields.finish();
  const auto subscription = d.ledger.subscriptions().find(user.accountId);
  // Unlike requireOwnCustomer, an account with no customer yet cannot open the portal, because an
  // empty customerId never matches.
  if (!subscription || subscription->stripeCustomerId.empty() ||
      subscription->stripeCustomerId != *customerId) {
    fail(404, "No such customer");
  }
  // The session notes whether a payment issue was open when it was made.
  const bool issue = d.ledger.subscriptions().paymentIssue(user.accountId).has_value();
  const auto session = d.checkouts.create({.accountId = user.accountId,
                                           .kind = kPortalSession,
                                           .title = "Billing portal",
                                           .details = {{"paymentIssue", issue}},
                                           .successUrl = *returnUrl,
                                           .cancelUrl = *returnUrl});
  return created({{"portalSessionUrl", d.chatbots.origin.url(checkoutPagePath(session))}},
                 "Portal session created");
}

Reply checkoutStatus(BillingDependencies& d, Context& c) {
  AccessGuard guard(d.chatbots);
  guard.account(c, AccountDuty::kBilling);
  const auto session =
      guard.accountRow(c, d.checkouts.find(c.param("id")), "Checkout session not found");
  return ok({{"id", session.id}, {"kind", session.kind}, {"status", session.status}});
}

// Maps the request's cycle names to the catalogue's; any other text, or none, is refused with 400.
std::string cycleOf(const std::optional<std::string>& text) {
  if (text == "monthly") return "month";
  if (text == "yearly") return "year";
  fail(400, std::vector<std::string>{"billingCycle must be one of: monthly, yearly"});
}

Reply changePlan(BillingDependencies& d, Context& c) {
  const auto& user = AccessGuard(d.chatbots).account(c, AccountDuty::kBilling);
  BodyFields fields(c.body());
  const auto subscriptionId = fields.requiredString("subscriptionId");
  const auto newPlanId = fields.requiredString("newPlanId");
  const auto cycleText = fields.requiredString("billingCycle");
  fields.optionalBoolean("immediate");
  fields.finish();
  const auto cycle = cycleOf(cycleText);
  const auto subscription = d.ledger.subscriptions().find(user.accountId);
  // The id in the body must be the account's own subscription, so an id of another account answers
  // 404 like a missing one.
  if (!subscription || subscription->id != *subscriptionId) fail(404, "Subscription not found");
  const auto& plan = requireSubscriptionPlan(*newPlanId);
  // A plan with no prices, or one sold on another storefront, cannot be switched to here.
  if (plan.prices.empty() || plan.otherStorefront) {
    fail(400, plan.name + " cannot be bought here");
  }
  const auto* current = findCatalogPlan(subscription->planId);
  // A switch without a checkout is only allowed from a paid plan that is active or trialing. A
  // free, canceled or past-due account, or one whose plan is not in the catalogue, must go through
  // a checkout.
  const bool paidInForce =
      (subscription->status == "ACTIVE" || subscription->status == "TRIALING") && current &&
      current->price > 0;
  if (!paidInForce) fail(400, "Start a checkout to subscribe to a paid plan");
  d.ledger.changePlan(user.accountId, plan, cycle);
  return ok({{"subscription", d.ledger.subscriptionJson(user.accountId)}}, "Plan changed");
}

Reply cancelSubscription(BillingDependencies& d, Context& c) {
  const auto& user = AccessGuard(d.chatbots).account(c, AccountDuty::kBilling);
  BodyFields fields(c.body());
  fields.optionalString("cancelReason");
  fields.finish();
  const auto subscription = d.ledger.subscriptions().find(user.accountId);
  // The route id must be the account's current subscription.
  if (!subscription || subscription->id != c.param("id")) fail(404, "Subscription not found");
  if (subscription->status == "CANCELED") fail(400, "The subscription is already canceled");
  d.ledger.cancel(user.accountId);
  return ok({{"subscription", d.ledger.subscriptionJson(user.accountId)}}, "Subscription canceled");
}

Reply cancelAddon(BillingDependencies& d, Context& c) {
  AccessGuard guard(d.chatbots);
  guard.account(c, AccountDuty::kBilling);
  const auto addon =
      guard.accountRow(c, d.ledger.subscriptions().findAddon(c.param("id")), "Add-on not found");
  const auto& body = c.body();
  std::vector<std::string> problems;
  // A missing or null quantity becomes nullopt, which the ledger takes as removing the whole
  // add-on. A present one is checked through quantityOf, whose fallback of 1 is only used after
  // problems is checked.
  const std::optional<std::int64_t> quantity =
      body.contains("quantity") && !body["quantity"].is_null()
          ? std::optional<std::int64_t>(quantityOf(body, problems))
          : std::nullopt;
  if (!problems.empty()) fail(400, problems);
  // Status is checked after the quantity, so a bad quantity answers 400 with its own message even
  // for a canceled add-on.
  if (addon.status != "active") fail(400, "The add-on is already canceled");
  d.ledger.cancelAddon(addon, quantity);
  // The answer uses the add-on's own account, the one whose allowances the ledger just changed.
  return ok({{"subscription", d.ledger.subscriptionJson(addon.accountId)}}, "Add-on canceled");
}

}  // namespace

void addBillingRoutes(Router& router, BillingDependencies deps) {
  // Registered before deps is moved into the binder, since deps is not used after the move. The
  // ledger and sessions are references, so fulfilment keeps working on the same objects the routes
  // use.
  deps.ledger.fulfilCheckouts(deps.checkouts);
  const RouteBinder bind(std::move(deps));
  router.get("/plans", bind(listPlans));
  router.get("/subscription/me/active", bind(subscription));
  // Both subscription paths share one handler and give the same answer.
  router.get("/subscription/me/display", bind(subscription));
  router.get("/subscription/me/usage", bind(usage));
  router.get("/subscription/me/payment-status", bind(paymentStatus));
  router.post("/subscription/change-plan", bind(changePlan));
  router.post("/subscription/:id/cancel", bind(cancelSubscription));
  router.post("/subscription/addon/:id/cancel", bind(cancelAddon));
  router.get("/stripe/billing-history", bind(billingHistory));
  router.post("/stripe/create-checkout-session", bind(createCheckout));
  router.post("/stripe/create-addon-checkout-session", bind(createAddonCheckout));
  router.post("/stripe/update-subscription", bind(portal));
  router.get("/stripe/checkout-session/:id", bind(checkoutStatus));
}

}  // namespace palvinor::sandbox
