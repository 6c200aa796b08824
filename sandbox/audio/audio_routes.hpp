#pragma once

#include "audio/audio_store.hpp"
#include "chatbots/chatbot_access.hpp"
#include "core/clock.hpp"
#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

class Router;

struct AudioDependencies {
  AudioStore& audio;
  KnowledgeStore& knowledge;
  ChatbotServices chatbots;
  Clock clock;
};

// Recordings given for transcription (/audio-transcriptions…) and the storage stand-in
// their bytes go to (PUT /storage/audio/:id, checked by the address's own token, as
// presigned storage addresses are, not by a sign-in).
void addAudioRoutes(Router& router, const AudioDependencies& deps);

}  // namespace palvinor::sandbox
