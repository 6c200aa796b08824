/*
 * Covers recorded-audio training in the sandbox. A pure timeline derives a recording's status from
 * its timestamps and the current time, and a reader takes the duration from a WAV header. The HTTP
 * flow builds on both: the client asks for presigned upload addresses and PUTs the bytes once
 * without signing in. It then starts transcription, confirms an edited transcript and, once
 * training time passes, sees chat answers cite it. Status changes only as the sandbox clock
 * advances, so tests move it by the module's named durations.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "audio/audio_duration.hpp"
#include "audio/audio_formats.hpp"
#include "audio/audio_timeline.hpp"
#include "conversations/reply_pacing.hpp"
#include "support/test_sandbox.hpp"

namespace palvinor::sandbox::testing {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

// A mono 16-bit PCM WAV file of `frames` silent samples at `rate` Hz.
std::string waveFile(std::uint32_t frames, std::uint32_t rate) {
  // Writes value little-endian in the given number of bytes, e.g. le(16, 4) gives the bytes 10 00
  // 00 00.
  const auto le = [](std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
  };
  // Two bytes per mono 16-bit frame: 12000 frames make a 24000-byte data chunk, a RIFF size of 36
  // + 24000 = 24036, and a file 44 bytes longer than its data.
  const std::uint32_t data = frames * 2;
  // In order: format chunk size 16, PCM format 1, one channel, the rate, byte rate rate*2, block
  // align 2, 16 bits, then silent samples.
  return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
         le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

TEST(AudioTimeline, MovesThroughItsStatesWithTheClock) {
  AudioRecording waiting;
  waiting.createdMs = 0;
  // Each later state is copied from the earlier one, so the cases share their history and differ
  // only in the fields set after the copy.
  AudioRecording started = waiting;
  started.uploadedMs = 0;
  started.startedMs = 1000;
  AudioRecording unreadable = started;
  unreadable.failure = "The recording could not be read as WAV audio";
  AudioRecording confirmed = started;
  confirmed.confirmedMs = 10'000;
  const auto startWindow = std::chrono::duration_cast<milliseconds>(kStartWindow).count();
  // Each case is a name, a recording, the time in ms and the expected status. The boundaries count
  // as reached: a waiting recording fails at exactly startWindow, and a started one is in review
  // at exactly 1000 + kTranscriptionTime.
  const std::vector<std::tuple<std::string, AudioRecording, std::int64_t, std::string>> cases = {
      {"waiting for its bytes", waiting, 0, "UPLOADING"},
      {"abandoned before the start call", waiting, startWindow, "FAILED"},
      {"just started", started, 1000, "TRANSCRIBING"},
      {"transcribed", started, 1000 + kTranscriptionTime.count(), "REVIEW"},
      {"never abandoned once started", started, startWindow * 2, "REVIEW"},
      {"unreadable", unreadable, 1000 + kTranscriptionTime.count(), "FAILED"},
      {"confirmed", confirmed, 10'000, "TRAINING"},
      {"trained", confirmed, 10'000 + kTranscriptTrainingTime.count(), "TRAINED"},
  };
  for (const auto& [name, recording, now, status] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(audioStatusAt(recording, now), status);
  }
  // An abandoned upload reports the shared kAbandonedUpload text, while a recording with its own
  // failure reports that.
  EXPECT_EQ(audioFailureAt(waiting, startWindow), kAbandonedUpload);
  EXPECT_EQ(audioFailureAt(unreadable, 1000 + kTranscriptionTime.count()), unreadable.failure);
}

TEST(AudioDuration, ReadsTheLengthFromTheFilesOwnHeader) {
  // 12000 frames at 8000 Hz last 12000 / 8000 = 1.5 s; 44100 frames at 44100 Hz last one second.
  const auto wave = waveFile(12'000, 8000);
  // Zero samples, a header cut after 20 bytes, text and empty input must all give no duration
  // rather than zero.
  const std::vector<std::tuple<std::string, std::string, std::optional<double>>> cases = {
      {"1.5 s of WAV", wave, 1.5},
      {"one second at CD rate", waveFile(44'100, 44'100), 1.0},
      {"no samples", waveFile(0, 8000), std::nullopt},
      {"header cut short", wave.substr(0, 20), std::nullopt},
      {"not audio", "ID3 but really just text", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const auto& [name, bytes, seconds] : cases) {
    SCOPED_TRACE(name);
    const auto duration = audioDurationSeconds(bytes);
    ASSERT_EQ(duration.has_value(), seconds.has_value());
    if (seconds) {
      EXPECT_DOUBLE_EQ(*duration, *seconds);
    }
  }
}

class AudioTranscriptions : public ::testing::Test {
 protected:
  // sandbox is declared before token, so it is built before this initializer signs in.
  AudioTranscriptions() : token(sandbox.signIn("owner@example.com").accessToken) {}

  struct Upload {
    std::string id;
    std::string path;  // the presigned address without the origin
  };

  // Every request asks for en-GB and, by default, the demo bot; files is sent as given so tests
  // can pass malformed lists.
  httplib::Result askUploads(const json& files, const std::string& chatbotId = kDemoChatbot) {
    return sandbox.postJson("/audio-transcriptions/batch-presigned-urls",
                            {{"files", files}, {"chatbotId", chatbotId}, {"languageCode", "en-GB"}},
                            bearer(token));
  }

  Upload askUpload(const std::string& name, const std::string& type, std::size_t size) {
    auto answer =
        askUploads(json::array({{{"fileName", name}, {"mimeType", type}, {"fileSize", size}}}));
    EXPECT_EQ(answer->status, 201) << answer->body;
    const auto entry = jsonOf(answer)[0];
    const auto url = entry.value("presignedUrl", "");
    const auto origin = "http://127.0.0.1:" + std::to_string(sandbox.port());
    EXPECT_TRUE(url.starts_with(origin + "/storage/audio/")) << url;
    return {entry.value("audioTranscriptionId", ""), url.substr(origin.size())};
  }

  // As the app sends it: no sign-in, only the address and the file's own type.
  httplib::Result put(const std::string& path, const std::string& bytes, const std::string& type) {
    // The Origin header lets a test check that the answer allows that origin.
    return sandbox.client().Put(path, {{"Origin", "http://127.0.0.1:9000"}}, bytes, type.c_str());
  }

  httplib::Result post(const std::string& path, const json& body = json::object()) {
    return sandbox.postJson(path, body, bearer(token));
  }

  json recording(const std::string& id) {
    auto answer = sandbox.get("/audio-transcriptions/" + id, bearer(token));
    EXPECT_EQ(answer->status, 200) << answer->body;
    return jsonOf(answer);
  }

  // The titles the chat cites when asked `question` about the demo bot.
  std::vector<std::string> citedTitles(const std::string& question) {
    // Each call opens a new conversation, so earlier answers cannot affect the citations.
    const auto conversation = jsonOf(post("/conversations", {{"chatbotId", kDemoChatbot}}));
    auto headers = bearer(token);
    headers.emplace(kPieceHeader, "0");
    auto answer = sandbox.client().Post(
        "/chatbot/" + kDemoChatbot + "/message-stream", headers,
        json{{"message", question},
             {"conversationId", conversation["data"]["conversation"].value("id", "")}}
            .dump(),
        "application/json");
    std::vector<std::string> titles;
    // The body is read as one JSON event per line, and only events marked isComplete add their
    // citations.
    std::istringstream lines(answer->body);
    for (std::string line; std::getline(lines, line);) {
      const auto event = json::parse(line, nullptr, false);
      if (!event.value("isComplete", false)) continue;
      for (const auto& citation : event["citations"])
        titles.push_back(citation.value("pageTitle", ""));
    }
    return titles;
  }

  TestSandbox sandbox;
  std::string token;
};

TEST_F(AudioTranscriptions, AnUploadAddressTakesTheDeclaredBytesOnceWithoutASignIn) {
  const auto wave = waveFile(16'000, 8000);
  const auto upload = askUpload("standup.wav", "audio/wav", wave.size());
  const auto path = upload.path;
  // Keeps the query up to "token=" and puts 43 'A' characters where the real token was.
  const auto forged = path.substr(0, path.find("token=") + 6) + std::string(43, 'A');
  // The same query on another recording's path, so the token does not belong to that id.
  const auto elsewhere = "/storage/audio/" + std::string(24, 'a') + path.substr(path.find('?'));
  // No refused PUT may use up the address, which the successful PUT below proves.
  const std::vector<std::tuple<std::string, std::string, std::string, std::string, int>> refused = {
      {"no token", path.substr(0, path.find('?')), wave, "audio/wav", 403},
      {"forged token", forged, wave, "audio/wav", 403},
      {"token of another recording", elsewhere, wave, "audio/wav", 403},
      {"another type than declared", path, wave, "audio/mpeg", 400},
      {"fewer bytes than declared", path, wave.substr(1), "audio/wav", 400},
  };
  for (const auto& [name, target, bytes, type, status] : refused) {
    SCOPED_TRACE(name);
    auto answer = put(target, bytes, type);
    EXPECT_EQ(answer->status, status) << answer->body;
  }
  // Start is refused while the bytes are missing, and the status stays UPLOADING.
  EXPECT_EQ(post("/audio-transcriptions/" + upload.id + "/start")->status, 409);
  EXPECT_EQ(recording(upload.id).value("status", ""), "UPLOADING");

  auto stored = put(path, wave, "audio/wav");
  EXPECT_EQ(stored->status, 200) << stored->body;
  EXPECT_EQ(stored->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:9000");
  // A second PUT of the same bytes to the same address is refused.
  EXPECT_EQ(put(path, wave, "audio/wav")->status, 403) << "the address works once";
  const auto listed = recording(upload.id);
  // 16000 frames at 8000 Hz give the 2.0 s read from the stored header.
  EXPECT_DOUBLE_EQ(listed.value("durationSeconds", 0.0), 2.0);
  EXPECT_EQ(listed.value("languageCode", ""), "en-GB");
}

TEST_F(AudioTranscriptions, TheAppsOriginMayPutWithItsContentType) {
  // The preflight must answer 204, echo the app origin and allow PUT with Content-Type, whatever
  // token the address carries.
  auto preflight = sandbox.client().Options("/storage/audio/" + std::string(24, 'a') + "?token=x",
                                            {{"Origin", "app://localhost"},
                                             {"Access-Control-Request-Method", "PUT"},
                                             {"Access-Control-Request-Headers", "content-type"}});
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "app://localhost");
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("PUT"),
            std::string::npos);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Content-Type"),
            std::string::npos);
}

TEST_F(AudioTranscriptions, AnUploadAddressExpires) {
  const auto wave = waveFile(800, 8000);
  const auto upload = askUpload("late.wav", "audio/wav", wave.size());
  // After the upload window the address is refused; after the start window as well, the recording
  // counts as abandoned.
  sandbox.clock().advance(std::chrono::duration_cast<milliseconds>(kUploadWindow));
  EXPECT_EQ(put(upload.path, wave, "audio/wav")->status, 403);
  sandbox.clock().advance(std::chrono::duration_cast<milliseconds>(kStartWindow));
  token = sandbox.signIn("owner@example.com").accessToken;  // the first one expired meanwhile
  const auto failed = recording(upload.id);
  EXPECT_EQ(failed.value("status", ""), "FAILED");
  EXPECT_EQ(failed.value("errorMessage", ""), kAbandonedUpload);
}

TEST_F(AudioTranscriptions, RefusesUploadRequestsThatAreNotRecordings) {
  // Builds one file entry; the fields are json so any value type can be passed.
  const auto file = [](json name, json type, json size) {
    return json{{"fileName", name}, {"mimeType", type}, {"fileSize", size}};
  };
  const auto good = file("call.mp3", "audio/mpeg", 1000);
  // Messages name the failing entry by its index, e.g. files.1.fileName for the second entry.
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"no files", json::array(), "files must contain at least 1 elements"},
      {"eleven files", json(std::vector<json>(11, good)),
       "files must contain no more than 10 elements"},
      {"a text file", json::array({file("notes.txt", "text/plain", 10)}),
       "files.0.mimeType must be an audio type"},
      {"a blank name", json::array({good, file("  ", "audio/wav", 10)}),
       "files.1.fileName should not be empty"},
      {"an empty file", json::array({file("a.wav", "audio/wav", 0)}),
       "files.0.fileSize must be a positive integer"},
      {"over the cap", json::array({file("a.wav", "audio/wav", kMaxAudioBytes + 1)}),
       "files.0.fileSize must not be greater than 26214400 (25 MB)"},
  };
  for (const auto& [name, files, message] : cases) {
    SCOPED_TRACE(name);
    auto answer = askUploads(files);
    EXPECT_EQ(answer->status, 400);
    EXPECT_NE(answer->body.find(message), std::string::npos) << answer->body;
  }
  // An unknown language code is refused even when every file is valid.
  auto language = sandbox.postJson(
      "/audio-transcriptions/batch-presigned-urls",
      {{"files", json::array({good})}, {"chatbotId", kDemoChatbot}, {"languageCode", "xx-XX"}},
      bearer(token));
  EXPECT_EQ(language->status, 400);
  // Nothing refused left a recording behind.
  EXPECT_EQ(
      jsonOf(sandbox.get("/audio-transcriptions?chatbotId=" + kDemoChatbot, bearer(token))).size(),
      6u);
}

TEST_F(AudioTranscriptions, AConfirmedTranscriptIsCitedOnceTrainedAndGoesWithItsRecording) {
  const auto wave = waveFile(8000, 8000);
  const auto upload = askUpload("ferry-notes.wav", "audio/wav", wave.size());
  ASSERT_EQ(put(upload.path, wave, "audio/wav")->status, 200);
  ASSERT_EQ(post("/audio-transcriptions/" + upload.id + "/start")->status, 200);
  // A started recording cannot be started again.
  EXPECT_EQ(post("/audio-transcriptions/" + upload.id + "/start")->status, 409);
  auto transcribing = recording(upload.id);
  EXPECT_EQ(transcribing.value("status", ""), "TRANSCRIBING");
  // No transcript is shown while transcribing, and confirming at that point is refused.
  EXPECT_FALSE(transcribing.contains("transcript"));
  EXPECT_EQ(
      post("/audio-transcriptions/" + upload.id + "/confirm", {{"editedTranscript", "x"}})->status,
      409);

  sandbox.clock().advance(kTranscriptionTime);
  const auto review = recording(upload.id);
  EXPECT_EQ(review.value("status", ""), "REVIEW");
  // The transcript is canned text chosen by file name, and charCount is its length.
  EXPECT_EQ(review.value("transcript", ""), cannedTranscript("ferry-notes.wav"));
  EXPECT_EQ(review.value("charCount", 0),
            static_cast<int>(cannedTranscript("ferry-notes.wav").size()));

  const std::string edited =
      "The harbour ferry to Skerry Island leaves pier nine every hour.\n\n"
      "Bicycles travel free on the Skerry ferry.";
  const auto confirm = [&](const json& body) {
    return post("/audio-transcriptions/" + upload.id + "/confirm", body)->status;
  };
  // A blank transcript and a 121-character title are refused. An accepted title is stored trimmed,
  // and a second confirm is refused once training has begun.
  EXPECT_EQ(confirm({{"editedTranscript", "  "}}), 400);
  EXPECT_EQ(confirm({{"editedTranscript", edited}, {"title", std::string(121, 't')}}), 400);
  EXPECT_EQ(confirm({{"editedTranscript", edited}, {"title", "  Ferry notes  "}}), 200);
  EXPECT_EQ(confirm({{"editedTranscript", edited}}), 409);
  const auto training = recording(upload.id);
  EXPECT_EQ(training.value("status", ""), "TRAINING");
  EXPECT_EQ(training.value("title", ""), "Ferry notes");
  EXPECT_EQ(training.value("editedTranscript", ""), edited);
  const std::string question = "When does the Skerry Island ferry leave?";
  // While the status is TRAINING the transcript is not yet cited.
  EXPECT_TRUE(citedTitles(question).empty()) << "cited before training ended";

  sandbox.clock().advance(kTranscriptTrainingTime);
  EXPECT_EQ(recording(upload.id).value("status", ""), "TRAINED");
  const auto cited = citedTitles(question);
  ASSERT_FALSE(cited.empty());
  // Every citation must carry this transcript's title.
  for (const auto& title : cited) EXPECT_EQ(title, "Ferry notes");

  auto removed = sandbox.client().Delete("/audio-transcriptions/" + upload.id, bearer(token));
  EXPECT_EQ(removed->status, 200);
  EXPECT_EQ(sandbox.get("/audio-transcriptions/" + upload.id, bearer(token))->status, 404);
  // Deleting the recording also removes its text from answers.
  EXPECT_TRUE(citedTitles(question).empty()) << "still cited after deletion";
}

TEST_F(AudioTranscriptions, TheDemoBotHasRecordingsInEveryStateAndCitesTheTrainedOne) {
  // Counts recordings by status; the seeded demo bot has one in each of six states.
  std::map<std::string, int> states;
  auto list = jsonOf(sandbox.get("/audio-transcriptions?chatbotId=" + kDemoChatbot, bearer(token)));
  for (const auto& entry : list) ++states[entry.value("status", "")];
  EXPECT_EQ(states, (std::map<std::string, int>{{"FAILED", 1},
                                                {"REVIEW", 1},
                                                {"TRAINED", 1},
                                                {"TRAINING", 1},
                                                {"TRANSCRIBING", 1},
                                                {"UPLOADING", 1}}));
  EXPECT_EQ(citedTitles("Can a friend collect my parcel from the Leeds showroom?").front(),
            "Showroom pickup briefing");
  // The transient ones settle within a minute, so the tab stops polling.
  sandbox.clock().advance(std::chrono::minutes(1));
  states.clear();
  list = jsonOf(sandbox.get("/audio-transcriptions?chatbotId=" + kDemoChatbot, bearer(token)));
  for (const auto& entry : list) ++states[entry.value("status", "")];
  // After a minute the uploading one has failed, the transcribing one is in review and the
  // training one is trained, so those three counts double.
  EXPECT_EQ(states, (std::map<std::string, int>{{"FAILED", 2}, {"REVIEW", 2}, {"TRAINED", 2}}));
  const auto languages = jsonOf(sandbox.get("/audio-transcriptions/languages", bearer(token)));
  // The language list starts with en-US.
  EXPECT_EQ(languages[0], (json{{"code", "en-US"}, {"name", "English (US)"}}));
}

}  // namespace
}  // namespace palvinor::sandbox::testing
