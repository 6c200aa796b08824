/*
 * Builds the gaps report for one bot from its answered questions. Each answer that cited no
 * knowledge is counted and grouped under its normalised wording. Groups are ordered by how often
 * they were asked, then by their newest asking, and each becomes one JSON entry whose id comes
 * from gapId. Every answer, cited or not, also becomes a topic sample for the coverage list. Each
 * Group points at an item inside `answered`, so that vector must stay unchanged until analyseGaps
 * returns.
 */
#include "gaps/gap_analysis.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "crypto/digest.hpp"
#include "gaps/gap_topics.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// One entry per normalised question. It collects the occurrence count, the summed ratings, whether
// any answer said nothing matched, and the newest asking.
struct Group {
  std::string key;
  const AnsweredQuestion* latest = nullptr;
  int occurrences = 0;
  double feedback = 0;
  bool nothingFound = false;
};

// Picks one reason by priority: negative summed feedback first, then a "nothing found" answer,
// otherwise plain lack of citations.
std::string reasonOf(const Group& group) {
  if (group.feedback < 0) return "Visitors rated the answer as unhelpful";
  if (group.nothingFound) return "No knowledge matched the question";
  return "Answered without citing any knowledge";
}

}  // namespace

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::string normalisedQuestion(std::string_view question) {
  std::string key;
  bool space = false;
  for (const char ch : question) {
    const auto byte = static_cast<unsigned char>(ch);
    if (std::isspace(byte)) {
      space = !key.empty();
      continue;
    }
    if (space) key += ' ';
    space = false;
    key += static_cast<char>(std::tolower(byte));
  }
  // The loop repeats, so mixed endings go too: "Refund ?!" loses '!', '?' and then the space,
  // giving "refund".
  while (!key.empty() &&
         (key.back() == '?' || key.back() == '.' || key.back() == '!' || key.back() == ' ')) {
    key.pop_back();
  }
  return key;
}

std::string gapId(const std::string& chatbotId, const std::string& questionKey) {
  // The newline keeps the bot id and the key apart in the hashed text; the id is the first 24 hex
  // characters of the digest.
  return sha256Hex(chatbotId + '\n' + questionKey).substr(0, 24);
}

json analyseGaps(const std::string& chatbotId, const std::vector<AnsweredQuestion>& answered,
                 const PeriodFigures& figures, const std::set<std::string>& resolvedKeys) {
  std::map<std::string, Group> groups;
  std::vector<TopicSample> samples;
  std::int64_t uncited = 0;
  for (const auto& item : answered) {
    samples.push_back({topicOf(item.question), item.cited});
    if (item.cited) continue;
    ++uncited;
    auto key = normalisedQuestion(item.question);
    // A question of only blanks gives an empty key; it still counts as uncited but forms no gap.
    if (key.empty()) continue;
    auto& group = groups[key];
    group.key = key;
    group.latest = &item;  // asked in order: the last one is the newest wording
    ++group.occurrences;
    group.feedback += item.feedback;
    group.nothingFound = group.nothingFound || item.nothingFound;
  }

  std::vector<const Group*> ordered;
  for (const auto& [key, group] : groups) ordered.push_back(&group);
  // Ties on occurrences go to the newer askedAt, compared as text. The stable sort leaves full
  // ties in the map's key order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Group* a, const Group* b) {
    if (a->occurrences != b->occurrences) return a->occurrences > b->occurrences;
    return a->latest->askedAt > b->latest->askedAt;
  });

  json gaps = json::array();
  for (const auto* group : ordered) {
    gaps.push_back({{"id", gapId(chatbotId, group->key)},
                    {"question", trimmed(group->latest->question)},
                    {"occurrences", group->occurrences},
                    {"feedbackScore", group->feedback},
                    {"detectionReason", reasonOf(*group)},
                    {"detectedAt", group->latest->askedAt},
                    {"isResolved", resolvedKeys.contains(group->key)},
                    {"suggestedCategory", topicOf(group->latest->question)},
                    {"messageId", group->latest->messageId}});
  }
  const auto total = static_cast<std::int64_t>(answered.size());
  // The share of answers that cited knowledge: 10 answered with 3 uncited gives 70. An empty
  // period scores 100 rather than dividing by zero.
  const double health =
      total == 0 ? 100.0
                 : 100.0 * static_cast<double>(total - uncited) / static_cast<double>(total);
  // negativeResponseCount is the uncited count, including answers whose question gave an empty
  // key.
  return {{"gaps", std::move(gaps)},
          {"summary",
           {{"overallHealthScore", health},
            {"totalConversations", figures.conversations},
            {"negativeResponseCount", uncited},
            {"totalMessages", figures.messages}}},
          {"topicCoverage", topicCoverage(samples)}};
}

}  // namespace palvinor::sandbox
