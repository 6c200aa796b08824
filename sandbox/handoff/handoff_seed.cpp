/*
 * Inserts a fixed set of demo handoff requests with times measured back from `now`. Each entry
 * gets an id from stableId for the handoffs seed area and its position in the list. An id already
 * stored is left untouched, so a second run adds nothing and keeps edits. Empty strings in the
 * table mean the optional field stays unset, so it is left out of the JSON.
 */
#include "handoff/handoff_seed.hpp"

#include <chrono>

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "leads/demo_chatbots.hpp"
#include "seed/areas.hpp"

namespace palvinor::sandbox {
namespace {

// age is how long before now the request was made; responseAfter is how long after creation
// someone first acted.
struct DemoHandoff {
  const char* chatbotId;
  const char* status;
  const char* name;
  const char* email;
  const char* message;
  const char* category;
  const char* note;
  std::chrono::minutes age;
  std::chrono::minutes responseAfter;  // zero: nobody acted yet
};

}  // namespace

void seedHandoffs(HandoffStore& handoffs, TimePoint now) {
  using namespace std::chrono;
  using namespace std::chrono_literals;
  using namespace handoff_status;
  const DemoHandoff demo[] = {
      {demo_chatbot::kAcmeSupport, kPending, "Maya Chen", "maya.chen@example.com",
       "The bot can't find my order #4471, can a person check?", "Orders", "", 12min, 0min},
      {demo_chatbot::kAcmeSupport, kPending, "", "", "I want to speak to a human about a refund.",
       "Billing", "", 47min, 0min},
      {demo_chatbot::kAcmeSupport, kInProgress, "Luis Ortega", "luis.ortega@example.com",
       "Factura duplicada en marzo.", "Billing", "Checking with finance.", hours(3), 9min},
      {demo_chatbot::kAcmeSupport, kResolved, "Kwame Mensah", "kwame@example.com",
       "Password reset e-mail never arrives.", "Account", "Resent after fixing the address.",
       days(1) + hours(2), 6min},
      {demo_chatbot::kAcmeSupport, kResolved, "Sara Rossi", "", "Need a copy of the contract.", "",
       "Sent by e-mail.", days(2), 21min},
      {demo_chatbot::kAcmeSupport, kCancelled, "Test User", "test@example.com", "asdf", "",
       "Visitor was testing the widget.", days(4), 3min},
      {demo_chatbot::kNimbusSales, kPending, "Hana Sato", "hana.sato@example.jp",
       "Can someone prepare a quote for 3 bots?", "Sales", "", 2h, 0min},
      {demo_chatbot::kNimbusSales, kResolved, "Tom Becker", "tom.becker@example.de",
       "Wants a call about volume pricing.", "Sales", "Call booked for Friday.", days(3), 14min},
      {demo_chatbot::kHarborHrHelper, kResolved, "", "employee@example.com",
       "Question about parental leave.", "HR", "Answered by HR.", days(6), 32min},
  };
  std::uint32_t number = 1;
  for (const auto& entry : demo) {
    HandoffRequest request;
    // Ids follow list position from 1, so inserting an entry mid-list shifts the ids of every
    // entry after it.
    request.id = stableId(seed_area::kHandoffs, number++);
    request.chatbotId = entry.chatbotId;
    request.status = entry.status;
    // An empty text leaves the optional unset.
    if (*entry.name) request.userName = entry.name;
    if (*entry.email) request.userEmail = entry.email;
    if (*entry.message) request.userMessage = entry.message;
    if (*entry.category) request.category = entry.category;
    if (*entry.note) request.statusNote = entry.note;
    const auto created = now - entry.age;
    request.createdAt = toIsoUtc(created);
    // A request that was acted on was last updated at its response: 3 hours old with a response
    // after 9 minutes gives an update 2 hours 51 minutes ago. Otherwise the update time equals
    // creation.
    request.updatedAt =
        toIsoUtc(entry.responseAfter > 0min ? created + entry.responseAfter : created);
    if (entry.responseAfter > 0min) request.respondedAt = toIsoUtc(created + entry.responseAfter);
    // Uses INSERT OR IGNORE on the id, so rows already present keep any status changes made since.
    handoffs.insertIfAbsent(request);
  }
  // Only where nothing was stored yet, so a switch flipped in a --db file survives restarts.
  handoffs.setEnabledIfUnset(demo_chatbot::kHarborHrHelper, false);
}

}  // namespace palvinor::sandbox
