#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// A chatbot's voice line. One per bot: a new checkout for a bot whose line is still
// running changes that line rather than adding another.
struct VoiceLineSubscription {
  std::string id;
  std::string chatbotId;
  std::string accountId;
  std::string tier;
  std::string status = "ACTIVE";
  bool cancelAtPeriodEnd = false;
  int includedMinutes = 0;
  bool recordingEnabled = false;
  bool allowOverage = false;
  std::string voiceName = "alloy";
  std::string appointmentAddressMode = "none";
  std::optional<std::string> appointmentTimezone;
  std::string currentPeriodStart;
  std::string currentPeriodEnd;
  std::string createdAt;
};

// A number attached to a line; the bot's id rides along so a bot's deletion takes it.
struct VoiceLineNumber {
  std::string id;
  std::string chatbotId;
  std::string subscriptionId;
  std::string e164;
  std::string locality;
  std::string region;
  std::string createdAt;
};

nlohmann::json toJson(const VoiceLineSubscription& subscription);
nlohmann::json toJson(const VoiceLineNumber& number);

class VoiceLineStore {
 public:
  VoiceLineStore(Database& db, Clock clock);

  // The bot's line while it runs: nothing when there is none, or when a scheduled
  // cancellation has reached the end of its period.
  std::optional<VoiceLineSubscription> findByChatbot(const std::string& chatbotId);
  std::optional<VoiceLineSubscription> find(const std::string& id);

  // Provisions the bot's line on `tier`: a new line (a fresh period, default settings),
  // or, while one runs, that line moved to the tier with any cancellation withdrawn.
  VoiceLineSubscription provision(const std::string& chatbotId, const std::string& accountId,
                                  const std::string& tier, int includedMinutes);
  void insertIfAbsent(const VoiceLineSubscription& subscription);

  // Changes the one setting the request names; column names come from this code only.
  void setRecording(const std::string& id, bool on);
  void setOverage(const std::string& id, bool on);
  void setVoice(const std::string& id, const std::string& voice);
  void setAddressMode(const std::string& id, const std::string& mode);
  void setTimezone(const std::string& id, const std::optional<std::string>& zone);
  void scheduleCancellation(const std::string& id);

  std::vector<VoiceLineNumber> numbersOf(const std::string& subscriptionId);
  std::optional<VoiceLineNumber> findNumber(const std::string& id);
  // Every number some line holds, of any bot or account: they are not in the pool.
  std::vector<std::string> takenNumbers();
  // False when the number is already taken (it stays with its holder).
  bool attachNumber(const VoiceLineNumber& number);
  void releaseNumber(const std::string& id);

  Database& db() { return db_; }

 private:
  Database& db_;
  Clock clock_;
};

}  // namespace palvinor::sandbox
