#pragma once

#include "core/clock.hpp"
#include "voiceline/voice_line_store.hpp"

namespace palvinor::sandbox {

// Acme Support answers the phone on the Growth tier with two numbers; Harbor HR Helper's
// line is cancelled and ends with its period, numberless; the other demo bots have none.
void seedVoiceLines(VoiceLineStore& lines, const std::string& demoAccountId, TimePoint now);

}  // namespace palvinor::sandbox
