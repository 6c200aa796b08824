#pragma once

#include "audio/audio_store.hpp"
#include "core/clock.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

// Recordings of the first demo bot in every state: trained (and cited), ready for review,
// failed, and three that move on in the first seconds after start-up (uploading,
// transcribing, training), so the tab shows its polling without keeping it up for ever.
void seedDemoRecordings(AudioStore& audio, KnowledgeStore& knowledge, TimePoint now);

}  // namespace palvinor::sandbox
