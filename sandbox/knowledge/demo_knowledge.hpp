#pragma once

#include "core/clock.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

// The demo bots' ids; the bots themselves are seeded with the bot records.
inline constexpr const char* kAcmeSupportBotId = "6650a1f0c2d4e8a1b3c5d701";
inline constexpr const char* kNimbusSalesBotId = "6650a1f0c2d4e8a1b3c5d702";
inline constexpr const char* kHarborHrBotId = "6650a1f0c2d4e8a1b3c5d703";

// Documents, crawled pages, Q&A pairs and snippets for the three demo bots.
void seedDemoKnowledge(KnowledgeStore& knowledge, TimePoint now);

}  // namespace palvinor::sandbox
