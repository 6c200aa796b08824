/*
 * Seeds the demo account's voice lines with fixed ids from stableId. They are written through
 * insertIfAbsent and attachNumber, which both ignore rows that already exist, so seeding the same
 * database again adds nothing. Acme's line gets two numbers from the pool; Harbor's line is marked
 * to cancel at period end.
 */
#include "voiceline/voice_line_seed.hpp"

#include <chrono>

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "seed/areas.hpp"
#include "seed/demo_chatbots.hpp"
#include "voiceline/voice_line_catalog.hpp"

namespace palvinor::sandbox {
namespace {

using std::chrono::days;

// Keeps this area's stable ids apart from the other seeded records.

std::string seededId(std::uint32_t n) { return stableId(seed_area::kVoiceLines, n); }

}  // namespace

void seedVoiceLines(VoiceLineStore& lines, const std::string& demoAccountId, TimePoint now) {
  // The 30-day period began 12 days ago and ends in 18, so both lines are mid-period and Harbor's
  // cancelled line still shows until then.
  const auto periodStart = toIsoUtc(now - days(12));
  const auto periodEnd = toIsoUtc(now + days(18));
  const VoiceLineSubscription acme{.id = seededId(1),
                                   .chatbotId = kAcmeSupportChatbotId,
                                   .accountId = demoAccountId,
                                   .tier = "growth",
                                   .includedMinutes = findVoiceTier("growth")->includedMinutes,
                                   .recordingEnabled = true,
                                   .allowOverage = false,
                                   .voiceName = "marin",
                                   .appointmentAddressMode = "optional",
                                   .appointmentTimezone = "America/New_York",
                                   .currentPeriodStart = periodStart,
                                   .currentPeriodEnd = periodEnd,
                                   .createdAt = toIsoUtc(now - days(72))};
  lines.insertIfAbsent(acme);
  // n starts at 10 and is incremented before use. The numbers therefore get ids 11 and 12 and
  // attach dates 61 and 60 days ago, after the line's creation 72 days ago.
  std::uint32_t n = 10;
  for (const char* e164 : {"+14155550101", "+12125550121"}) {
    // Both strings are pool entries, so locality and region come from the catalog.
    const auto* number = findPoolNumber(e164);
    lines.attachNumber({.id = seededId(++n),
                        .chatbotId = acme.chatbotId,
                        .subscriptionId = acme.id,
                        .e164 = std::string(number->e164),
                        .locality = std::string(number->locality),
                        .region = std::string(number->region),
                        .createdAt = toIsoUtc(now - days(72 - static_cast<int>(n)))});
  }
  lines.insertIfAbsent({.id = seededId(2),
                        .chatbotId = kHarborHrChatbotId,
                        .accountId = demoAccountId,
                        .tier = "starter",
                        .cancelAtPeriodEnd = true,
                        .includedMinutes = findVoiceTier("starter")->includedMinutes,
                        .currentPeriodStart = periodStart,
                        .currentPeriodEnd = periodEnd,
                        .createdAt = toIsoUtc(now - days(40))});
}

}  // namespace palvinor::sandbox
