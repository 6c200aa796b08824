/*
 * Fills the sandbox with demo voice calls and appointments. Each call number n and slot index i
 * drives every field through modular arithmetic, so the same n always gives the same caller, end
 * reason, consent, transcript and duration, and times are offsets from the given now. Rows go in
 * through insertIfAbsent, so a second run keeps rows already present. Appointment times come from
 * localMidnight, so a today view in the same zone holds the six day-zero slots.
 */
#include "voicecalls/voice_seed.hpp"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"
#include "seed/demo_chatbots.hpp"
#include "voicecalls/appointment_views.hpp"

namespace palvinor::sandbox {
namespace {

constexpr int kDemoCallCount = 320;
constexpr const char* kDemoLineNumber = "+14155550101";

// Numbers of the ranges set aside for fiction: 555-01xx in North America, 020 7946 0xxx in
// London.
std::string callerNumber(int n) {
  static constexpr std::array kAreaCodes = {"212", "312", "415", "512", "617", "702", "808"};
  char number[24];
  // n = 13 gives 13 % 9 == 4 and the London form ending in 13; n = 3 takes area code index 3 and
  // ends in 21 (3 * 7).
  if (n % 9 == 4) {
    std::snprintf(number, sizeof number, "+4420794600%02d", n % 100);
  } else {
    std::snprintf(number, sizeof number, "+1%s55501%02d", kAreaCodes[n % kAreaCodes.size()],
                  (n * 7) % 100);
  }
  return number;
}

std::optional<std::string> endReasonOf(int n) {
  static constexpr std::array<const char*, 7> kReasons = {"caller_hung_up",
                                                          "agent_ended",
                                                          "transferred_to_human",
                                                          "voicemail",
                                                          "Caller said \"that's all\" and hung up",
                                                          "silence_timeout",
                                                          nullptr};
  // With seven entries, n % 7 == 6 hits the null and the call has no end reason; one reason is
  // free text rather than a code.
  const char* reason = kReasons[n % kReasons.size()];
  return reason == nullptr ? std::nullopt : std::optional<std::string>(reason);
}

std::optional<bool> consentOf(int n) {
  // By n % 3: 0 gives consent, 1 a refusal, and 2 a caller never asked.
  if (n % 3 == 2) return std::nullopt;
  return n % 3 == 0;
}

std::optional<std::string> transcriptOf(int n) {
  // n % 40 == 7 stores no transcript and 19 stores an empty list, so both empty cases appear.
  if (n % 40 == 7) return std::nullopt;
  if (n % 40 == 19) return "[]";
  using nlohmann::json;
  static constexpr std::array<std::array<const char*, 2>, 4> kTopics = {{
      {"Hi, my air conditioner stopped blowing cold air.",
       "I'm sorry to hear that. I can book a technician — what day works for you?"},
      {"Do you service tankless water heaters?",
       "Yes, we install and repair tankless units. Would you like an appointment?"},
      {"I need to move my appointment to next week.",
       "Of course. Which day next week suits you best?"},
      {"What are your opening hours on Saturday?", "We're open from 8 AM to 2 PM on Saturdays."},
  }};
  // The topic cycles with n % 4, independently of the labelling branch chosen by n % 5.
  const auto& topic = kTopics[n % kTopics.size()];
  json entries = json::array();
  // Some providers label turns with `speaker` instead of `role`, and one turn has neither.
  if (n % 5 == 1) {
    entries.push_back({{"speaker", "Agent"}, {"text", "Thanks for calling Acme Support."}});
    entries.push_back({{"speaker", "Caller"}, {"text", topic[0]}});
    entries.push_back({{"text", topic[1]}});
  } else {
    entries.push_back(
        {{"role", "assistant"}, {"text", "Thanks for calling Acme Support, how can I help?"}});
    entries.push_back({{"role", "user"}, {"text", topic[0]}});
    entries.push_back({{"role", "assistant"}, {"text", topic[1]}});
  }
  return entries.dump();
}

// Call `n` of a bot's line: newest first by number, a call every two hours or so.
VoiceCall demoCall(std::uint8_t area, int n, const std::string& chatbotId, TimePoint now) {
  using namespace std::chrono;
  VoiceCall call;
  call.id = stableId(area, static_cast<std::uint32_t>(n + 1));
  call.chatbotId = chatbotId;
  call.fromE164 = callerNumber(n);
  call.toE164 = kDemoLineNumber;
  // Call 0 started 17 minutes ago and each later one 127 minutes earlier, so call 319 lies about
  // 28 days back.
  call.startedAt = toIsoUtc(now - minutes(17 + n * 127));
  // Durations fall between 25 and 444 seconds; n = 1 gives 25 + 53 = 78.
  call.durationSec = 25 + (n * 53) % 420;
  call.endReason = endReasonOf(n);
  call.recordingConsent = consentOf(n);
  call.transcriptEntries = transcriptOf(n);
  return call;
}

struct DemoCustomer {
  const char* name;
  const char* phone;
};

struct DemoPlace {
  const char* spoken;
  const char* canonical;  // nullptr: the server could not confirm it
  double lat;
  double lon;
};

constexpr std::array<DemoCustomer, 12> kCustomers = {{
    {"Maria Gonzalez", "+14155550123"},
    {"James O'Connor", "+16175550142"},
    {"Aisha Khan", "+12125550178"},
    {"Dmitri Volkov", "+13125550119"},
    {"Chen Wei", "+17025550166"},
    {"Fatima Al-Sayed", "+15125550131"},
    {"Noah Williams", "+18085550104"},
    {"Olivia Brown", "+442079460812"},
    {"Lucas Martin", "+14155550187"},
    {"Sofia Rossi", "+16175550109"},
    {"Ethan Park", "+12125550155"},
    {"Grace Mensah", "+13125550172"},
}};

constexpr std::array<DemoPlace, 6> kPlaces = {{
    {"1600 amphitheatre pkwy mountain view", "1600 Amphitheatre Pkwy, Mountain View, CA 94043, USA",
     37.422, -122.0841},
    {"350 fifth ave new york", "350 5th Ave, New York, NY 10118, USA", 40.748441, -73.985664},
    {"12 elm st, springfield, apt 4", nullptr, 0, 0},
    {"233 S Wacker Dr Chicago", "233 S Wacker Dr, Chicago, IL 60606, USA", 41.878876, -87.635915},
    {"behind the blue barn off route 9", nullptr, 0, 0},
    {"1 Dr Carlton B Goodlett Pl, San Francisco",
     "1 Dr Carlton B Goodlett Pl, San Francisco, CA 94102, USA", 0, 0},
}};

constexpr std::array<const char*, 5> kServices = {
    "AC repair", "Furnace tune-up", "Water heater install", "Plumbing inspection", nullptr};

constexpr std::array<const char*, 5> kNotes = {
    nullptr, "Gate code 4411, dog in the yard.", "- call 30 minutes before arrival",
    "Prefers a morning slot; second visit for the same unit.", nullptr};

// Where each appointment sits: days from today and minutes after local midnight, and its
// status. 34 in the past, 6 today, 33 ahead.
struct Slot {
  int day;
  int minutes;
  const char* status;
};

std::vector<Slot> demoSlots() {
  std::vector<Slot> slots;
  for (int i = 0; i < 34; ++i) {
    // Past slot i = 3 is canceled, i = 5 is confirmed, and most of the rest are completed; there
    // are two per day, from day -1 back to day -17.
    const char* status = i % 7 == 3 ? "canceled" : (i % 11 == 5 ? "confirmed" : "completed");
    // For example, i = 5 sits at 480 + 240 + 60 = 780 minutes, which is 13:00 local.
    slots.push_back({-1 - i / 2, 8 * 60 + (i % 2) * 240 + (i % 3) * 30, status});
  }
  for (int i = 0; i < 6; ++i) {
    const char* status = i == 4 ? "canceled" : (i % 2 == 0 ? "confirmed" : "booked");
    // Today's six slots run every 90 minutes from 08:00 to 15:30.
    slots.push_back({0, 8 * 60 + i * 90, status});
  }
  for (int i = 0; i < 33; ++i) {
    const char* status = i % 8 == 6 ? "canceled" : (i % 3 == 0 ? "confirmed" : "booked");
    // Upcoming slots fill days 1 to 17, two per day: the first at 09:00 or 09:30, the second at
    // 12:45 or 13:15.
    slots.push_back({1 + i / 2, 9 * 60 + (i % 2) * 210 + (i % 4) * 15, status});
  }
  // One the demo has never seen a rule for, shown as it comes.
  slots[slots.size() - 1].status = "rescheduled";
  return slots;
}

// The cast truncates toward zero rather than rounding; 37.422 gives about 37422000.
std::int64_t micro(double degrees) { return static_cast<std::int64_t>(degrees * 1e6); }

}  // namespace

void seedVoiceCalls(VoiceCallStore& calls, TimePoint now) {
  for (int n = 0; n < kDemoCallCount; ++n) {
    calls.insertIfAbsent(demoCall(seed_area::kVoiceCalls, n, kAcmeSupportChatbotId, now));
  }
}

LargeSeedArea largeAccountCalls(VoiceCallStore& calls) {
  // The lambda holds calls by reference, so the store must outlive the returned callback.
  return [&calls](const LargeSeedTarget& target) {
    for (int n = 0; n < target.scale.calls; ++n) {
      calls.insertIfAbsent(demoCall(seed_area::kLargeCalls, n, target.supportBotId, target.now));
    }
  };
}

void seedAppointments(AppointmentStore& appointments, TimePoint now, const std::string& timeZone) {
  const auto slots = demoSlots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& slot = slots[i];
    const auto& customer = kCustomers[i % kCustomers.size()];
    Appointment a;
    a.id = stableId(seed_area::kAppointments, static_cast<std::uint32_t>(i + 1));
    a.chatbotId = kAcmeSupportChatbotId;
    // i = 9, 22, 35, 48 and 61 get an empty name.
    a.customerName = i % 13 == 9 ? "" : customer.name;
    a.customerPhone = customer.phone;
    a.scheduledAt =
        toIsoUtc(localMidnight(now, timeZone, slot.day) + std::chrono::minutes(slot.minutes));
    // Durations cycle with i through 30, 45, 60 and 75 minutes.
    a.durationMinutes = 30 + static_cast<std::int64_t>(i % 4) * 15;
    // Every fifth appointment (i % 5 == 4) has no service type.
    if (const char* service = kServices[i % kServices.size()]) a.serviceType = service;
    // Every seventh has no address: the technician calls to confirm it.
    if (i % 7 != 2) {
      const auto& place = kPlaces[i % kPlaces.size()];
      a.customerAddress = place.spoken;
      if (place.canonical != nullptr) {
        a.addressCanonical = place.canonical;
        a.addressVerified = true;
        // A zero latitude means no coordinates, so the last place keeps its canonical text and
        // verified flag but gets no latitude or longitude.
        if (place.lat != 0) {
          a.addressLatMicro = micro(place.lat);
          a.addressLonMicro = micro(place.lon);
        }
      } else {
        a.addressVerified = false;
      }
    }
    a.status = slot.status;
    // Note index 2 begins with "-", so its CSV cell gets an apostrophe from inertCell.
    if (const char* note = kNotes[i % kNotes.size()]) a.notes = note;
    // Created 40 days before now plus 9 hours per index: i = 0 at 960 hours ago, i = 72 at 312
    // hours ago.
    a.createdAt = toIsoUtc(now - std::chrono::hours(24 * 40) + std::chrono::hours(i * 9));
    appointments.insertIfAbsent(a);
  }
}

}  // namespace palvinor::sandbox
