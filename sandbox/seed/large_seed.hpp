#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "seed/seed.hpp"

namespace palvinor::sandbox {

// How much the large account holds. The full figures are what `make bench`
// scrolls through; tests use a small fraction of them.
struct LargeSeedScale {
  int conversations = 10000;            // of the support bot, in its inbox
  int longConversationMessages = 5000;  // in the support bot's newest conversation
  int chatLogRecords = 20000;           // visitor conversations of the logs bot
  int leads = 10000;
  int documents = 2000;
  int calls = 1000;

  // Every figure times `factor`, at least 1 each.
  LargeSeedScale scaledBy(double factor) const;
};

// Where the large account's records go, for the seed areas that write them.
struct LargeSeedTarget {
  Database& db;
  std::string ownerId;
  std::string supportBotId;  // conversations, the long transcript, leads, documents, calls
  std::string logsBotId;     // the chat logs
  TimePoint now;
  LargeSeedScale scale;
};

// A seed area of the large account that lives with its own store (the calls
// of the voice line, for one): it runs inside the large seed's transaction,
// after the built-in areas, and writes its share of `scale`.
using LargeSeedArea = std::function<void(const LargeSeedTarget&)>;

inline constexpr const char* kLargeOwnerEmail = "large@example.com";

// The large demo account: its owner (large@example.com, an account of its
// own), two bots and their records, in one transaction with statements
// compiled once. The same `now` and scale give the same rows. Skipped when
// the account is already there (a --db file seeded before).
void seedLargeAccount(const SeedContext& context, Database& db, const LargeSeedScale& scale,
                      const std::vector<LargeSeedArea>& moreAreas = {});

// The owner's and the bots' stable ids.
std::string largeOwnerId();
std::string largeSupportBotId();
std::string largeLogsBotId();

}  // namespace palvinor::sandbox
