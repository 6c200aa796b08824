#pragma once

#include <string>

#include "core/clock.hpp"
#include "seed/large_seed.hpp"
#include "voicecalls/appointment_store.hpp"
#include "voicecalls/voice_call_store.hpp"

namespace palvinor::sandbox {

// Acme Support's line: a few hundred calls over the past weeks, and 73 appointments in the
// past, today (in `timeZone`, the account's) and ahead, in every status.
void seedVoiceCalls(VoiceCallStore& calls, TimePoint now);
void seedAppointments(AppointmentStore& appointments, TimePoint now, const std::string& timeZone);
// The large account's calls (--seed large): its share of the large seed's scale, on the
// support bot's line.
LargeSeedArea largeAccountCalls(VoiceCallStore& calls);

}  // namespace palvinor::sandbox
