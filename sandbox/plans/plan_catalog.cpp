/*
 * Builds a fixed catalog of plans and add-ons once, on first use. It answers lookups by plan id or
 * by price id, produces the JSON that describes a plan, and works out the allowances of an account
 * on a plan with add-ons. Pointers handed out point into the static catalog and stay valid for the
 * rest of the program.
 */
#include "plans/plan_catalog.hpp"

#include <algorithm>

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Price ids come from the stem, so basic gives price_basic_month and price_basic_year, with the
// monthly entry first; amounts are whole dollars.
std::vector<CatalogPrice> monthAndYear(const std::string& stem, const std::string& name,
                                       std::int64_t month, std::int64_t year) {
  return {{"price_" + stem + "_month", name + " monthly", "month", month},
          {"price_" + stem + "_year", name + " yearly", "year", year}};
}

std::vector<CatalogPlan> buildCatalog() {
  std::vector<CatalogPlan> plans;
  plans.push_back({.id = kFreePlanId,
                   .name = "Free",
                   .type = "FREE",
                   .description = "Try a chatbot on your own site.",
                   .limits = {.totalCredits = 100,
                              .chatbots = 1,
                              .privateChatbots = 0,
                              .activeChatbots = 1,
                              .trainingCharacters = 100000,
                              .teamSeats = 1,
                              .urlCrawls = 50}});
  // The prices list carries the discounted amounts, 29 monthly and 278 yearly, not the annual list
  // price of 348.
  plans.push_back({.id = "plan_basic",
                   .name = "Basic",
                   .type = "BASIC",
                   .price = 29,
                   .discountedPrice = 29,
                   .annualPrice = 348,
                   .annualDiscountedPrice = 278,
                   .description = "For small teams answering customers every day.",
                   .prices = monthAndYear("basic", "Basic", 29, 278),
                   .limits = {.totalCredits = 2000,
                              .chatbots = 3,
                              .privateChatbots = 1,
                              .activeChatbots = 3,
                              .trainingCharacters = 500000,
                              .teamSeats = 2,
                              .urlCrawls = 500}});
  plans.push_back({.id = "plan_growth",
                   .name = "Growth",
                   .type = "PREMIUM",
                   .price = 119,
                   .discountedPrice = 99,
                   .annualPrice = 1428,
                   .annualDiscountedPrice = 950,
                   .description = "Several bots, more messages and a bigger team.",
                   .prices = monthAndYear("growth", "Growth", 99, 950),
                   .limits = {.totalCredits = 10000,
                              .chatbots = 8,
                              .privateChatbots = 2,
                              .activeChatbots = 5,
                              .trainingCharacters = 1000000,
                              .teamSeats = 5,
                              .urlCrawls = 2000}});
  // Every limit is unlimited and no prices are listed, so findByPrice never lands on this plan.
  plans.push_back({.id = "plan_enterprise",
                   .name = "Enterprise",
                   .type = "ENTERPRISE",
                   .description = "Custom limits, security review and a dedicated manager.",
                   .limits = {.totalCredits = kUnlimited,
                              .chatbots = kUnlimited,
                              .privateChatbots = kUnlimited,
                              .activeChatbots = kUnlimited,
                              .trainingCharacters = kUnlimited,
                              .teamSeats = kUnlimited,
                              .urlCrawls = kUnlimited}});
  // plans[2] is Growth only because of the push order above; inserting a plan earlier would give
  // this entry other limits.
  plans.push_back({.id = "plan_growth_storefront",
                   .name = "Growth (store app)",
                   .type = "PREMIUM",
                   .price = 99,
                   .description = "Billed through the online store's app market.",
                   .otherStorefront = true,
                   .limits = plans[2].limits});
  // Add-on limits name only what one unit adds; limitsFor reads just totalCredits and teamSeats
  // from them.
  plans.push_back({.id = "addon_message_credits",
                   .name = "Extra message credits",
                   .type = "ADD_ON",
                   .price = 19,
                   .discountedPrice = 19,
                   .annualPrice = 228,
                   .annualDiscountedPrice = 182,
                   .description = "5,000 more message credits every month.",
                   .slug = "message-credits",
                   .prices = monthAndYear("credits", "Message credits", 19, 182),
                   .limits = {.totalCredits = 5000}});
  plans.push_back({.id = "addon_team_seats",
                   .name = "Team seats",
                   .type = "ADD_ON",
                   .price = 5,
                   .discountedPrice = 5,
                   .annualPrice = 60,
                   .annualDiscountedPrice = 48,
                   .description = "One more administrator or staff member per seat.",
                   .slug = kTeamSeatsSlug,
                   .prices = monthAndYear("seats", "Team seat", 5, 48),
                   .limits = {.teamSeats = 1}});
  return plans;
}

// isUnlimited is true exactly when the quantity is kUnlimited, -1.
json feature(const char* name, std::int64_t quantity) {
  return {{"name", name}, {"quantity", quantity}, {"isUnlimited", quantity == kUnlimited}};
}

// Add-ons list only their nonzero credits and seats, so the seats add-on yields a single teamSeats
// of 1. Other plans always list the same five features in the same order.
json features(const CatalogPlan& plan) {
  const auto& l = plan.limits;
  json list = json::array();
  if (plan.type == "ADD_ON") {
    if (l.totalCredits != 0) list.push_back(feature("messageCredit", l.totalCredits));
    if (l.teamSeats != 0) list.push_back(feature("teamSeats", l.teamSeats));
    return list;
  }
  list.push_back(feature("chatBot", l.chatbots));
  list.push_back(feature("messageCredit", l.totalCredits));
  list.push_back(feature("teamSeats", l.teamSeats));
  list.push_back(feature("knowledgeBase", l.trainingCharacters));
  list.push_back(feature("urlCrawls", l.urlCrawls));
  return list;
}

// Unlimited absorbs any sum: add(-1, 5000) is -1, while add(2000, 5000) is 7000.
std::int64_t add(std::int64_t base, std::int64_t extra) {
  if (base == kUnlimited || extra == kUnlimited) return kUnlimited;
  return base + extra;
}

}  // namespace

const std::vector<CatalogPlan>& planCatalog() {
  // A function-local static is initialised once, and the language makes that first initialisation
  // thread-safe.
  static const std::vector<CatalogPlan> catalog = buildCatalog();
  return catalog;
}

// A linear search; an unknown id gives nullptr.
const CatalogPlan* findCatalogPlan(const std::string& planId) {
  for (const auto& plan : planCatalog()) {
    if (plan.id == planId) return &plan;
  }
  return nullptr;
}

// Searches every plan's prices, so price_seats_year finds the team seats add-on with its yearly
// price; an unknown id gives nothing.
std::optional<PricedPlan> findByPrice(const std::string& priceId) {
  for (const auto& plan : planCatalog()) {
    for (const auto& price : plan.prices) {
      if (price.id == priceId) return PricedPlan{&plan, &price};
    }
  }
  return std::nullopt;
}

json catalogPlanJson(const CatalogPlan& plan, bool withStripe) {
  json entry = {{"id", plan.id},
                {"name", plan.name},
                {"displayName", plan.name},
                {"type", plan.type},
                {"price", plan.price},
                {"discountedPrice", plan.discountedPrice},
                {"annualPrice", plan.annualPrice},
                {"annualDiscountedPrice", plan.annualDiscountedPrice},
                {"features", features(plan)},
                {"pageData", {{"name", plan.name}, {"description", plan.description}}}};
  if (!plan.slug.empty()) entry["slug"] = plan.slug;
  // An add-on exposes its first price id, which is the monthly one given monthAndYear's order.
  if (plan.type == "ADD_ON" && !plan.prices.empty()) entry["stripePriceId"] = plan.prices[0].id;
  if (plan.otherStorefront) {
    entry["billingProvider"] = "SHOPIFY";
    entry["internalId"] = "shopify-plan";
  }
  if (withStripe) {
    json prices = json::array();
    for (const auto& price : plan.prices) {
      // unit_amount is in cents: a price of 29 dollars becomes 2900.
      prices.push_back({{"id", price.id},
                        {"nickname", price.nickname},
                        {"unit_amount", price.amount * 100},
                        {"currency", "usd"},
                        {"recurring", {{"interval", price.interval}}}});
    }
    entry["stripe"] = {{"prices", prices}};
  }
  return entry;
}

// Starts from the plan's limits and adds each add-on's credits and seats times its quantity. Basic
// with two message-credit add-ons has 2000 + 2 × 5000 = 12000 credits, and Enterprise stays
// unlimited whatever is added. All other limits come from the plan alone.
AccountPlan limitsFor(const std::string& accountId, const CatalogPlan& plan,
                      const std::vector<std::pair<const CatalogPlan*, std::int64_t>>& addons) {
  PlanLimits total = plan.limits;
  for (const auto& [addon, quantity] : addons) {
    // A negative quantity counts as zero.
    const auto times = std::max<std::int64_t>(quantity, 0);
    total.totalCredits = add(total.totalCredits, addon->limits.totalCredits * times);
    total.teamSeats = add(total.teamSeats, addon->limits.teamSeats * times);
  }
  AccountPlan account;
  account.accountId = accountId;
  account.planId = plan.id;
  account.planName = plan.name;
  account.planType = plan.type;
  // The discounted price wins when positive, so Growth is charged 99, not its list price of 119.
  account.price = plan.discountedPrice > 0 ? plan.discountedPrice : plan.price;
  account.totalCredits = total.totalCredits;
  account.chatbotLimit = total.chatbots;
  account.privateChatbotLimit = total.privateChatbots;
  account.activeChatbotLimit = total.activeChatbots;
  account.trainingCharacterLimit = total.trainingCharacters;
  account.teamSeats = total.teamSeats;
  return account;
}

}  // namespace palvinor::sandbox
