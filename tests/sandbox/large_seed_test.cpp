/*
 * Tests the large-account seed on an in-memory database at a hundredth of its full scale.
 * SeededDatabase builds every store on one connection and runs seedLargeAccount with a fixed
 * clock. It also offers a count helper and a text dump of the seeded tables. The tests check each
 * scaled figure with SQL counts, compare the dumps of two seedings and of a repeated seed, and
 * pass an extra area to see what the seed hands it.
 */
#include "seed/large_seed.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "chatbots/assignments.hpp"
#include "chatbots/chatbot_store.hpp"
#include "conversations/conversation_store.hpp"
#include "core/iso_time.hpp"
#include "knowledge/knowledge_store.hpp"
#include "leads/lead_store.hpp"
#include "plans/account_plan.hpp"
#include "users/user_store.hpp"

namespace palvinor::sandbox {
namespace {

// A hundredth of the full account: quick, and still every kind of record.
const LargeSeedScale kSmall = LargeSeedScale{}.scaledBy(0.01);

// The stores whose tables the large seed fills, on one in-memory database.
struct SeededDatabase {
  // Seeding runs in the constructor body, after every member below has been built, so the stores
  // and the clock it reads already exist; any extra areas passed here run as part of that seed.
  explicit SeededDatabase(std::vector<LargeSeedArea> moreAreas = {}) { seed(std::move(moreAreas)); }
  void seed(std::vector<LargeSeedArea> moreAreas = {}) {
    // Every call uses the same kSmall scale and the same clock, so seeding twice asks for the same
    // rows.
    seedLargeAccount(SeedContext{users, chatbots, assignments, plans, now}, db, kSmall, moreAreas);
  }
  std::int64_t count(const std::string& sql, const std::string& bot) {
    // -1 marks a query that gave no integer, which no expected figure in these tests equals.
    return db.queryInteger(sql, {bot}).value_or(-1);
  }
  // Every row the seed wrote, in a fixed order, as SQLite's own literals.
  std::string dump() {
    std::string all;
    for (const char* table :
         {"users", "chatbots", "account_plans", "conversations", "conversation_messages", "leads",
          "knowledge_items", "knowledge_pages"}) {
      std::string columns;
      db.query("SELECT name FROM pragma_table_info(?)", {table}, [&](const Row& row) {
        columns += (columns.empty() ? "quote(" : " || ',' || quote(") + row.text(0) + ")";
      });
      // ORDER BY 1 sorts on the whole joined row text, so the dump does not depend on the order of
      // insertion.
      db.query("SELECT " + columns + " FROM " + table + " ORDER BY 1", {},
               [&](const Row& row) { all += row.text(0) + "\n"; });
    }
    return all;
  }

  TimePoint now = *parseIsoUtc("2026-06-01T12:00:00Z");
  Database db{":memory:"};
  UserStore users{db};
  ChatbotStore chatbots{db};
  AssignmentStore assignments{db};
  AccountPlans plans{db};
  ConversationStore conversations{db};
  LeadStore leads{db};
  KnowledgeStore knowledge{db};
};

// Each case counts rows for one bot against the figure kSmall asks for; the last expects exactly
// two chatbots on the owner's account.
TEST(LargeSeed, HoldsEveryFigureOfItsScaleOnTheLargeAccountOnly) {
  SeededDatabase s;
  const auto support = largeSupportBotId();
  const auto logs = largeLogsBotId();
  // The support bot's newest conversation is taken as the long transcript, so its message count is
  // held against longConversationMessages.
  const std::string messagesOfNewest =
      "SELECT COUNT(*) FROM conversation_messages WHERE conversation_id = (SELECT id FROM "
      "conversations WHERE chatbot_id = ? ORDER BY created_at DESC LIMIT 1)";
  struct Case {
    const char* what;
    std::string sql;
    std::string bot;
    int expected;
  };
  const Case cases[] = {
      {"inbox", "SELECT COUNT(*) FROM conversations WHERE chatbot_id = ?", support,
       kSmall.conversations},
      {"long transcript", messagesOfNewest, support, kSmall.longConversationMessages},
      {"chat logs", "SELECT COUNT(*) FROM conversations WHERE chatbot_id = ?", logs,
       kSmall.chatLogRecords},
      {"leads", "SELECT COUNT(*) FROM leads WHERE chatbot_id = ?", support, kSmall.leads},
      {"documents",
       "SELECT COUNT(*) FROM knowledge_items WHERE chatbot_id = ? AND kind = 'document'", support,
       kSmall.documents},
      {"owner's bots", "SELECT COUNT(*) FROM chatbots WHERE account_id = ?", largeOwnerId(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(s.count(c.sql, c.bot), c.expected);
  }
  // The owner is its own account (accountId equals id), and the seed adds no other user.
  auto owner = s.users.findByEmail(kLargeOwnerEmail);
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->accountId, owner->id);
  EXPECT_EQ(s.db.queryInteger("SELECT COUNT(*) FROM users").value_or(0), 1);
}

// Two databases seeded with the same fixed clock must dump identically, and seeding the first
// again must leave its dump unchanged.
TEST(LargeSeed, TheSameClockGivesTheSameRowsAndASecondSeedAddsNothing) {
  SeededDatabase first;
  SeededDatabase second;
  const auto rows = first.dump();
  EXPECT_EQ(rows, second.dump());
  first.seed();
  EXPECT_EQ(rows, first.dump());
}

TEST(LargeSeed, AnAreaOfAnotherStoreWritesInsideTheSeedWithItsShare) {
  int calls = 0;
  std::string bot;
  // The extra area records what the target hands it: its share of the scale and the support bot's
  // id.
  SeededDatabase s({[&](const LargeSeedTarget& target) {
    calls = target.scale.calls;
    bot = target.supportBotId;
    // Inside the seed's transaction: what it writes lands with the rest.
    target.db.execute("CREATE TABLE extra_area (n INTEGER)");
  }});
  EXPECT_EQ(calls, kSmall.calls);
  EXPECT_EQ(bot, largeSupportBotId());
  // has_value only shows that the table exists, that is, the area's write was kept; the table
  // itself stays empty.
  EXPECT_TRUE(s.db.queryInteger("SELECT COUNT(*) FROM extra_area").has_value());
}

}  // namespace
}  // namespace palvinor::sandbox
