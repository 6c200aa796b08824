/*
 * Seeds the demo account with four chatbots and their widget appearance, the team member's per-bot
 * rights on two of them, and a Growth plan. Each bot is a DemoChatbot row copied field by field
 * into a Chatbot. Its dates are counted back from context.now, so the data looks recent whenever
 * it is seeded. Rows and assignments go through insertIfAbsent and assignIfAbsent on the context's
 * stores.
 */
#include <chrono>
#include <nlohmann/json.hpp>

#include "chatbots/ai_models.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"
#include "seed/demo_accounts.hpp"
#include "seed/demo_chatbots.hpp"
#include "seed/seed.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;
using std::chrono::days;

// Builds the settings for one lead-form input in the appearance JSON.
json leadInput(bool visible, bool required, const char* placeholder) {
  return {{"isVisible", visible}, {"isRequired", required}, {"placeholder", placeholder}};
}

// Builds the widget appearance JSON that is stored on a bot as text. headerColor is reused for the
// header, the user message bubbles, the send button and the lead-form submit button, so one colour
// brands the whole widget. Each suggestion becomes an object with a value field, and an empty list
// gives an empty array.
json appearance(const char* title, const char* welcome, const char* headerColor,
                std::initializer_list<const char*> suggestions, bool leadForm) {
  json list = json::array();
  for (const char* s : suggestions) list.push_back({{"value", s}});
  return {
      {"title", title},
      {"titleChecked", true},
      {"welcomeMessage", welcome},
      {"welcomeMessageChecked", true},
      {"placeholderText", "Ask me anything…"},
      {"placeHolderChecked", true},
      {"suggestions", list},
      {"suggestionsChecked", true},
      {"enableDocumentUpload", false},
      {"allowEndUserModelSelection", false},
      {"showCitations", true},
      {"leadFormChecked", leadForm},
      {"leadFormFields",
       {{"formShownAfterMessage", "2"},
        {"title", "Let’s stay in touch"},
        {"submitButtonColor", headerColor},
        {"thankYouMessage", "Thanks! Someone from our team will reach out shortly."},
        {"nameInput", leadInput(true, true, "Your name")},
        {"emailInput", leadInput(true, true, "you@company.com")},
        {"phoneInput", leadInput(true, false, "Phone (optional)")},
        {"messageInput", leadInput(false, false, "How can we help?")}}},
      {"brandingCustomization",
       {{"logo", ""},
        {"chatIconOrientation", "right"},
        {"chatWindowHeaderBgColor", headerColor},
        {"chatWindowBgColor", "#ffffff"},
        {"userMessageBgColor", headerColor},
        {"botMessageBgColor", "#f2f4f7"},
        {"sendMessageBtnColor", headerColor},
        {"messageSound", {{"isEnabled", false}, {"sound", "chime"}}}}},
      {"whiteLabelCustomization",
       {{"hideDefaultBranding", false},
        {"customBranding", {{"isEnabled", false}, {"brandingText", ""}}}}},
  };
}

// Seed values for one demo bot. used fills messagesUsed, model is an index into aiModels(), and
// ageDays sets how far back its dates lie.
struct DemoChatbot {
  const char* id;
  const char* name;
  const char* description;
  bool isPublic;
  bool isActive;
  std::int64_t chatLimit;
  std::int64_t used;
  std::size_t model;
  std::int64_t trainingCharacters;
  int ageDays;
  json appearance;
};

}  // namespace

void seedChatbots(const SeedContext& context) {
  const auto& models = aiModels();
  // The last bot, Orbit Onboarding, is inactive, with zero usage, zero training characters, no
  // description and no suggestions.
  const DemoChatbot chatbots[] = {
      {kAcmeSupportChatbotId, "Acme Support",
       "Answers product, order and return questions for Acme customers.", true, true, 3000, 1240, 0,
       182400, 240,
       appearance("Acme Support",
                  "Hi! I’m the Acme assistant. Ask me about orders, returns or "
                  "your account.",
                  "#004790", {"Where is my order?", "How do I return an item?", "Talk to a human"},
                  true)},
      {kNimbusSalesChatbotId, "Nimbus Sales",
       "Qualifies leads and answers pricing questions for Nimbus Cloud.", true, true, 2000, 410, 2,
       96300, 150,
       appearance("Nimbus Sales", "Welcome to Nimbus Cloud! Want a quick tour of our plans?",
                  "#0a7a5c", {"Compare plans", "Do you offer a free trial?"}, false)},
      {kHarborHrChatbotId, "Harbor HR Helper",
       "Internal assistant for Harbor staff: leave, benefits and policies.", false, true, 1000, 96,
       1, 54800, 90,
       appearance("HR Helper", "Hello! Ask me about leave, benefits or company policies.",
                  "#7a2e0e", {"How many vacation days do I have?", "Update my bank details"},
                  false)},
      {kOrbitOnboardingChatbotId, "Orbit Onboarding", "", true, false, 500, 0, 0, 0, 12,
       appearance("Orbit Onboarding", "Hi! Let’s get your Orbit workspace set up.", "#16588e", {},
                  false)},
  };
  for (const auto& demo : chatbots) {
    Chatbot chatbot;
    chatbot.id = demo.id;
    chatbot.accountId = kDemoOwner.id();
    chatbot.name = demo.name;
    chatbot.description = demo.description;
    chatbot.isPublic = demo.isPublic;
    chatbot.isActive = demo.isActive;
    chatbot.chatLimit = demo.chatLimit;
    chatbot.messagesUsed = demo.used;
    // models.at throws std::out_of_range if a demo's model index is past the end of aiModels().
    chatbot.aiModelId = models.at(demo.model).id;
    chatbot.appearance = demo.appearance.dump();
    chatbot.trainingCharacters = demo.trainingCharacters;
    // updatedAt falls at one third of the age, using integer division: 240 days gives 80 and 12
    // gives 4. So for a non-negative age it is never earlier than createdAt.
    chatbot.createdAt = toIsoUtc(context.now - days(demo.ageDays));
    chatbot.updatedAt = toIsoUtc(context.now - days(demo.ageDays / 3));
    context.chatbots.insertIfAbsent(chatbot);
  }

  // The team member works on two bots with different rights.
  context.assignments.assignIfAbsent({kDemoTeamMember.id(), kAcmeSupportChatbotId,
                                      json{{"chatLogs", {{"view", true}}},
                                           {"knowledgeBase", {{"view", true}, {"add", true}}},
                                           {"manageLeads", {{"view", true}}},
                                           {"qna", {{"view", true}, {"add", true}, {"edit", true}}},
                                           {"tuneBot", {{"view", false}}},
                                           {"appearance", {{"view", true}}}}});
  // On Nimbus Sales the team member cannot view chat logs but has full knowledge-base rights and
  // may view and edit tuning and appearance. The Acme rights above are mostly view-only.
  context.assignments.assignIfAbsent(
      {kDemoTeamMember.id(), kNimbusSalesChatbotId,
       json{{"chatLogs", {{"view", false}}},
            {"knowledgeBase", {{"view", true}, {"add", true}, {"edit", true}, {"delete", true}}},
            {"tuneBot", {{"view", true}, {"edit", true}}},
            {"appearance", {{"view", true}, {"edit", true}}}}});

  // The plan's period is computed from the same context.now as the bots, with 10000 credits.
  const auto plan = demoGrowthPlan(kDemoOwner.id(), context.now, 10000);
  context.plans.insertIfAbsent(plan);
}

// The billing period runs from 12 days before now to 18 days after, a 30-day period with now
// inside it. totalCredits is the only value left to the caller.
AccountPlan demoGrowthPlan(const std::string& accountId, TimePoint now, int totalCredits) {
  using std::chrono::days;
  AccountPlan plan;
  plan.accountId = accountId;
  plan.planId = "plan_growth";
  plan.planName = "Growth";
  plan.planType = "PRO";
  plan.price = 99;
  plan.totalCredits = totalCredits;
  plan.chatbotLimit = 8;
  plan.privateChatbotLimit = 2;
  plan.activeChatbotLimit = 5;
  plan.trainingCharacterLimit = 1000000;
  plan.teamSeats = 5;
  plan.periodStart = toIsoUtc(now - days(12));
  plan.periodEnd = toIsoUtc(now + days(18));
  return plan;
}

}  // namespace palvinor::sandbox
