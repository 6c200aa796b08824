#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"

namespace palvinor::sandbox {

// A call the voice agent answered on a bot's line.
struct VoiceCall {
  std::string id;
  std::string chatbotId;
  std::string fromE164;
  std::string toE164;
  std::string startedAt;
  std::int64_t durationSec = 0;
  std::optional<std::string> endReason;
  // Nothing when the caller was never asked.
  std::optional<bool> recordingConsent;
  // The transcript's entries as JSON text; nothing when the call has no transcript.
  std::optional<std::string> transcriptEntries;
};

nlohmann::json toJson(const VoiceCall& call);

struct VoiceCallPage {
  std::vector<VoiceCall> calls;
  std::int64_t total = 0;
};

class VoiceCallStore {
 public:
  explicit VoiceCallStore(Database& db);

  void insertIfAbsent(const VoiceCall& call);
  // Newest first.
  VoiceCallPage page(const std::string& chatbotId, std::int64_t take, std::int64_t skip);
  // What the overview of a bot's line shows for the period that began at `sinceIso`:
  // {"totalCalls", "usedMinutes" (the period's seconds rounded up to minutes), "recentCalls"
  // (the latest five, as the calls list answers them)}.
  nlohmann::json periodCalls(const std::string& chatbotId, const std::string& sinceIso);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
