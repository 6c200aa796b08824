/*
 * Keeps transcription recordings in one SQL table, created with an index on chatbot when the store
 * is built. Rows are read through a fixed column list, mapped by position into AudioRecording. The
 * uploaded content blob is written but never read back. storeUpload, start and confirm are each a
 * single conditional UPDATE that reports success only when exactly one row changed. Together they
 * allow upload, then start, then confirm, each only once.
 */
#include "audio/audio_store.hpp"

#include <cmath>

namespace palvinor::sandbox {
namespace {

constexpr const char* kAudioSchema = R"sql(
CREATE TABLE IF NOT EXISTS audio_transcriptions (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  file_name TEXT NOT NULL,
  mime_type TEXT NOT NULL,
  file_size INTEGER NOT NULL,
  language_code TEXT NOT NULL,
  title TEXT NOT NULL,
  raw_transcript TEXT NOT NULL,
  edited_transcript TEXT NOT NULL,
  failure TEXT NOT NULL,
  duration_ms INTEGER,
  content BLOB,
  created_at TEXT NOT NULL,
  created_ms INTEGER NOT NULL,
  upload_deadline_ms INTEGER NOT NULL,
  upload_token_hash TEXT,
  uploaded_ms INTEGER,
  started_ms INTEGER,
  confirmed_ms INTEGER
);
CREATE INDEX IF NOT EXISTS audio_transcriptions_bot ON audio_transcriptions (chatbot_id);
)sql";

// The column order must match the indices in recordingOf. content is left out, so reads never load
// the audio bytes.
constexpr const char* kRecordingColumns =
    "id, chatbot_id, file_name, mime_type, file_size, language_code, title, raw_transcript, "
    "edited_transcript, failure, duration_ms, created_at, created_ms, upload_deadline_ms, "
    "upload_token_hash, uploaded_ms, started_ms, confirmed_ms";

// A NULL column becomes nullopt instead of 0.
std::optional<std::int64_t> optionalInteger(const Row& row, int column) {
  if (row.isNull(column)) return std::nullopt;
  return row.integer(column);
}

AudioRecording recordingOf(const Row& row) {
  AudioRecording r;
  r.id = row.text(0);
  r.chatbotId = row.text(1);
  r.fileName = row.text(2);
  r.mimeType = row.text(3);
  r.fileSize = row.integer(4);
  r.languageCode = row.text(5);
  r.title = row.text(6);
  r.rawTranscript = row.text(7);
  r.editedTranscript = row.text(8);
  r.failure = row.text(9);
  // Milliseconds become seconds, so 2500 is read as 2.5.
  if (auto ms = optionalInteger(row, 10)) r.durationSeconds = static_cast<double>(*ms) / 1000.0;
  r.createdAt = row.text(11);
  r.createdMs = row.integer(12);
  r.uploadDeadlineMs = row.integer(13);
  r.uploadTokenHash = row.optionalText(14);
  r.uploadedMs = optionalInteger(row, 15);
  r.startedMs = optionalInteger(row, 16);
  r.confirmedMs = optionalInteger(row, 17);
  return r;
}

// Durations are kept in whole milliseconds: enough for m:ss and free of float columns.
SqlParam durationParam(std::optional<double> seconds) {
  // A missing duration is stored as NULL; otherwise the seconds are rounded to whole milliseconds,
  // so 3.2 s is stored as 3200.
  if (!seconds) return nullptr;
  return static_cast<std::int64_t>(std::llround(*seconds * 1000.0));
}

SqlParam optionalParam(std::optional<std::int64_t> value) {
  if (!value) return nullptr;
  return *value;
}

}  // namespace

// IF NOT EXISTS lets a second store on the same database run the schema without error.
AudioStore::AudioStore(Database& db) : db_(db) { db_.runScript(kAudioSchema); }

void AudioStore::insert(const AudioRecording& r, const std::string& bytes) {
  // OR IGNORE leaves an existing row with the same id untouched and raises no error. Empty bytes
  // are stored as NULL content.
  db_.execute(
      "INSERT OR IGNORE INTO audio_transcriptions (id, chatbot_id, file_name, mime_type, "
      "file_size, language_code, title, raw_transcript, edited_transcript, failure, duration_ms, "
      "content, created_at, created_ms, upload_deadline_ms, upload_token_hash, uploaded_ms, "
      "started_ms, confirmed_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {r.id, r.chatbotId, r.fileName, r.mimeType, r.fileSize, r.languageCode, r.title,
       r.rawTranscript, r.editedTranscript, r.failure, durationParam(r.durationSeconds),
       bytes.empty() ? SqlParam(nullptr) : SqlParam(SqlBlob{bytes}), r.createdAt, r.createdMs,
       r.uploadDeadlineMs, r.uploadTokenHash, optionalParam(r.uploadedMs),
       optionalParam(r.startedMs), optionalParam(r.confirmedMs)});
}

std::optional<AudioRecording> AudioStore::find(const std::string& id) {
  std::optional<AudioRecording> found;
  // id is the primary key, so at most one row matches; with none, the result stays nullopt.
  db_.query(std::string("SELECT ") + kRecordingColumns + " FROM audio_transcriptions WHERE id = ?",
            {id}, [&](const Row& row) { found = recordingOf(row); });
  return found;
}

std::vector<AudioRecording> AudioStore::list(const std::string& chatbotId) {
  std::vector<AudioRecording> out;
  // Newest first, with the id breaking ties between rows of the same millisecond.
  db_.query(std::string("SELECT ") + kRecordingColumns +
                " FROM audio_transcriptions WHERE chatbot_id = ? ORDER BY created_ms DESC, id",
            {chatbotId}, [&](const Row& row) { out.push_back(recordingOf(row)); });
  return out;
}

bool AudioStore::storeUpload(const std::string& id, const std::string& tokenHash,
                             const std::string& bytes, std::optional<double> durationSeconds,
                             std::int64_t nowMs) {
  // Clearing the token hash makes the address work only once. The deadline is strict, matching the
  // route's own check. Success means exactly one row changed.
  return db_.execute(
             "UPDATE audio_transcriptions SET content = ?, duration_ms = ?, uploaded_ms = ?, "
             "upload_token_hash = NULL WHERE id = ? AND upload_token_hash = ? AND "
             "upload_deadline_ms > ? AND uploaded_ms IS NULL",
             {SqlBlob{bytes}, durationParam(durationSeconds), nowMs, id, tokenHash, nowMs}) == 1;
}

bool AudioStore::start(const std::string& id, const std::string& rawTranscript,
                       const std::string& failure, std::int64_t nowMs) {
  // Fails when the recording is not uploaded yet or was already started.
  return db_.execute(
             "UPDATE audio_transcriptions SET raw_transcript = ?, failure = ?, started_ms = ? "
             "WHERE id = ? AND uploaded_ms IS NOT NULL AND started_ms IS NULL",
             {rawTranscript, failure, nowMs, id}) == 1;
}

bool AudioStore::confirm(const std::string& id, const std::string& editedTranscript,
                         const std::string& title, std::int64_t nowMs) {
  // Needs a started, unconfirmed recording. Whether the transcript is ready for review is checked
  // by the caller, not here.
  return db_.execute(
             "UPDATE audio_transcriptions SET edited_transcript = ?, title = ?, confirmed_ms = ? "
             "WHERE id = ? AND started_ms IS NOT NULL AND confirmed_ms IS NULL",
             {editedTranscript, title, nowMs, id}) == 1;
}

bool AudioStore::remove(const std::string& id) {
  // Returns false when no row has that id.
  return db_.execute("DELETE FROM audio_transcriptions WHERE id = ?", {id}) == 1;
}

}  // namespace palvinor::sandbox
