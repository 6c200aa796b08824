/*
 * Stores at most one plan row per account and reads it back as an AccountPlan. find falls back to
 * the free defaults when no row exists, insertIfAbsent leaves an existing row alone, and save
 * overwrites it whole.
 */
#include "plans/account_plan.hpp"

namespace palvinor::sandbox {
namespace {

// account_id is the primary key, which is what makes OR IGNORE and OR REPLACE below act per
// account.
constexpr const char* kAccountPlanSchema = R"sql(
CREATE TABLE IF NOT EXISTS account_plans (
  account_id TEXT PRIMARY KEY,
  plan_id TEXT NOT NULL,
  plan_name TEXT NOT NULL,
  plan_type TEXT NOT NULL,
  price INTEGER NOT NULL,
  total_credits INTEGER NOT NULL,
  chatbot_limit INTEGER NOT NULL,
  private_chatbot_limit INTEGER NOT NULL,
  active_bot_limit INTEGER NOT NULL,
  training_character_limit INTEGER NOT NULL,
  team_seats INTEGER NOT NULL,
  period_start TEXT NOT NULL,
  period_end TEXT NOT NULL
);
)sql";

}  // namespace

AccountPlans::AccountPlans(Database& db) : db_(db) { db_.runScript(kAccountPlanSchema); }

AccountPlan AccountPlans::find(const std::string& accountId) {
  // Starts from the struct's defaults with planId free, which a found row overwrites. An unknown
  // account gets Free Plan, 100 credits, one chatbot and empty period dates.
  AccountPlan plan;
  plan.accountId = accountId;
  plan.planId = "free";
  db_.query(
      "SELECT plan_id, plan_name, plan_type, price, total_credits, chatbot_limit, "
      "private_chatbot_limit, active_bot_limit, training_character_limit, team_seats, "
      "period_start, period_end FROM account_plans WHERE account_id = ?",
      {accountId}, [&](const Row& row) {
        plan.planId = row.text(0);
        plan.planName = row.text(1);
        plan.planType = row.text(2);
        plan.price = row.integer(3);
        plan.totalCredits = row.integer(4);
        plan.chatbotLimit = row.integer(5);
        plan.privateChatbotLimit = row.integer(6);
        // The column active_bot_limit maps to activeChatbotLimit.
        plan.activeChatbotLimit = row.integer(7);
        plan.trainingCharacterLimit = row.integer(8);
        plan.teamSeats = row.integer(9);
        plan.periodStart = row.text(10);
        plan.periodEnd = row.text(11);
      });
  return plan;
}

void AccountPlans::insertIfAbsent(const AccountPlan& plan) {
  // A conflict on account_id keeps the stored row, so seeding again never resets a plan that was
  // saved since.
  db_.execute(
      "INSERT OR IGNORE INTO account_plans (account_id, plan_id, plan_name, plan_type, price, "
      "total_credits, chatbot_limit, private_chatbot_limit, active_bot_limit, "
      "training_character_limit, team_seats, period_start, period_end) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {plan.accountId, plan.planId, plan.planName, plan.planType, plan.price, plan.totalCredits,
       plan.chatbotLimit, plan.privateChatbotLimit, plan.activeChatbotLimit,
       plan.trainingCharacterLimit, plan.teamSeats, plan.periodStart, plan.periodEnd});
}

void AccountPlans::save(const AccountPlan& plan) {
  // REPLACE rewrites the whole row, so callers pass a complete plan, not only the fields that
  // changed.
  db_.execute(
      "INSERT OR REPLACE INTO account_plans (account_id, plan_id, plan_name, plan_type, price, "
      "total_credits, chatbot_limit, private_chatbot_limit, active_bot_limit, "
      "training_character_limit, team_seats, period_start, period_end) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {plan.accountId, plan.planId, plan.planName, plan.planType, plan.price, plan.totalCredits,
       plan.chatbotLimit, plan.privateChatbotLimit, plan.activeChatbotLimit,
       plan.trainingCharacterLimit, plan.teamSeats, plan.periodStart, plan.periodEnd});
}

}  // namespace palvinor::sandbox
