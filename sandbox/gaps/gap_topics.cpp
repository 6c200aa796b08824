/*
 * Sorts questions into a fixed list of topics by matching word stems, and turns topic samples into
 * coverage percentages. topicOf checks each topic in list order against every search term of the
 * question, and the first topic with a matching stem wins. topicCoverage tallies asked and cited
 * answers per topic and orders the result by how often each topic was asked.
 */
#include "gaps/gap_topics.hpp"

#include <algorithm>
#include <map>

#include "knowledge/retrieval.hpp"

namespace palvinor::sandbox {
namespace {

struct Topic {
  const char* name;
  std::vector<std::string_view> stems;  // a question's word starting with one belongs here
};

// Built once on first call and shared afterwards.
const std::vector<Topic>& topics() {
  static const std::vector<Topic> list = {
      {"Returns & refunds", {"refund", "return", "restock", "exchang"}},
      {"Shipping & delivery", {"ship", "deliver", "track", "parcel", "pick", "courier"}},
      {"Warranty & repairs", {"warrant", "repair", "broke", "charg", "fault", "damag"}},
      {"Payments & pricing",
       {"pay", "pric", "discount", "plan", "trial", "cost", "coupon", "crypto", "bill", "card",
        "cheap", "student"}},
      {"Orders & products", {"order", "gift", "wrap", "stock", "product", "size", "colour"}},
      {"Account & support", {"support", "hour", "account", "contact", "password", "login"}},
  };
  return list;
}

constexpr const char* kGeneralTopic = "General";

}  // namespace

std::string topicOf(std::string_view question) {
  const auto terms = searchTerms(question);
  // The outer loop runs over topics, so topic order decides. If the terms include both "return"
  // and "damaged", "Returns & refunds" wins over "Warranty & repairs" because it is listed first.
  for (const auto& topic : topics()) {
    for (const auto& term : terms) {
      if (std::any_of(topic.stems.begin(), topic.stems.end(),
                      [&](std::string_view stem) { return term.starts_with(stem); })) {
        return topic.name;
      }
    }
  }
  // No stem matched any term.
  return kGeneralTopic;
}

nlohmann::json topicCoverage(const std::vector<TopicSample>& samples) {
  struct Tally {
    int asked = 0;
    int cited = 0;
  };
  std::map<std::string, Tally> tallies;
  for (const auto& sample : samples) {
    auto& tally = tallies[sample.topic];
    ++tally.asked;
    if (sample.cited) ++tally.cited;
  }
  std::vector<std::pair<std::string, Tally>> ordered(tallies.begin(), tallies.end());
  // The sort is stable, so topics asked equally often stay in the map's alphabetical order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.second.asked > b.second.asked; });
  auto coverage = nlohmann::json::array();
  for (const auto& [topic, tally] : ordered) {
    // Each tally was made by a sample, so asked is at least 1 and the division is safe: 4 asked
    // and 3 cited gives 75.
    coverage.push_back({{"topic", topic}, {"coveragePercent", 100.0 * tally.cited / tally.asked}});
  }
  return coverage;
}

}  // namespace palvinor::sandbox
