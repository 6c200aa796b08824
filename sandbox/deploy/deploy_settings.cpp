/*
 * Converts a bot's stored settings JSON into DeploySettings and validates owner edits to the
 * domain section. Reading is forgiving: a missing or wrongly typed field keeps its default.
 * Writing is strict: applyDomainSettings collects every rule a body breaks and throws a single 400
 * before touching settings, so a rejected body changes nothing.
 */
#include "deploy/deploy_settings.hpp"

#include <limits>
#include <optional>

#include "http/http_error.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Upper bounds for owner input. The window cap is 7 * 24 * 60 = 10080 minutes, one week.
constexpr int kMaxRateMessages = 10000;
constexpr int kMaxWindowMinutes = 7 * 24 * 60;
constexpr std::size_t kMaxDomains = 50;
constexpr std::size_t kMaxDomainLength = 253;

// Accepts a stored integer only when it is in 1..INT_MAX. Values such as 0, -5, 2.5 or "30" all
// give the fallback.
int positiveOr(const json& object, const char* key, int fallback) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return fallback;
  const auto value = found->get<long long>();
  return value > 0 && value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : fallback;
}

// Items that are not strings are skipped, so ["a.com", 3] yields just "a.com". A missing key or a
// non-array yields an empty list.
std::vector<std::string> stringsOf(const json& settings, const char* key) {
  std::vector<std::string> out;
  const auto found = settings.find(key);
  if (found == settings.end() || !found->is_array()) return out;
  for (const auto& item : *found) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

// An absent key returns nothing and records no problem. A key that is present but not an integer
// in 1..max returns nothing and adds a message. For example, 0 for rateLimitMessages adds
// "rateLimitMessages must be an integer from 1 to 10000".
std::optional<int> boundedInteger(const json& object, const char* key, int max,
                                  std::vector<std::string>& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  if (!found->is_number_integer() || found->get<long long>() < 1 || found->get<long long>() > max) {
    problems.push_back(std::string(key) + " must be an integer from 1 to " + std::to_string(max));
    return std::nullopt;
  }
  return found->get<int>();
}

}  // namespace

DeploySettings readDeploySettings(const json& settings) {
  DeploySettings out;
  if (!settings.is_object()) return out;
  // Only a JSON true counts; the string "true" or the number 1 leaves the switch off.
  out.whitelistEnabled = settings.value("whitelistEnabled", json(false)) == json(true);
  out.domainActive = settings.value("domainActive", json(false)) == json(true);
  out.domains = stringsOf(settings, "domains");
  out.authorizedEmails = stringsOf(settings, "authorizedEmails");
  const auto rate = settings.find("rateLimit");
  if (rate != settings.end() && rate->is_object()) {
    out.rateLimitEnabled = rate->value("enabled", json(false)) == json(true);
    out.rateLimitMessages = positiveOr(*rate, "messages", out.rateLimitMessages);
    out.rateLimitWindowMinutes = positiveOr(*rate, "windowMinutes", out.rateLimitWindowMinutes);
  }
  return out;
}

void applyDomainSettings(json& settings, const json& body) {
  std::vector<std::string> problems;
  std::optional<json> rateLimit;
  // The body names its numbers rateLimitMessages and rateLimitWindowMinutes, but they are stored
  // as messages and windowMinutes, the keys readDeploySettings reads.
  if (body.contains("rateLimit")) {
    const auto& rate = body.at("rateLimit");
    if (!rate.is_object() || !rate.contains("enabled") || !rate.at("enabled").is_boolean()) {
      problems.emplace_back("rateLimit.enabled must be a boolean value");
    } else {
      // What the body leaves out keeps its stored value, so switching the limit off and on
      // again restores the bot's own numbers.
      json stored = settings.value("rateLimit", json::object());
      // A stored rateLimit that is not an object is replaced, not merged.
      if (!stored.is_object()) stored = json::object();
      stored["enabled"] = rate.at("enabled").get<bool>();
      if (auto messages = boundedInteger(rate, "rateLimitMessages", kMaxRateMessages, problems)) {
        stored["messages"] = *messages;
      }
      if (auto window =
              boundedInteger(rate, "rateLimitWindowMinutes", kMaxWindowMinutes, problems)) {
        stored["windowMinutes"] = *window;
      }
      rateLimit = stored;
    }
  }
  if (body.contains("domainActive") && !body.at("domainActive").is_boolean()) {
    problems.emplace_back("domainActive must be a boolean value");
  }
  std::optional<json> domains;
  if (body.contains("domains")) {
    const auto& list = body.at("domains");
    bool valid = list.is_array() && list.size() <= kMaxDomains;
    // When the list is not an array or has more than kMaxDomains items, the loop runs over an
    // empty array, so items are inspected only in an array of allowed size.
    for (const auto& item : valid ? list : json::array()) {
      if (!item.is_string() || item.get<std::string>().empty() ||
          item.get<std::string>().size() > kMaxDomainLength) {
        valid = false;
      }
    }
    if (valid) {
      domains = list;
    } else {
      problems.emplace_back("domains must be a list of at most 50 non-empty texts");
    }
  }
  // Throws with every collected problem at once. The writes below run only for a fully valid body.
  if (!problems.empty()) fail(400, problems);
  if (rateLimit) settings["rateLimit"] = *rateLimit;
  if (body.contains("domainActive")) settings["domainActive"] = body.at("domainActive");
  if (domains) settings["domains"] = *domains;
}

}  // namespace palvinor::sandbox
