#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "http/router.hpp"
#include "payments/checkout_sessions.hpp"
#include "voiceline/voice_line_store.hpp"
#include "voiceline/voice_previews.hpp"

namespace palvinor::sandbox {

// The checkout kind a voice line is sold as on the payment pages.
inline constexpr const char* kVoiceLineCheckout = "voice-line";

// A bot's calls since a time: {"totalCalls": n, "usedMinutes": m, "recentCalls": [...]}.
using PeriodCalls =
    std::function<nlohmann::json(const std::string& chatbotId, const std::string& sinceIso)>;

struct VoiceLineDependencies {
  VoiceLineStore& lines;
  CheckoutSessions& checkouts;
  VoicePreviews& previews;
  ChatbotServices chatbots;
  Clock clock;
  // Where the calls live; unset, a line has had no calls.
  PeriodCalls periodCalls = nullptr;
};

// The voice line of a bot: overview, checkout and its verification, settings, voice
// samples, numbers (search, buy, release) and cancellation. Registers the paid checkout's
// fulfilment with `checkouts`.
void addVoiceLineRoutes(Router& router, VoiceLineDependencies deps);

}  // namespace palvinor::sandbox
