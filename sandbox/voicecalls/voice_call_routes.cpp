/*
 * HTTP handlers for a bot's voice calls and appointments. The bot routes first require a signed-in
 * user and pass AccessGuard for the bot and the account. They then read view and paging from the
 * query and ask the stores; bad input goes out through fail as a 400 listing every problem. The
 * edit route finds the appointment through the guard, validates the body, applies the changes and
 * saves the result before replying.
 */
#include "voicecalls/voice_call_routes.hpp"

#include <charconv>

#include "access/access_guard.hpp"
#include "http/http_error.hpp"
#include "voicecalls/appointment_changes.hpp"
#include "voicecalls/appointment_csv.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr std::int64_t kDefaultVoiceTake = 25;
// The calls export asks for pages of 100; nobody needs more at once.
constexpr std::int64_t kMaxVoiceTake = 100;

// A whole number from the query, or `fallback` when absent; nothing when it is not one.
std::optional<std::int64_t> queryCount(Context& c, const std::string& key, std::int64_t fallback) {
  const auto text = c.query(key);
  if (!text) return fallback;
  std::int64_t value = 0;
  const auto* end = text->data() + text->size();
  const auto [at, error] = std::from_chars(text->data(), end, value);
  // "", "12abc" and "+5" all fail here, because from_chars accepts no sign but minus and the whole
  // text must be consumed; "-3" parses and is rejected by the caller.
  if (text->empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

struct TakeSkip {
  std::int64_t take;
  std::int64_t skip;
};

TakeSkip readTakeSkip(Context& c) {
  std::vector<std::string> problems;
  const auto take = queryCount(c, "take", kDefaultVoiceTake);
  const auto skip = queryCount(c, "skip", 0);
  // Both checks run before failing, so one reply lists both messages.
  if (!take || *take < 1) problems.emplace_back("take must be a positive integer");
  if (!skip || *skip < 0) problems.emplace_back("skip must not be less than 0");
  if (!problems.empty()) fail(400, std::move(problems));
  // A value that is too large is not an error: take=500 is cut to 100.
  return {std::min(*take, kMaxVoiceTake), *skip};
}

AppointmentView readView(Context& c) {
  // An absent view means upcoming; an unknown one is a 400.
  const auto view = parseAppointmentView(c.query("view").value_or("upcoming"));
  if (!view) {
    fail(400, std::vector<std::string>{
                  "view must be one of the following values: today, upcoming, all"});
  }
  return *view;
}

// The bot of the route's id, when the caller sees it and is not a team member.
Chatbot voiceLineChatbot(VoiceCallDependencies& deps, Context& c) {
  c.requireUser();
  AccessGuard guard(deps.chatbots);
  const auto chatbot = guard.chatbot(c, c.param("chatbotId"));
  guard.account(c);
  return chatbot;
}

AppointmentWindow windowFor(VoiceCallDependencies& deps, const Chatbot& chatbot,
                            AppointmentView view) {
  // The window depends on the account's zone, so two accounts can see different days as today at
  // the same moment.
  return windowOf(view, deps.clock(), deps.settings.timeZone(chatbot.accountId));
}

Reply listCalls(VoiceCallDependencies& deps, Context& c) {
  const auto chatbot = voiceLineChatbot(deps, c);
  const auto [take, skip] = readTakeSkip(c);
  const auto page = deps.calls.page(chatbot.id, take, skip);
  auto calls = json::array();
  for (const auto& call : page.calls) calls.push_back(toJson(call));
  return ok({{"calls", calls}, {"total", page.total}});
}

Reply listAppointments(VoiceCallDependencies& deps, Context& c) {
  const auto chatbot = voiceLineChatbot(deps, c);
  const auto view = readView(c);
  const auto [take, skip] = readTakeSkip(c);
  const auto page = deps.appointments.page(chatbot.id, windowFor(deps, chatbot, view), take, skip);
  auto appointments = json::array();
  for (const auto& appointment : page.appointments) appointments.push_back(toJson(appointment));
  return ok({{"appointments", appointments},
             {"total", page.total},
             {"enabled", deps.appointmentsEnabled(chatbot.id)}});
}

Reply exportAppointments(VoiceCallDependencies& deps, Context& c) {
  const auto chatbot = voiceLineChatbot(deps, c);
  const auto view = readView(c);
  // take -1 and skip 0 make the export ignore paging and write every appointment in the view.
  const auto page = deps.appointments.page(chatbot.id, windowFor(deps, chatbot, view), -1, 0);
  return file(appointmentsCsv(page.appointments), "text/csv; charset=utf-8");
}

Reply updateAppointment(VoiceCallDependencies& deps, Context& c) {
  c.requireUser();
  AccessGuard guard(deps.chatbots);
  auto appointment =
      guard.row(c, deps.appointments.find(c.param("appointmentId")), "Appointment not found");
  guard.account(c);
  // The body is validated only after the lookup and access checks.
  const auto changes = readAppointmentChanges(c.body());
  const auto changed = withChanges(std::move(appointment), changes);
  // The reply carries the appointment as withChanges built it, not as re-read from the table.
  deps.appointments.save(changed);
  return ok(toJson(changed), "Appointment updated");
}

}  // namespace

void addVoiceCallRoutes(Router& router, const VoiceCallDependencies& deps) {
  const RouteBinder bind(deps);
  router.get("/voice-line/calls/:chatbotId", bind(listCalls));
  router.get("/voice-line/appointments/:chatbotId", bind(listAppointments));
  router.get("/voice-line/appointments/:chatbotId/export.csv", bind(exportAppointments));
  router.patch("/voice-line/appointments/:appointmentId", bind(updateAppointment));
}

}  // namespace palvinor::sandbox
