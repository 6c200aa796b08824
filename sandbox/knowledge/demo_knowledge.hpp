#pragma once

#include "core/clock.hpp"
#include "knowledge/knowledge_store.hpp"
#include "seed/demo_chatbots.hpp"

namespace palvinor::sandbox {

// Documents, crawled pages, Q&A pairs and snippets for the three demo bots.
void seedDemoKnowledge(KnowledgeStore& knowledge, TimePoint now);

}  // namespace palvinor::sandbox
