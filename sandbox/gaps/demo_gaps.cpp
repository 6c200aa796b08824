#include "gaps/demo_gaps.hpp"

#include <chrono>
#include <vector>

#include "conversations/reply_composer.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"
#include "seed/demo_chatbots.hpp"

namespace palvinor::sandbox {
namespace {

struct VisitorQuestion {
  int hoursAgo;
  const char* question;
  const char* country;
  int rating = 0;  // the visitor's thumbs on the answer; 0 for none
};

}  // namespace

void seedDemoGapChats(ConversationStore& conversations, KnowledgeStore& knowledge, GapStore& gaps,
                      TimePoint now) {
  const std::vector<VisitorQuestion> asked = {
      // Asked five times this week: HIGH in every period.
      {6, "Can I pay with cryptocurrency?", "US"},
      {30, "Can I pay with cryptocurrency?", "DE"},
      {55, "can I pay with cryptocurrency", "US"},
      {80, "Can I pay with Cryptocurrency?", "CA"},
      {130, "Can I pay with cryptocurrency?", "GB"},
      // Twice, both answers rated unhelpful: HIGH rather than MED.
      {20, "Do you have a loyalty program?", "US", -1},
      {21, "Do you have a loyalty program?", "US", -1},
      // Twice this week, three times this month: MED.
      {100, "Is there a student discount?", "US"},
      {140, "Is there a student discount?", "FR"},
      {500, "Is there a student discount?", "US"},
      // Once each: LOW.
      {60, "Can I pay in installments?", "US"},
      {150, "Is there a mobile app?", "NL"},
      {480, "Is there an engraving option?", "AU"},
      // Only in the last 90 days.
      {1100, "Can I collect from a locker?", "GB"},
      {1300, "Can I collect from a locker?", "GB"},
      {1500, "Can I buy in bulk for my company?", "US"},
      // Answered from the knowledge, so the health score is not all gaps.
      {10, "How long do refunds take?", "US"},
      {40, "Is there a restocking fee on laptops?", "US"},
      {200, "How much is express shipping?", "CA"},
      {350, "Does the warranty cover water damage?", "US"},
      {700, "What are your support hours?", "US"},
      {900, "How do I track my order?", "US"},
  };
  std::uint32_t n = 0;
  const auto passages = knowledge.passages(kAcmeSupportChatbotId);
  for (const auto& visit : asked) {
    const auto id = stableId(seed_area::kGapChats, ++n);
    if (conversations.chatbotOf(id)) continue;  // seeded on an earlier run of this database
    const auto at = now - std::chrono::hours(visit.hoursAgo);
    // Widget visitors have no user id.
    conversations.create(
        {id, kAcmeSupportChatbotId, "", toIsoUtc(at), std::nullopt, visit.country});
    conversations.addMessage({stableId(seed_area::kGapMessages, n * 2), id, visit.question, true,
                              nlohmann::json::array(), toIsoUtc(at)});
    const auto reply = composeReply(visit.question, passages);
    const auto answerId = stableId(seed_area::kGapMessages, n * 2 + 1);
    conversations.addMessage(
        {answerId, id, reply.text, false, reply.citations, toIsoUtc(at + std::chrono::seconds(5))});
    if (visit.rating != 0) gaps.rateAnswer(answerId, visit.rating);
  }
}

}  // namespace palvinor::sandbox
