#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "plans/account_plan.hpp"

namespace palvinor::sandbox {

// One Stripe price of a catalogue plan: `interval` is "month" or "year".
struct CatalogPrice {
  std::string id;
  std::string nickname;
  std::string interval;
  std::int64_t amount = 0;
};

// What a plan (or one unit of an add-on) gives. -1 is unlimited; an add-on's zeros add nothing.
struct PlanLimits {
  std::int64_t totalCredits = 0;
  std::int64_t chatbots = 0;
  std::int64_t privateChatbots = 0;
  std::int64_t activeChatbots = 0;
  std::int64_t trainingCharacters = 0;
  std::int64_t teamSeats = 0;
  std::int64_t urlCrawls = 0;
};

struct CatalogPlan {
  std::string id;
  std::string name;
  std::string type;  // FREE, BASIC, PREMIUM, ENTERPRISE, ADD_ON
  std::int64_t price = 0;
  std::int64_t discountedPrice = 0;
  std::int64_t annualPrice = 0;
  std::int64_t annualDiscountedPrice = 0;
  std::string description;
  std::string slug;
  // Sold through another storefront: listed, never sold here.
  bool otherStorefront = false;
  std::vector<CatalogPrice> prices;
  PlanLimits limits;
};

// The plans the sandbox sells, in the order the list answers them.
const std::vector<CatalogPlan>& planCatalog();
const CatalogPlan* findCatalogPlan(const std::string& planId);
// The plan that sells `priceId`, and that price.
struct PricedPlan {
  const CatalogPlan* plan;
  const CatalogPrice* price;
};
std::optional<PricedPlan> findByPrice(const std::string& priceId);

inline constexpr const char* kFreePlanId = "plan_free";
inline constexpr const char* kTeamSeatsSlug = "team-seats";

// The list entry as GET /plans answers it; with `withStripe` the Stripe prices ride along.
nlohmann::json catalogPlanJson(const CatalogPlan& plan, bool withStripe);

// The account's allowances on `plan` with add-ons `(plan, quantity)` on top.
AccountPlan limitsFor(const std::string& accountId, const CatalogPlan& plan,
                      const std::vector<std::pair<const CatalogPlan*, std::int64_t>>& addons);

}  // namespace palvinor::sandbox
