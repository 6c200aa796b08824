#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

namespace translation_status {
inline constexpr const char* kTranslating = "TRANSLATING";
inline constexpr const char* kTranslated = "TRANSLATED";
inline constexpr const char* kFailed = "FAILED";
inline constexpr const char* kOriginal = "ORIGINAL";
}  // namespace translation_status

// The languages a conversation can be translated into.
const std::vector<std::string>& translationLanguages();

struct TranslationState {
  std::string status = translation_status::kOriginal;
  std::optional<std::string> language;
};

// The machine translation of one message: its text in the target language.
std::string machineTranslate(const std::string& text, const std::string& language);

// Shows a stored conversation (detail or list row) as translated: the state on the record,
// and on each message the translated `content` with the untranslated text kept as
// `metadata.originalContent`.
void applyTranslation(nlohmann::json& conversation, const TranslationState& state,
                      const std::map<std::string, std::string>& translatedMessages);

// Translations of conversations. A translation is "TRANSLATING" for a short while after it
// was asked for and becomes "TRANSLATED" when it is read after that, like the real
// service's background job; the translated texts are stored then.
class TranslationStore {
 public:
  TranslationStore(Database& db, std::chrono::milliseconds delay);

  void start(const std::string& conversationId, const std::string& language, TimePoint now);
  // Finishes a translation whose time has come; `messages` are (id, content) pairs.
  TranslationState state(const std::string& conversationId, TimePoint now,
                         const std::vector<std::pair<std::string, std::string>>& messages);
  std::map<std::string, std::string> translatedMessages(const std::string& conversationId);
  // Seeds a finished translation.
  void storeTranslated(const std::string& conversationId, const std::string& language,
                       const std::map<std::string, std::string>& translated, TimePoint now);

  // The account's remaining translation tokens; each translation costs its characters.
  std::int64_t remainingTokens(const std::string& accountId);
  bool spendTokens(const std::string& accountId, std::int64_t tokens);

 private:
  Database& db_;
  std::chrono::milliseconds delay_;
};

}  // namespace palvinor::sandbox
