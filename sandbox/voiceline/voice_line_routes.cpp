/*
 * Serves the HTTP routes of a chatbot's voice line; each handler takes the shared dependencies and
 * the request context. Handlers that take a body read it through BodyFields, then check access
 * through AccessGuard, then read or change VoiceLineStore and reply with JSON. Buying a line takes
 * three steps: startCheckout opens a checkout session, the paid callback registered in
 * addVoiceLineRoutes provisions the line, and verifyCheckout only reads the session's status.
 * Numbers come from the catalog's fixed pool, and the store, not the search, keeps each number
 * unique.
 */
#include "voiceline/voice_line_routes.hpp"

#include <date/tz.h>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"
#include "payments/checkout_pages.hpp"
#include "voiceline/voice_line_catalog.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

constexpr std::size_t kSearchResults = 10;
constexpr const char* kLineNotFound = "Voice line not found";

// Always returns a JSON object, so an unset source or a non-object result becomes {}. The
// value(...) calls in overview then fall back to their defaults instead of meeting nlohmann's type
// error.
json periodCallsOf(VoiceLineDependencies& d, const VoiceLineSubscription& line) {
  json calls = d.periodCalls ? d.periodCalls(line.chatbotId, line.currentPeriodStart) : json();
  if (!calls.is_object()) calls = json::object();
  return calls;
}

Reply overview(VoiceLineDependencies& d, Context& c) {
  AccessGuard guard(d.chatbots);
  const auto chatbot = guard.chatbot(c, c.param("chatbotId"));
  guard.account(c);
  const auto line = d.lines.findByChatbot(chatbot.id);
  // findByChatbot hides a cancelled line whose period has ended, so such a bot gets 404 here as if
  // it never had a line.
  if (!line) fail(404, kLineNotFound);
  const auto calls = periodCallsOf(d, *line);
  json numbers = json::array();
  for (const auto& number : d.lines.numbersOf(line->id)) numbers.push_back(toJson(number));
  // Usage counts run from the line's current period start; a source that omits a key reports 0
  // calls, 0 minutes or no recent calls.
  return ok({{"subscription", toJson(*line)},
             {"periodTotals", {{"totalCalls", calls.value("totalCalls", 0)}}},
             {"balance",
              {{"usedMinutes", calls.value("usedMinutes", 0)},
               {"includedMinutes", line->includedMinutes}}},
             {"numbers", numbers},
             {"recentCalls", calls.value("recentCalls", json::array())}});
}

Reply startCheckout(VoiceLineDependencies& d, Context& c) {
  BodyFields fields(c.body());
  const auto tierId = fields.requiredString("tier");
  const auto chatbotId = fields.requiredString("chatbotId");
  const auto successUrl = fields.requiredString("successUrl");
  const auto cancelUrl = fields.requiredString("cancelUrl");
  fields.finish();
  AccessGuard guard(d.chatbots);
  const auto chatbot = guard.chatbot(c, *chatbotId);
  const auto& user = guard.account(c, AccountDuty::kBilling);
  const auto* tier = findVoiceTier(*tierId);
  if (!tier) fail(400, "tier must be one of starter, growth, business");
  // Only a line not set to cancel blocks a new checkout. A line that cancels at period end may be
  // bought again, and provisioning then keeps its row and clears the flag.
  if (const auto line = d.lines.findByChatbot(chatbot.id); line && !line->cancelAtPeriodEnd) {
    fail(409, "This chatbot already has a voice line");
  }
  // The tier id and chatbot id travel in the session's details; the paid callback in
  // addVoiceLineRoutes reads them back to provision the line.
  const auto session =
      d.checkouts.create({.accountId = user.accountId,
                          .kind = kVoiceLineCheckout,
                          .title = "Voice line " + std::string(tier->name) + " for " + chatbot.name,
                          .amountText = std::string(tier->priceText),
                          .details = {{"chatbotId", chatbot.id}, {"tier", tier->id}},
                          .successUrl = *successUrl,
                          .cancelUrl = *cancelUrl});
  return created({{"sessionId", session.id},
                  {"checkoutUrl", d.chatbots.origin.url(checkoutPagePath(session))}},
                 "Checkout session created");
}

Reply verifyCheckout(VoiceLineDependencies& d, Context& c) {
  BodyFields fields(c.body());
  const auto sessionId = fields.requiredString("sessionId");
  fields.finish();
  AccessGuard guard(d.chatbots);
  guard.account(c);
  auto found = d.checkouts.find(*sessionId);
  // A session of any other kind is dropped here, so it gets the same not-found reply as an unknown
  // id.
  if (found && found->kind != kVoiceLineCheckout) found.reset();
  const auto session = guard.accountRow(c, std::move(found), "Checkout session not found");
  // Whether a bot has a line is for those who may see the bot (a key bound to another bot
  // of the account may not).
  guard.chatbot(c, session.details.value("chatbotId", ""));
  // Paying provisioned the line already (at most once); this only reports it.
  return ok({{"provisioned", session.status == "paid"}});
}

// date::locate_zone throws std::runtime_error for an unknown name, which becomes false here rather
// than an error reply.
bool isTimeZone(const std::string& name) {
  try {
    return date::locate_zone(name) != nullptr;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Strips spaces, tabs, CR and LF from both ends: "  America/Chicago\n" gives "America/Chicago",
// and an all-blank text gives "".
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

Reply changeSettings(VoiceLineDependencies& d, Context& c) {
  const auto& body = c.body();
  AccessGuard guard(d.chatbots);
  const auto line = guard.row(c, d.lines.find(c.param("id")), kLineNotFound);
  guard.account(c);
  // A body with no members, or with two or more, is refused, so each PATCH changes exactly one
  // setting.
  if (!body.is_object() || body.size() != 1) {
    fail(400,
         "Send exactly one of recordingEnabled, allowOverage, voiceName, "
         "appointmentAddressMode, appointmentTimezone");
  }
  // The one member, copied out of the object's own iterator: a binding to
  // `*body.items().begin()` would name a temporary that is gone by the next line.
  const std::string field = body.begin().key();
  const auto& value = body.begin().value();
  if (field == "recordingEnabled" || field == "allowOverage") {
    if (!value.is_boolean()) fail(400, field + " must be a boolean value");
    if (field == "recordingEnabled") d.lines.setRecording(line.id, value.get<bool>());
    if (field == "allowOverage") d.lines.setOverage(line.id, value.get<bool>());
  } else if (field == "voiceName") {
    if (!value.is_string() || !findLineVoice(value.get<std::string>())) {
      fail(400, "voiceName must be one of the line's voices");
    }
    d.lines.setVoice(line.id, value.get<std::string>());
  } else if (field == "appointmentAddressMode") {
    if (!value.is_string() || !isAddressMode(value.get<std::string>())) {
      fail(400, "appointmentAddressMode must be one of none, optional, required");
    }
    d.lines.setAddressMode(line.id, value.get<std::string>());
  } else if (field == "appointmentTimezone") {
    // JSON null clears the zone. A string is trimmed before the check; any other type becomes ""
    // and is refused like a blank name.
    if (value.is_null()) {
      d.lines.setTimezone(line.id, std::nullopt);
    } else {
      const auto zone = value.is_string() ? trimmed(value.get<std::string>()) : std::string();
      if (zone.empty() || !isTimeZone(zone)) {
        fail(400, "appointmentTimezone must be an IANA time zone such as America/New_York");
      }
      d.lines.setTimezone(line.id, zone);
    }
  } else {
    fail(400, "property " + field + " should not exist");
  }
  // Replies with the row read again after the write, so the reply shows the saved setting rather
  // than the copy loaded before it.
  return ok({{"subscription", toJson(*d.lines.find(line.id))}}, "Settings saved");
}

Reply voicePreview(VoiceLineDependencies& d, Context& c) {
  AccessGuard(d.chatbots).account(c);
  // A missing voice query becomes "", which names no voice and so gets the 400.
  const auto* voice = findLineVoice(c.query("voice").value_or(""));
  if (!voice) fail(400, "voice must be one of the line's voices");
  auto wave = d.previews.sample(*voice);
  // A missing sample is a 503, kept apart from the 400 for an unknown voice.
  if (!wave) fail(503, "Voice samples are not available right now");
  return file(std::move(*wave), "audio/wav");
}

Reply searchNumbers(VoiceLineDependencies& d, Context& c) {
  BodyFields fields(c.body());
  const auto country = fields.requiredString("countryCode");
  const auto areaCode = fields.optionalString("areaCode");
  fields.finish();
  AccessGuard(d.chatbots).account(c);
  if (*country != "US") fail(400, "Only US numbers are available");
  const auto code = areaCode.value_or("");
  // Accepts "" or one to three digits: "415" passes, while "4155" and "41a" get 400. The code is a
  // prefix, so "4" matches every area code starting with 4.
  if (code.size() > 3 || code.find_first_not_of("0123456789") != std::string::npos) {
    fail(400, "areaCode must be up to three digits");
  }
  json list = json::array();
  for (const auto& number : searchPool(code, d.lines.takenNumbers(), kSearchResults)) {
    list.push_back(
        {{"e164", number.e164}, {"locality", number.locality}, {"region", number.region}});
  }
  return ok(list);
}

Reply buyNumber(VoiceLineDependencies& d, Context& c) {
  BodyFields fields(c.body());
  const auto subscriptionId = fields.requiredString("voiceLineSubId");
  const auto e164 = fields.requiredString("e164");
  const auto chatbotId = fields.requiredString("chatbotId");
  fields.finish();
  AccessGuard guard(d.chatbots);
  const auto chatbot = guard.chatbot(c, *chatbotId);
  auto found = d.lines.find(*subscriptionId);
  // A line of another bot is not this bot's, whoever may see it.
  if (found && found->chatbotId != chatbot.id) found.reset();
  const auto line = guard.row(c, std::move(found), kLineNotFound);
  guard.account(c, AccountDuty::kBilling);
  // Only numbers of the fixed pool can be bought; any other e164 gets 404, even a well-formed one.
  const auto* number = findPoolNumber(*e164);
  if (!number) fail(404, "Number not found");
  const VoiceLineNumber attached{.id = newId(),
                                 .chatbotId = chatbot.id,
                                 .subscriptionId = line.id,
                                 .e164 = std::string(number->e164),
                                 .locality = std::string(number->locality),
                                 .region = std::string(number->region),
                                 .createdAt = toIsoUtc(d.clock())};
  // The search reserves nothing, so the store's unique e164 settles a number bought twice: the
  // second attach inserts nothing and gets 409.
  if (!d.lines.attachNumber(attached)) fail(409, "That number is no longer available");
  return created({{"number", toJson(attached)}}, "Number purchased");
}

Reply releaseNumber(VoiceLineDependencies& d, Context& c) {
  AccessGuard guard(d.chatbots);
  const auto number = guard.row(c, d.lines.findNumber(c.param("id")), "Number not found");
  guard.account(c, AccountDuty::kBilling);
  d.lines.releaseNumber(number.id);
  return ok({{"id", number.id}}, "Number released");
}

Reply cancelLine(VoiceLineDependencies& d, Context& c) {
  AccessGuard guard(d.chatbots);
  const auto line = guard.row(c, d.lines.find(c.param("id")), kLineNotFound);
  guard.account(c, AccountDuty::kBilling);
  // Only sets the flag. The line stays visible and usable until currentPeriodEnd, after which
  // findByChatbot stops returning it.
  d.lines.scheduleCancellation(line.id);
  return ok({{"currentPeriodEnd", line.currentPeriodEnd}}, "Voice line cancels at period end");
}

}  // namespace

void addVoiceLineRoutes(Router& router, VoiceLineDependencies deps) {
  // The lambda captures the store itself, since deps.lines is a reference member, so it still
  // works after deps is moved below. The store must outlive the checkouts that call it.
  deps.checkouts.onPaid(kVoiceLineCheckout, [&lines = deps.lines](const CheckoutSession& session) {
    const auto* tier = findVoiceTier(session.details.value("tier", ""));
    const auto chatbotId = session.details.value("chatbotId", "");
    // A session without a known tier or a chatbot id counts as paid but provisions nothing.
    if (tier && !chatbotId.empty()) {
      lines.provision(chatbotId, session.accountId, std::string(tier->id), tier->includedMinutes);
    }
  });
  const RouteBinder bind(std::move(deps));
  router.get("/voice-line/overview/:chatbotId", bind(overview));
  router.post("/voice-line/checkout", bind(startCheckout));
  router.post("/voice-line/verify-checkout", bind(verifyCheckout));
  router.patch("/voice-line/settings/:id", bind(changeSettings));
  router.get("/voice-line/voice-preview", bind(voicePreview));
  router.post("/voice-line/numbers/search", bind(searchNumbers));
  router.post("/voice-line/numbers/buy", bind(buyNumber));
  router.del("/voice-line/numbers/:id", bind(releaseNumber));
  router.del("/voice-line/subscription/:id", bind(cancelLine));
}

}  // namespace palvinor::sandbox
