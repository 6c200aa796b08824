#pragma once

#include <set>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "gaps/gap_analysis.hpp"

namespace palvinor::sandbox {

struct GapResolution {
  std::string chatbotId;
  std::string questionKey;  // normalisedQuestion of the answered question
  std::string qnaId;        // the Q&A pair that answers it now
  std::string messageId;    // the message the gap came from (may be empty)
  std::string category;
  std::string resolvedAt;
};

// Reads the bot's conversations for the gap analysis (a read-only view over the
// conversation tables, which must exist before this store is made) and keeps what the
// analysis adds to them: the answered gaps and visitors' ratings of answers.
class GapStore {
 public:
  explicit GapStore(Database& db);

  // Every visitor question asked since `sinceIso` that got an answer, oldest first.
  std::vector<AnsweredQuestion> answeredSince(const std::string& chatbotId,
                                              const std::string& sinceIso);
  PeriodFigures figuresSince(const std::string& chatbotId, const std::string& sinceIso);
  bool isMessageOf(const std::string& chatbotId, const std::string& messageId);

  std::set<std::string> resolvedKeys(const std::string& chatbotId);
  void resolve(const GapResolution& resolution);
  // A visitor's rating of an answer (the widget's thumbs: -1 or +1), replacing an earlier one.
  void rateAnswer(const std::string& answerMessageId, int score);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
