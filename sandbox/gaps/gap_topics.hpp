#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor::sandbox {

// What visitors ask about, told by keywords: plain on purpose, so a topic's coverage
// can be traced back to the questions in it.
std::string topicOf(std::string_view question);

struct TopicSample {
  std::string topic;
  bool cited = false;
};

// [{topic, coveragePercent}]: per topic, the share of its answers that cited knowledge;
// the most asked topics first.
nlohmann::json topicCoverage(const std::vector<TopicSample>& samples);

}  // namespace palvinor::sandbox
