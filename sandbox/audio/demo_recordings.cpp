/*
 * Seeds the demo chatbot's recordings. Each is built by the recording lambda, which marks it
 * uploaded and started at its creation time, and is then either inserted as it stands or passed to
 * train, which also confirms it and adds its transcript to the knowledge store. Every state comes
 * from timestamps set relative to now, so audioStatusAt moves the recent ones along without any
 * further call.
 */
#include "audio/demo_recordings.hpp"

#include "audio/audio_timeline.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"
#include "seed/demo_chatbots.hpp"
#include "shared/text_passages.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Knowledge ids of the same area, far from the seeded documents.
constexpr std::uint32_t kFirstDemoRecording = 600;

// Milliseconds since the epoch, the unit of createdMs, startedMs and the other recording times.
std::int64_t recordingMillis(TimePoint t) {
  return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
}

const char* const kPickupTranscript =
    "Orders can be collected from the Leeds showroom counter from the day after the "
    "collection e-mail arrives.\n\n"
    "Bring the order number and a photo ID. A friend can collect a parcel with a signed note "
    "from the buyer.\n\n"
    "Parcels not collected within fourteen days go back to the warehouse.";

const char* const kLampTranscript =
    "The caller asked whether the Acme Beam desk lamp works with a dimmer switch.\n\n"
    "I explained that the Beam has its own touch dimmer and should be plugged into a plain "
    "socket, never a dimmer circuit.";

const char* const kStandupTranscript =
    "Morning stand-up. The Leeds showroom gets the new Acme Beam display stand on Thursday.\n\n"
    "Please remind customers that the showroom demo units are not for sale.";

const char* const kBeamTrainingTranscript =
    "Product training on the Acme Beam desk lamp. The Beam has five colour temperatures and a "
    "USB-C port for charging a phone.\n\n"
    "Its arm folds flat for travel and the base weighs eight hundred grams.";

}  // namespace

void seedDemoRecordings(AudioStore& audio, KnowledgeStore& knowledge, TimePoint now) {
  std::uint32_t n = kFirstDemoRecording;
  // n is captured by reference and advanced on each call, so the order of the recording calls
  // below decides which id each recording gets.
  const auto recording = [&](const char* fileName, const char* mimeType, double duration,
                             TimePoint createdAt) {
    AudioRecording r;
    r.id = stableId(seed_area::kKnowledge, n++);
    r.chatbotId = kAcmeSupportChatbotId;
    r.fileName = fileName;
    r.mimeType = mimeType;
    // The size assumes 16,000 bytes per second of audio: 184.4 seconds gives 2,950,400 bytes.
    r.fileSize = static_cast<std::int64_t>(duration * 16'000);
    r.languageCode = "en-US";
    r.durationSeconds = duration;
    r.createdAt = toIsoUtc(createdAt);
    r.createdMs = recordingMillis(createdAt);
    // All upload times equal the creation time, so the recording counts as uploaded and started at
    // once and reads TRANSCRIBING for its first kTranscriptionTime.
    r.uploadDeadlineMs = r.createdMs;
    r.uploadedMs = r.createdMs;
    r.startedMs = r.createdMs;
    return r;
  };
  const auto train = [&](AudioRecording r, const std::string& title, const std::string& text,
                         TimePoint confirmedAt) {
    r.title = title;
    // The edited transcript equals the raw one, and the knowledge entry is marked trained
    // kTranscriptTrainingTime after confirmation, the same window in which audioStatusAt reads
    // TRAINING.
    r.rawTranscript = r.editedTranscript = text;
    r.confirmedMs = recordingMillis(confirmedAt);
    audio.insert(r);
    knowledge.addTranscript(r.chatbotId, r.id, title, paragraphsOf(text), confirmedAt,
                            confirmedAt + kTranscriptTrainingTime);
  };

  train(recording("showroom-pickup-briefing.mp3", "audio/mpeg", 184.4, now - days(6)),
        "Showroom pickup briefing", kPickupTranscript, now - days(6) + seconds(30));

  // Started two days ago with no failure and no confirmation, so it reads REVIEW.
  auto review = recording("customer-call-0412.m4a", "audio/mp4", 61.6, now - days(2));
  review.rawTranscript = kLampTranscript;
  audio.insert(review);

  // With failure text set, it reads FAILED once its transcription time has passed, which was long
  // ago.
  auto failed = recording("voicemail-noise.ogg", "audio/ogg", 12.0, now - days(3));
  failed.rawTranscript = "";
  failed.failure = "No speech could be heard in the recording";
  audio.insert(failed);

  // These three move on by themselves in the first seconds of the demo.
  auto transcribing = recording("team-standup.wav", "audio/wav", 95.2, now);
  transcribing.rawTranscript = kStandupTranscript;
  audio.insert(transcribing);

  // Created 20 seconds ago and confirmed now, so it reads TRAINING for four seconds and then
  // TRAINED.
  train(recording("beam-product-training.mp3", "audio/mpeg", 312.0, now - seconds(20)),
        "Acme Beam product training", kBeamTrainingTranscript, now);

  // Its upload never arrives: it reads UPLOADING for half a minute, then FAILED.
  auto abandoned = recording("site-visit.webm", "audio/webm", 0, now - kStartWindow + seconds(30));
  // Clearing the duration and the upload and start times leaves it with no upload, so only the
  // start window can move it to FAILED.
  abandoned.durationSeconds.reset();
  abandoned.fileSize = 2'400'000;
  abandoned.uploadedMs.reset();
  abandoned.startedMs.reset();
  audio.insert(abandoned);
}

}  // namespace palvinor::sandbox
