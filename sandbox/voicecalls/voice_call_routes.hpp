#pragma once

#include <functional>
#include <string>

#include "account/account_settings.hpp"
#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "http/router.hpp"
#include "voicecalls/appointment_store.hpp"
#include "voicecalls/voice_call_store.hpp"

namespace palvinor::sandbox {

struct VoiceCallDependencies {
  VoiceCallStore& calls;
  AppointmentStore& appointments;
  // The account's time zone says where "today" begins and ends.
  AccountSettings& settings;
  ChatbotServices chatbots;
  Clock clock;
  // Whether the bot's voice line lets callers book (its address mode is not "none"); the
  // voice line's own store answers it.
  std::function<bool(const std::string& chatbotId)> appointmentsEnabled = [](const std::string&) {
    return true;
  };
};

// "/voice-line/calls" and "/voice-line/appointments": a bot's calls page by page, its
// appointments by view with their CSV export, and editing one appointment. Not for team
// members.
void addVoiceCallRoutes(Router& router, const VoiceCallDependencies& deps);

}  // namespace palvinor::sandbox
