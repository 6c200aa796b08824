/*
 * Registers the dashboard and ROI endpoints. Each handler requires a user and validates its input.
 * scopeOf then checks access to the bot and lays out the period in the account's zone. activityOf
 * loads the messages from previousStart to end, which covers both compared windows and every
 * bucket, and hands them to the activity_figures functions.
 */
#include "analytics/analytics_routes.hpp"

#include <date/tz.h>

#include <sstream>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr const char* kAnalyticsPeriods =
    "period must be one of the following values: today, this_week, this_month, this_year";
constexpr const char* kRoiPeriods =
    "period must be one of the following values: TODAY, THIS_WEEK, THIS_MONTH, THIS_YEAR, "
    "LAST_7_DAYS, LAST_30_DAYS";

// Expects the %FT%TZ shape, parsed at millisecond precision and then converted to TimePoint's
// duration.
TimePoint parseStoredTime(const std::string& iso) {
  std::istringstream in(iso);
  date::sys_time<std::chrono::milliseconds> t;
  in >> date::parse("%FT%TZ", t);
  return std::chrono::time_point_cast<TimePoint::duration>(t);
}

// The request's bot, checked before anything is read, and the calendar it is counted in.
struct Scope {
  Chatbot chatbot;
  PeriodLayout layout;
};

// The access check runs before anything is read, so a caller without view rights on the bot's
// analytics gets no figures. An account whose stored zone name is unknown is counted in UTC.
Scope scopeOf(const AnalyticsDependencies& deps, Context& c, const std::string& chatbotId,
              PeriodKind period) {
  auto chatbot = AccessGuard(deps.chatbots).chatbot(c, chatbotId, Area::kAnalytics, Action::kView);
  const auto* zone = findTimeZone(deps.settings.timeZone(chatbot.accountId));
  if (zone == nullptr) zone = date::locate_zone("UTC");
  auto layout = layoutPeriod(period, deps.chatbots.clock(), *zone);
  return {std::move(chatbot), std::move(layout)};
}

std::vector<ActivityMessage> activityOf(const AnalyticsDependencies& deps, const Scope& scope) {
  std::vector<ActivityMessage> messages;
  // One query from previousStart to end serves the current window, the previous one and every
  // bucket.
  for (auto& row : deps.conversations.activity(
           scope.chatbot.id, toIsoUtc(scope.layout.previousStart), toIsoUtc(scope.layout.end))) {
    messages.push_back({std::move(row.conversationId), std::move(row.startedBy),
                        parseStoredTime(row.conversationCreatedAt), parseStoredTime(row.createdAt),
                        row.fromUser});
  }
  return messages;
}

std::vector<TimePoint> handoffTimes(const AnalyticsDependencies& deps, const Scope& scope) {
  std::vector<TimePoint> times;
  // All of the bot's handoffs are read with an empty filter; roiMetrics and roiTrends pick out
  // those inside each window by time.
  for (const auto& request : deps.handoffs.list(scope.chatbot.id, HandoffFilter{})) {
    times.push_back(parseStoredTime(request.createdAt));
  }
  return times;
}

PeriodKind roiPeriodOf(Context& c) {
  // A missing period query reads as an empty string, which matches no name and gives the 400
  // listing the accepted values.
  const auto period = roiPeriod(c.query("period").value_or(""));
  if (!period) fail(400, std::vector<std::string>{kRoiPeriods});
  return *period;
}

std::string roiChatbotId(Context& c) {
  auto id = c.param("id");
  // A malformed id gets the same 404 as an unknown bot.
  if (!isId(id)) fail(404, "Chatbot not found");
  return id;
}

}  // namespace

void addAnalyticsRoutes(Router& router, const AnalyticsDependencies& deps) {
  // finish() runs before the period check, and the period is checked before the id, so a
  // well-formed body with an unknown period answers 400 before the id is looked at.
  router.post("/chatbot/analytics", [deps](Context& c) {
    c.requireUser();
    BodyFields fields(c.body());
    const auto chatbotId = fields.requiredString("chatbotId");
    const auto periodText = fields.requiredString("period");
    const auto period = periodText ? analyticsPeriod(*periodText) : std::nullopt;
    fields.finish();
    if (!period) fail(400, std::vector<std::string>{kAnalyticsPeriods});
    if (!isId(*chatbotId)) fail(404, "Chatbot not found");
    const auto scope = scopeOf(deps, c, *chatbotId, *period);
    // Message credits come from the bot itself, while the training character limit comes from the
    // plan of the bot's account.
    const auto plan = deps.chatbots.plans.find(scope.chatbot.accountId);
    const Allowances allowances{.messageCredits = scope.chatbot.chatLimit,
                                .trainingCharacters = scope.chatbot.trainingCharacters,
                                .trainingCharacterLimit = plan.trainingCharacterLimit};
    return ok(analyticsAnswer(scope.layout, activityOf(deps, scope), allowances),
              "Analytics retrieved");
  });

  router.get("/roi/bot/:id/metrics", [deps](Context& c) {
    c.requireUser();
    const auto period = roiPeriodOf(c);
    const auto scope = scopeOf(deps, c, roiChatbotId(c), period);
    return ok({{"metrics", roiMetrics(scope.layout, activityOf(deps, scope),
                                      handoffTimes(deps, scope), deps.rates)}},
              "ROI metrics retrieved");
  });

  router.get("/roi/bot/:id/trends", [deps](Context& c) {
    c.requireUser();
    const auto period = roiPeriodOf(c);
    const auto scope = scopeOf(deps, c, roiChatbotId(c), period);
    return ok({{"trends", roiTrends(scope.layout, activityOf(deps, scope),
                                    handoffTimes(deps, scope), deps.rates)}},
              "ROI trends retrieved");
  });
}

}  // namespace palvinor::sandbox
