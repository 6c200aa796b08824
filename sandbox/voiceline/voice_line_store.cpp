/*
 * Keeps voice lines and their phone numbers in two SQL tables created on construction, mapping
 * rows to VoiceLineSubscription and VoiceLineNumber by column position. The tables allow one line
 * per chatbot and each e164 only once across all lines. Inserts use INSERT OR IGNORE, so a clash
 * is skipped rather than raised. findByChatbot treats a cancelled line whose period has ended as
 * absent, and provision builds on that: a line it still sees is upgraded in place; otherwise
 * leftover rows are deleted and a fresh 30-day line is inserted.
 */
#include "voiceline/voice_line_store.hpp"

#include <chrono>

#include "core/ids.hpp"
#include "core/iso_time.hpp"

namespace palvinor::sandbox {
namespace {

// Period length of a newly provisioned line; an upgrade keeps the old dates.
constexpr std::chrono::days kPeriod{30};

constexpr const char* kVoiceLineSchema = R"sql(
CREATE TABLE IF NOT EXISTS voice_line_subscriptions (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL UNIQUE,
  account_id TEXT NOT NULL,
  tier TEXT NOT NULL,
  status TEXT NOT NULL,
  cancel_at_period_end INTEGER NOT NULL DEFAULT 0,
  included_minutes INTEGER NOT NULL,
  recording_enabled INTEGER NOT NULL DEFAULT 0,
  allow_overage INTEGER NOT NULL DEFAULT 0,
  voice_name TEXT NOT NULL,
  appointment_address_mode TEXT NOT NULL,
  appointment_timezone TEXT,
  current_period_start TEXT NOT NULL,
  current_period_end TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS voice_line_numbers (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  subscription_id TEXT NOT NULL,
  e164 TEXT NOT NULL UNIQUE,
  locality TEXT NOT NULL,
  region TEXT NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

// Ends in a space so a WHERE clause can be appended; the column order must match the indices in
// subscriptionFromRow.
constexpr const char* kSubscriptionColumns =
    "SELECT id, chatbot_id, account_id, tier, status, cancel_at_period_end, included_minutes, "
    "recording_enabled, allow_overage, voice_name, appointment_address_mode, "
    "appointment_timezone, current_period_start, current_period_end, created_at "
    "FROM voice_line_subscriptions ";

constexpr const char* kNumberColumns =
    "SELECT id, chatbot_id, subscription_id, e164, locality, region, created_at "
    "FROM voice_line_numbers ";

VoiceLineSubscription subscriptionFromRow(const Row& row) {
  return VoiceLineSubscription{.id = row.text(0),
                               .chatbotId = row.text(1),
                               .accountId = row.text(2),
                               .tier = row.text(3),
                               .status = row.text(4),
                               .cancelAtPeriodEnd = row.integer(5) != 0,
                               .includedMinutes = static_cast<int>(row.integer(6)),
                               .recordingEnabled = row.integer(7) != 0,
                               .allowOverage = row.integer(8) != 0,
                               .voiceName = row.text(9),
                               .appointmentAddressMode = row.text(10),
                               .appointmentTimezone = row.optionalText(11),
                               .currentPeriodStart = row.text(12),
                               .currentPeriodEnd = row.text(13),
                               .createdAt = row.text(14)};
}

VoiceLineNumber numberFromRow(const Row& row) {
  // Positional, so it relies on VoiceLineNumber's members running in kNumberColumns order: id,
  // chatbotId, subscriptionId, e164, locality, region, createdAt.
  return VoiceLineNumber{row.text(0), row.text(1), row.text(2), row.text(3),
                         row.text(4), row.text(5), row.text(6)};
}

}  // namespace

// Leaves out accountId and createdAt; an unset time zone becomes JSON null rather than a missing
// key.
nlohmann::json toJson(const VoiceLineSubscription& s) {
  return {{"id", s.id},
          {"chatbotId", s.chatbotId},
          {"tier", s.tier},
          {"status", s.status},
          {"cancelAtPeriodEnd", s.cancelAtPeriodEnd},
          {"includedMinutes", s.includedMinutes},
          {"recordingEnabled", s.recordingEnabled},
          {"allowOverage", s.allowOverage},
          {"voiceName", s.voiceName},
          {"appointmentAddressMode", s.appointmentAddressMode},
          {"appointmentTimezone",
           s.appointmentTimezone ? nlohmann::json(*s.appointmentTimezone) : nlohmann::json()},
          {"currentPeriodStart", s.currentPeriodStart},
          {"currentPeriodEnd", s.currentPeriodEnd}};
}

// The id appears twice, under "id" and "phoneNumberId".
nlohmann::json toJson(const VoiceLineNumber& n) {
  return {{"id", n.id},         {"phoneNumberId", n.id},
          {"e164", n.e164},     {"locality", n.locality},
          {"region", n.region}, {"createdAt", n.createdAt}};
}

// Creates both tables only if absent, so a store over an existing database keeps its rows.
VoiceLineStore::VoiceLineStore(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {
  db_.runScript(kVoiceLineSchema);
}

std::optional<VoiceLineSubscription> VoiceLineStore::find(const std::string& id) {
  std::optional<VoiceLineSubscription> found;
  // id is the primary key, so at most one row calls back.
  db_.query(std::string(kSubscriptionColumns) + "WHERE id = ?", {id},
            [&](const Row& row) { found = subscriptionFromRow(row); });
  return found;
}

std::optional<VoiceLineSubscription> VoiceLineStore::findByChatbot(const std::string& chatbotId) {
  std::optional<VoiceLineSubscription> found;
  db_.query(std::string(kSubscriptionColumns) + "WHERE chatbot_id = ?", {chatbotId},
            [&](const Row& row) { found = subscriptionFromRow(row); });
  // Only a line marked to cancel can lapse: once now is at or past its period end, it reads as no
  // line. An end two days ago hides it; an end tomorrow keeps it. An unparsable end keeps the
  // line, and lines not marked to cancel come back whatever their dates.
  if (found && found->cancelAtPeriodEnd) {
    const auto end = parseIsoUtc(found->currentPeriodEnd);
    if (end && clock_() >= *end) return std::nullopt;
  }
  return found;
}

VoiceLineSubscription VoiceLineStore::provision(const std::string& chatbotId,
                                                const std::string& accountId,
                                                const std::string& tier, int includedMinutes) {
  // Holds the database lock across the lookup and the writes that depend on it.
  auto lock = db_.lock();
  const auto now = clock_();
  if (auto running = findByChatbot(chatbotId)) {
    // A running line, including one set to cancel, keeps its id, numbers and period dates; only
    // tier, minutes, cancellation flag and status change.
    db_.execute(
        "UPDATE voice_line_subscriptions SET tier = ?, included_minutes = ?, "
        "cancel_at_period_end = 0, status = 'ACTIVE' WHERE id = ?",
        {tier, includedMinutes, running->id});
    return *find(running->id);
  }
  // A line that ran out leaves its row and its numbers behind; the new line starts clean.
  db_.execute("DELETE FROM voice_line_numbers WHERE chatbot_id = ?", {chatbotId});
  db_.execute("DELETE FROM voice_line_subscriptions WHERE chatbot_id = ?", {chatbotId});
  VoiceLineSubscription line{.id = newId(),
                             .chatbotId = chatbotId,
                             .accountId = accountId,
                             .tier = tier,
                             .includedMinutes = includedMinutes,
                             .currentPeriodStart = toIsoUtc(now),
                             .currentPeriodEnd = toIsoUtc(now + kPeriod),
                             .createdAt = toIsoUtc(now)};
  // This bot's row was just deleted, so the insert goes in; the returned copy carries the struct's
  // defaults for the fields not set here.
  insertIfAbsent(line);
  return line;
}

void VoiceLineStore::insertIfAbsent(const VoiceLineSubscription& s) {
  // A row whose id or chatbot_id already exists is skipped silently, so a second line for the same
  // bot never replaces the first.
  db_.execute(
      "INSERT OR IGNORE INTO voice_line_subscriptions (id, chatbot_id, account_id, tier, status, "
      "cancel_at_period_end, included_minutes, recording_enabled, allow_overage, voice_name, "
      "appointment_address_mode, appointment_timezone, current_period_start, current_period_end, "
      "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {s.id, s.chatbotId, s.accountId, s.tier, s.status, s.cancelAtPeriodEnd,
       static_cast<std::int64_t>(s.includedMinutes), s.recordingEnabled, s.allowOverage,
       s.voiceName, s.appointmentAddressMode, s.appointmentTimezone, s.currentPeriodStart,
       s.currentPeriodEnd, s.createdAt});
}

// The setters don't check the id; an unknown id updates no row.
void VoiceLineStore::setRecording(const std::string& id, bool on) {
  db_.execute("UPDATE voice_line_subscriptions SET recording_enabled = ? WHERE id = ?", {on, id});
}

void VoiceLineStore::setOverage(const std::string& id, bool on) {
  db_.execute("UPDATE voice_line_subscriptions SET allow_overage = ? WHERE id = ?", {on, id});
}

void VoiceLineStore::setVoice(const std::string& id, const std::string& voice) {
  db_.execute("UPDATE voice_line_subscriptions SET voice_name = ? WHERE id = ?", {voice, id});
}

void VoiceLineStore::setAddressMode(const std::string& id, const std::string& mode) {
  db_.execute("UPDATE voice_line_subscriptions SET appointment_address_mode = ? WHERE id = ?",
              {mode, id});
}

void VoiceLineStore::setTimezone(const std::string& id, const std::optional<std::string>& zone) {
  db_.execute("UPDATE voice_line_subscriptions SET appointment_timezone = ? WHERE id = ?",
              {zone, id});
}

// Only sets the flag; period end and status stay as they are.
void VoiceLineStore::scheduleCancellation(const std::string& id) {
  db_.execute("UPDATE voice_line_subscriptions SET cancel_at_period_end = 1 WHERE id = ?", {id});
}

std::vector<VoiceLineNumber> VoiceLineStore::numbersOf(const std::string& subscriptionId) {
  std::vector<VoiceLineNumber> numbers;
  // Ordered by the created_at text, with e164 breaking ties between numbers attached at the same
  // instant.
  db_.query(std::string(kNumberColumns) + "WHERE subscription_id = ? ORDER BY created_at, e164",
            {subscriptionId}, [&](const Row& row) { numbers.push_back(numberFromRow(row)); });
  return numbers;
}

std::optional<VoiceLineNumber> VoiceLineStore::findNumber(const std::string& id) {
  std::optional<VoiceLineNumber> found;
  db_.query(std::string(kNumberColumns) + "WHERE id = ?", {id},
            [&](const Row& row) { found = numberFromRow(row); });
  return found;
}

std::vector<std::string> VoiceLineStore::takenNumbers() {
  std::vector<std::string> taken;
  // Reads every line's numbers, including those a lapsed line left behind until provision deletes
  // them, so those stay out of search results.
  db_.query("SELECT e164 FROM voice_line_numbers", {},
            [&](const Row& row) { taken.push_back(row.text(0)); });
  return taken;
}

bool VoiceLineStore::attachNumber(const VoiceLineNumber& n) {
  // True only when execute reports one changed row. A duplicate id, or an e164 held by any line,
  // is ignored, and buyNumber turns that into 409.
  return db_.execute(
             "INSERT OR IGNORE INTO voice_line_numbers (id, chatbot_id, subscription_id, e164, "
             "locality, region, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {n.id, n.chatbotId, n.subscriptionId, n.e164, n.locality, n.region, n.createdAt}) == 1;
}

void VoiceLineStore::releaseNumber(const std::string& id) {
  // An unknown id matches no row.
  db_.execute("DELETE FROM voice_line_numbers WHERE id = ?", {id});
}

}  // namespace palvinor::sandbox
