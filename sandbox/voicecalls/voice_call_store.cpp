/*
 * Persists answered calls in voice_calls, turns them into API JSON, pages them newest first and
 * sums a period for the line's overview. periodCalls reuses page for its recent-calls list, so
 * both answer calls in the same shape.
 */
#include "voicecalls/voice_call_store.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kVoiceCallSchema = R"sql(
CREATE TABLE IF NOT EXISTS voice_calls (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  from_e164 TEXT NOT NULL,
  to_e164 TEXT NOT NULL,
  started_at TEXT NOT NULL,
  duration_sec INTEGER NOT NULL,
  end_reason TEXT,
  recording_consent INTEGER,
  transcript_entries TEXT
);
CREATE INDEX IF NOT EXISTS voice_calls_bot ON voice_calls (chatbot_id, started_at);
)sql";

constexpr const char* kVoiceCallColumns =
    "id, chatbot_id, from_e164, to_e164, started_at, duration_sec, end_reason, "
    "recording_consent, transcript_entries";

constexpr std::int64_t kRecentCallCount = 5;

VoiceCall voiceCallFrom(const Row& row) {
  VoiceCall call{row.text(0), row.text(1),    row.text(2),        row.text(3),
                 row.text(4), row.integer(5), row.optionalText(6)};
  // NULL stays nothing; any nonzero value reads as true.
  if (!row.isNull(7)) call.recordingConsent = row.integer(7) != 0;
  call.transcriptEntries = row.optionalText(8);
  return call;
}

}  // namespace

nlohmann::json toJson(const VoiceCall& call) {
  nlohmann::json json = {{"id", call.id},
                         {"fromE164", call.fromE164},
                         {"toE164", call.toE164},
                         {"startedAt", call.startedAt},
                         {"durationSec", call.durationSec}};
  // Optional fields are left out of the JSON rather than sent as null.
  if (call.endReason) json["endReason"] = *call.endReason;
  if (call.recordingConsent) json["recordingConsent"] = *call.recordingConsent;
  if (call.transcriptEntries) {
    // Parsing without exceptions yields a discarded value for malformed text. That, and any
    // non-array, becomes an empty list, so a bad stored transcript shows as no entries instead of
    // failing the list.
    auto entries = nlohmann::json::parse(*call.transcriptEntries, nullptr, false);
    if (!entries.is_array()) entries = nlohmann::json::array();
    json["transcript"] = {{"entries", entries}};
  }
  return json;
}

VoiceCallStore::VoiceCallStore(Database& db) : db_(db) { db_.runScript(kVoiceCallSchema); }

void VoiceCallStore::insertIfAbsent(const VoiceCall& call) {
  // OR IGNORE keeps an existing row with the same id, so seeding twice adds nothing.
  db_.execute(
      "INSERT OR IGNORE INTO voice_calls (id, chatbot_id, from_e164, to_e164, started_at, "
      "duration_sec, end_reason, recording_consent, transcript_entries) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {call.id, call.chatbotId, call.fromE164, call.toE164, call.startedAt, call.durationSec,
       call.endReason, call.recordingConsent ? SqlParam(*call.recordingConsent) : SqlParam(nullptr),
       call.transcriptEntries});
}

VoiceCallPage VoiceCallStore::page(const std::string& chatbotId, std::int64_t take,
                                   std::int64_t skip) {
  const auto lock = db_.lock();
  VoiceCallPage page;
  page.total =
      db_.queryInteger("SELECT COUNT(*) FROM voice_calls WHERE chatbot_id = ?", {chatbotId})
          .value_or(0);
  // id breaks ties between calls started at the same time, keeping page boundaries stable.
  db_.query(std::string("SELECT ") + kVoiceCallColumns +
                " FROM voice_calls WHERE chatbot_id = ? ORDER BY started_at DESC, id DESC "
                "LIMIT ? OFFSET ?",
            {chatbotId, take, skip},
            [&](const Row& row) { page.calls.push_back(voiceCallFrom(row)); });
  return page;
}

nlohmann::json VoiceCallStore::periodCalls(const std::string& chatbotId,
                                           const std::string& sinceIso) {
  const auto lock = db_.lock();
  std::int64_t count = 0;
  std::int64_t seconds = 0;
  db_.query(
      "SELECT COUNT(*), COALESCE(SUM(duration_sec), 0) FROM voice_calls "
      "WHERE chatbot_id = ? AND started_at >= ?",
      {chatbotId, sinceIso}, [&](const Row& row) {
        count = row.integer(0);
        seconds = row.integer(1);
      });
  auto recent = nlohmann::json::array();
  for (const auto& call : page(chatbotId, kRecentCallCount, 0).calls)
    recent.push_back(toJson(call));
  // Rounds up per period, not per call: 61 seconds give 2 minutes, 60 give 1, and none give 0.
  return {{"totalCalls", count}, {"usedMinutes", (seconds + 59) / 60}, {"recentCalls", recent}};
}

}  // namespace palvinor::sandbox
