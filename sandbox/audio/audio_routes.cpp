/*
 * Serves the audio transcription API: listing languages, handing out one-time upload addresses,
 * receiving the bytes, starting, listing, reading, confirming and deleting transcriptions. Each
 * recording is created by requestUploadUrls with a token hash and a deadline. receiveUpload stores
 * its bytes and measured duration, startTranscription stores a canned transcript and any failure,
 * and confirmTranscription stores the edited text and passes its paragraphs to the knowledge
 * store. Status is never stored; audioStatusAt works it out from the stored times and the injected
 * clock. The store repeats each handler's state checks inside one conditional UPDATE, so a request
 * that loses a race gets the same 403 or 409 as a late one.
 */
#include "audio/audio_routes.hpp"

#include <algorithm>
#include <cctype>

#include "access/access_guard.hpp"
#include "audio/audio_duration.hpp"
#include "audio/audio_formats.hpp"
#include "audio/audio_timeline.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "crypto/base64url.hpp"
#include "crypto/digest.hpp"
#include "crypto/random.hpp"
#include "http/http_error.hpp"
#include "http/router.hpp"
#include "http/validation.hpp"
#include "shared/text_passages.hpp"
#include "shared/uploaded_file.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr const char* kNotFound = "Audio transcription not found";
// Both limits count UTF-8 code points through characterCount, not bytes.
constexpr std::size_t kMaxTitleLength = 120;
constexpr std::size_t kMaxTranscriptLength = 200'000;

// Time comes from the injected clock rather than the system clock, so tests can move recordings
// through their statuses.
std::int64_t millisNow(const AudioDependencies& deps) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deps.clock().time_since_epoch())
      .count();
}

// Characters as people count them: UTF-8 code points, not bytes.
std::int64_t characterCount(std::string_view text) {
  // Counts every byte that is not a continuation byte (10xxxxxx). "é", stored as C3 A9, counts as
  // one.
  return std::ranges::count_if(
      text, [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
}

// A string of only whitespace comes back empty, which the callers treat as missing.
std::string trimmedText(std::string_view text) {
  const auto space = [](unsigned char ch) { return std::isspace(ch) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string lowerCaseText(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return out;
}

// When withTexts is false, as in the list route, transcripts are left out and only their counts
// are sent. charCount counts the edited text once the recording is in training, the raw text
// during review, and 0 before that.
json recordingJson(const AudioRecording& r, std::int64_t nowMs, bool withTexts) {
  const auto status = audioStatusAt(r, nowMs);
  const bool reviewed = status == "TRAINING" || status == "TRAINED";
  const bool transcribed = reviewed || status == "REVIEW";
  json out = {{"id", r.id},
              {"chatbotId", r.chatbotId},
              {"fileName", r.fileName},
              {"mimeType", r.mimeType},
              {"fileSize", r.fileSize},
              {"languageCode", r.languageCode},
              {"status", status},
              {"charCount", reviewed      ? characterCount(r.editedTranscript)
                            : transcribed ? characterCount(r.rawTranscript)
                                          : 0},
              {"createdAt", r.createdAt}};
  if (!r.title.empty()) out["title"] = r.title;
  if (r.durationSeconds) out["durationSeconds"] = *r.durationSeconds;
  // errorMessage is present only for FAILED recordings.
  if (status == "FAILED") out["errorMessage"] = audioFailureAt(r, nowMs);
  if (withTexts && transcribed) {
    out["rawTranscript"] = r.rawTranscript;
    // "transcript" is whichever text is currently in effect: the edited one after confirmation,
    // the raw one during review.
    out["transcript"] = reviewed ? r.editedTranscript : r.rawTranscript;
    if (reviewed) out["editedTranscript"] = r.editedTranscript;
  }
  return out;
}

struct DeclaredFile {
  std::string fileName;
  std::string mimeType;
  std::int64_t fileSize = 0;
};

// Every file of the request, or a 400 listing each broken rule (files.2.fileSize …).
std::vector<DeclaredFile> declaredFiles(const json& body, std::vector<std::string>& problems) {
  // Problems from every entry are collected so that one 400 can list them all. A missing, empty or
  // oversized list stops at once, since per-entry checks would mean nothing then.
  std::vector<DeclaredFile> files;
  const auto list = body.find("files");
  if (list == body.end() || !list->is_array() || list->empty()) {
    problems.emplace_back("files must contain at least 1 elements");
    return files;
  }
  if (list->size() > kMaxAudioFilesPerRequest) {
    problems.emplace_back("files must contain no more than " +
                          std::to_string(kMaxAudioFilesPerRequest) + " elements");
    return files;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    // Indices start at 0, so the third entry's problems begin with "files.2.".
    const auto field = "files." + std::to_string(i) + ".";
    if (!entry.is_object()) {
      problems.push_back("files." + std::to_string(i) + " must be an object");
      continue;
    }
    DeclaredFile file;
    const auto name = entry.find("fileName");
    // Blankness is checked after trimming, but the length limit counts the untrimmed name in
    // bytes.
    if (name == entry.end() || !name->is_string() ||
        trimmedText(name->get<std::string>()).empty()) {
      problems.push_back(field + "fileName should not be empty");
    } else if (name->get<std::string>().size() > kMaxAudioFileNameLength) {
      problems.push_back(field + "fileName must be shorter than or equal to " +
                         std::to_string(kMaxAudioFileNameLength) + " characters");
    } else {
      file.fileName = displayFileName(name->get<std::string>());
    }
    const auto type = entry.find("mimeType");
    if (type == entry.end() || !type->is_string() || !isAudioMimeType(type->get<std::string>())) {
      problems.push_back(field + "mimeType must be an audio type");
    } else {
      // The type is stored lowercase because receiveUpload compares it with a lowercased
      // Content-Type.
      file.mimeType = lowerCaseText(type->get<std::string>());
    }
    const auto size = entry.find("fileSize");
    // is_number_integer refuses 1.5 and numeric strings, and the lower bound refuses 0 and
    // negative sizes.
    if (size == entry.end() || !size->is_number_integer() || size->get<std::int64_t>() < 1) {
      problems.push_back(field + "fileSize must be a positive integer");
    } else if (size->get<std::int64_t>() > kMaxAudioBytes) {
      problems.push_back(field + "fileSize must not be greater than " +
                         std::to_string(kMaxAudioBytes) + " (25 MB)");
    } else {
      file.fileSize = size->get<std::int64_t>();
    }
    // Broken entries are still appended, with empty fields; the caller uses the list only when no
    // problems were reported.
    files.push_back(std::move(file));
  }
  return files;
}

Reply listLanguages(AudioDependencies&, Context& c) {
  c.requireUser();
  json languages = json::array();
  for (const auto& language : audioLanguages()) {
    languages.push_back({{"code", language.code}, {"name", language.name}});
  }
  return bare(std::move(languages));
}

// Creates one UPLOADING recording per file and hands out, for each, an address its bytes
// can be PUT to once, within kUploadWindow, without a sign-in.
Reply requestUploadUrls(AudioDependencies& deps, Context& c) {
  c.requireUser();
  const auto& body = c.body();
  std::vector<std::string> problems;
  const auto files = declaredFiles(body, problems);
  BodyFields fields(body);
  const auto chatbotId = fields.requiredString("chatbotId");
  const auto languageCode = fields.optionalString("languageCode");
  fields.finish();
  // An empty languageCode counts as absent and falls back to en-US below.
  if (languageCode && !languageCode->empty() && !isAudioLanguage(*languageCode)) {
    problems.emplace_back("languageCode must be one of the transcription languages");
  }
  // All body problems are reported before the chatbot access check, so a malformed body gets 400
  // whatever the caller may do.
  if (!problems.empty()) fail(400, std::move(problems));
  const auto chatbot =
      AccessGuard(deps.chatbots).chatbot(c, *chatbotId, Area::kKnowledgeBase, Action::kAdd);

  const auto now = deps.clock();
  const auto nowMs = millisNow(deps);
  json answer = json::array();
  for (const auto& file : files) {
    // Each file gets its own random secret. Only its SHA-256 is stored; the plain token appears
    // only in the returned address.
    const auto secret = randomBytes(32);
    const auto token = base64UrlEncode(
        std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size()));
    AudioRecording recording;
    recording.id = newId();
    recording.chatbotId = chatbot.id;
    recording.fileName = file.fileName;
    recording.mimeType = file.mimeType;
    recording.fileSize = file.fileSize;
    recording.languageCode = languageCode && !languageCode->empty() ? *languageCode : "en-US";
    recording.createdAt = toIsoUtc(now);
    recording.createdMs = nowMs;
    // For example, a kUploadWindow of 15 minutes sets the deadline to nowMs + 900000.
    recording.uploadDeadlineMs =
        nowMs + std::chrono::duration_cast<std::chrono::milliseconds>(kUploadWindow).count();
    recording.uploadTokenHash = sha256Hex(token);
    // The new row has no upload, start or confirm times, which is what the later conditional
    // updates rely on.
    deps.audio.insert(recording);
    answer.push_back({{"audioTranscriptionId", recording.id},
                      {"fileName", recording.fileName},
                      {"presignedUrl", deps.chatbots.origin.url("/storage/audio/" + recording.id +
                                                                "?token=" + token)}});
  }
  // The answer is 201, with one entry per declared file in request order.
  return bare(std::move(answer), 201);
}

// The storage stand-in. The token in the address is the only credential: unknown,
// forged, spent and expired ones get the same 403, so none of them tells which it was.
Reply receiveUpload(AudioDependencies& deps, Context& c) {
  // There is no requireUser here: the token in the query string is the only credential.
  const auto token = c.query("token");
  const auto recording = deps.audio.find(c.param("id"));
  const auto nowMs = millisNow(deps);
  // The token is checked against the stored hash with constantTimeEquals. A token already spent
  // has a NULL hash, so it fails like an unknown one. The deadline is exclusive: at nowMs equal to
  // uploadDeadlineMs the address is already refused.
  if (!token || !recording || !recording->uploadTokenHash ||
      !constantTimeEquals(sha256Hex(*token), *recording->uploadTokenHash) ||
      nowMs >= recording->uploadDeadlineMs) {
    fail(403, kForbiddenMessage);
  }
  const auto& request = c.request();
  const auto declaredType = request.get_header_value("Content-Type");
  // Parameters after ';' are dropped and the rest is trimmed and lowercased, so "Audio/WAV;
  // charset=x" matches "audio/wav".
  if (lowerCaseText(trimmedText(declaredType.substr(0, declaredType.find(';')))) !=
      recording->mimeType) {
    fail(400, "Content-Type must be " + recording->mimeType + ", as declared for this upload");
  }
  // The body must have exactly the declared length; a shorter or longer upload is refused.
  if (static_cast<std::int64_t>(request.body.size()) != recording->fileSize) {
    fail(400, "The upload must be " + std::to_string(recording->fileSize) +
                  " bytes long, as declared for this upload");
  }
  // storeUpload checks the token, deadline and not-yet-uploaded state again in one UPDATE. Of two
  // concurrent PUTs with the same token, only one stores its bytes and the other gets 403. The
  // duration may be empty when libsndfile cannot read the bytes.
  if (!deps.audio.storeUpload(recording->id, *recording->uploadTokenHash, request.body,
                              audioDurationSeconds(request.body), nowMs)) {
    fail(403, kForbiddenMessage);
  }
  return bare(json::object());
}

Reply startTranscription(AudioDependencies& deps, Context& c) {
  c.requireUser();
  const auto recording =
      AccessGuard(deps.chatbots)
          .row(c, deps.audio.find(c.param("id")), kNotFound, Area::kKnowledgeBase, Action::kAdd);
  // Already-started is checked before not-uploaded, so a started recording always reports 409 for
  // a repeat start.
  if (recording.startedMs) fail(409, "Transcription has already started");
  if (!recording.uploadedMs) fail(409, "The recording has not been uploaded yet");
  // WAV is the one format whose every recording the stand-in can read; one it cannot is
  // damaged, and fails the way a real transcriber would.
  const bool unreadable = isWaveMimeType(recording.mimeType) && !recording.durationSeconds;
  // A non-empty failure text marks the recording to fail. The store refuses the update when
  // another start has already won, which gives the same 409.
  if (!deps.audio.start(recording.id, cannedTranscript(recording.fileName),
                        unreadable ? "The recording could not be read as WAV audio" : "",
                        millisNow(deps))) {
    fail(409, "Transcription has already started");
  }
  // TRANSCRIBING is reported directly here instead of being computed from the clock.
  return bare({{"id", recording.id}, {"status", "TRANSCRIBING"}});
}

Reply listTranscriptions(AudioDependencies& deps, Context& c) {
  c.requireUser();
  const auto chatbotId = c.query("chatbotId");
  // An empty chatbotId is treated the same as a missing one.
  if (!chatbotId || chatbotId->empty())
    fail(400, std::vector<std::string>{"chatbotId is required"});
  const auto chatbot =
      AccessGuard(deps.chatbots).chatbot(c, *chatbotId, Area::kKnowledgeBase, Action::kView);
  const auto nowMs = millisNow(deps);
  json list = json::array();
  for (const auto& recording : deps.audio.list(chatbot.id)) {
    list.push_back(recordingJson(recording, nowMs, false));
  }
  return bare(std::move(list));
}

Reply getTranscription(AudioDependencies& deps, Context& c) {
  c.requireUser();
  const auto recording =
      AccessGuard(deps.chatbots)
          .row(c, deps.audio.find(c.param("id")), kNotFound, Area::kKnowledgeBase, Action::kView);
  // A single recording, unlike the list, includes its transcripts once they exist.
  return bare(recordingJson(recording, millisNow(deps), true));
}

// The user's transcript becomes knowledge: its paragraphs are cited once training is over.
Reply confirmTranscription(AudioDependencies& deps, Context& c) {
  c.requireUser();
  BodyFields fields(c.body());
  const auto edited = fields.requiredString("editedTranscript");
  const auto title = fields.optionalString("title");
  fields.finish();
  // A missing or whitespace-only title becomes empty, and the recording's earlier title is then
  // kept.
  const auto cleanTitle = trimmedText(title.value_or(""));
  std::vector<std::string> problems;
  if (characterCount(*edited) > static_cast<std::int64_t>(kMaxTranscriptLength)) {
    problems.push_back("editedTranscript must be shorter than or equal to " +
                       std::to_string(kMaxTranscriptLength) + " characters");
  }
  if (characterCount(cleanTitle) > static_cast<std::int64_t>(kMaxTitleLength)) {
    problems.push_back("title must be shorter than or equal to " + std::to_string(kMaxTitleLength) +
                       " characters");
  }
  // Length problems are reported before the access check, in the same way as for upload requests.
  if (!problems.empty()) fail(400, std::move(problems));
  const auto recording =
      AccessGuard(deps.chatbots)
          .row(c, deps.audio.find(c.param("id")), kNotFound, Area::kKnowledgeBase, Action::kAdd);
  const auto nowMs = millisNow(deps);
  const auto notReady = "Only a transcript that is ready for review can be confirmed";
  // The store's confirm checks only started and not yet confirmed; readiness for review is checked
  // only here. A confirm that loses a race to another one still gets 409.
  if (audioStatusAt(recording, nowMs) != "REVIEW") fail(409, notReady);
  const auto keptTitle = cleanTitle.empty() ? recording.title : cleanTitle;
  if (!deps.audio.confirm(recording.id, *edited, keptTitle, nowMs)) fail(409, notReady);
  const auto now = deps.clock();
  // The knowledge entry is named by the title, or by the file name when there is none. Its
  // training ends kTranscriptTrainingTime after now.
  deps.knowledge.addTranscript(recording.chatbotId, recording.id,
                               keptTitle.empty() ? recording.fileName : keptTitle,
                               paragraphsOf(*edited), now, now + kTranscriptTrainingTime);
  return bare({{"id", recording.id}, {"status", "TRAINING"}});
}

Reply deleteTranscription(AudioDependencies& deps, Context& c) {
  c.requireUser();
  const auto recording =
      AccessGuard(deps.chatbots)
          .row(c, deps.audio.find(c.param("id")), kNotFound, Area::kKnowledgeBase, Action::kDelete);
  // The knowledge transcript is removed even when the recording was never confirmed.
  deps.audio.remove(recording.id);
  deps.knowledge.removeTranscript(recording.chatbotId, recording.id);
  return bare({{"id", recording.id}});
}

}  // namespace

void addAudioRoutes(Router& router, const AudioDependencies& deps) {
  const RouteBinder bind(deps);
  // Before "/audio-transcriptions/:id", which would take "languages" for an id.
  router.get("/audio-transcriptions/languages", bind(listLanguages));
  router.post("/audio-transcriptions/batch-presigned-urls", bind(requestUploadUrls));
  // The storage route takes no sign-in; receiveUpload checks the address's token instead.
  router.put("/storage/audio/:id", bind(receiveUpload));
  // Only the storage route is registered for large bodies; the JSON routes are not.
  router.acceptLargeBodies("/storage/audio/:id");
  router.post("/audio-transcriptions/:id/start", bind(startTranscription));
  router.get("/audio-transcriptions", bind(listTranscriptions));
  router.get("/audio-transcriptions/:id", bind(getTranscription));
  router.post("/audio-transcriptions/:id/confirm", bind(confirmTranscription));
  router.del("/audio-transcriptions/:id", bind(deleteTranscription));
}

}  // namespace palvinor::sandbox
