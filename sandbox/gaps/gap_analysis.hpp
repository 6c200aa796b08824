#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

// A visitor's question together with what the bot answered.
struct AnsweredQuestion {
  std::string messageId;  // the visitor's message
  std::string question;
  std::string askedAt;        // ISO 8601
  bool cited = false;         // the answer cited at least one knowledge passage
  bool nothingFound = false;  // the answer said that nothing in the knowledge matched
  double feedback = 0;        // visitors' ratings of the answer, summed; negative is bad
};

struct PeriodFigures {
  std::int64_t conversations = 0;  // with at least one message in the period
  std::int64_t messages = 0;
};

// Without the blanks at either end.
std::string trimmed(std::string_view text);

// Questions asked with different case, spacing or closing punctuation are one question.
std::string normalisedQuestion(std::string_view question);

// A gap's identifier: stable for a bot and a question, so a resolution and the list agree.
std::string gapId(const std::string& chatbotId, const std::string& questionKey);

// The analysis the gaps view shows: every question whose answers cited nothing, grouped
// (`resolvedKeys` ones marked resolved), the period's counts, the share of answers that
// cited knowledge as the health score (100 when nothing was asked), and the coverage per
// topic. `answered` is in the order the questions were asked.
nlohmann::json analyseGaps(const std::string& chatbotId,
                           const std::vector<AnsweredQuestion>& answered,
                           const PeriodFigures& figures, const std::set<std::string>& resolvedKeys);

}  // namespace palvinor::sandbox
