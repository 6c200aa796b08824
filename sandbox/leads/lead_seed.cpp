/*
 * Writes twelve fixed demo leads for the Acme Support chatbot, each dated a fixed age before
 * `now`. Each id is built from the leads seed area and the entry's position. Because
 * insertIfAbsent skips ids already stored, a repeated run leaves existing rows as they are.
 */
#include "leads/lead_seed.hpp"

#include <chrono>

#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "leads/demo_chatbots.hpp"
#include "seed/areas.hpp"

namespace palvinor::sandbox {
namespace {

// An empty string in an entry leaves that field unset. `age` is subtracted from `now` to give
// createdAt.
struct DemoLead {
  const char* name;
  const char* email;
  const char* countryCode;
  const char* number;
  const char* message;
  std::chrono::minutes age;
};

}  // namespace

void seedLeads(LeadStore& leads, TimePoint now) {
  using namespace std::chrono;
  using namespace std::chrono_literals;
  const DemoLead demo[] = {
      {"Maya Chen", "maya.chen@example.com", "+1", "4155550101",
       "Do you offer an annual plan for 20 seats?", 35min},
      {"Luis Ortega", "luis.ortega@example.com", "+34", "612345678",
       "Necesito ayuda con la factura de marzo.", hours(5)},
      {"Priya Shah", "priya@example.net", "", "", "", hours(26)},
      {"", "anon-visitor@example.org", "", "",
       "Please call me back about \"Enterprise\" pricing, thanks", days(2) + hours(3)},
      {"Jonas Berg", "", "+46", "701234567", "Interested in the API, line one\nand line two",
       days(3)},
      {"Amélie Durand", "amelie.durand@example.fr", "+33", "612345678",
       "Bonjour, je voudrais une démo.", days(5)},
      {"Kwame Mensah", "kwame@example.com", "+233", "241234567",
       "Can the bot speak Twi, Ga, or Ewe?", days(8)},
      {"Sara Rossi", "sara.rossi@example.it", "", "", "Integration with our CRM?", days(12)},
      {"Tom Becker", "tom.becker@example.de", "+49", "15123456789", "", days(18)},
      {"Hana Sato", "hana.sato@example.jp", "+81", "9012345678",
       "Need pricing for 3 bots, 10k messages", days(27)},
      {"Old Lead", "old.lead@example.com", "", "", "Asked about the summer offer.", days(41)},
      {"Earlier Visitor", "earlier@example.com", "+1", "2125550199", "Wants a callback.", days(58)},
  };
  // Numbering starts at 1 and follows the array's order, so each id depends on its entry's
  // position in the array.
  std::uint32_t number = 1;
  for (const auto& entry : demo) {
    Lead lead;
    lead.id = stableId(seed_area::kLeads, number++);
    lead.chatbotId = demo_chatbot::kAcmeSupport;
    if (*entry.name) lead.name = entry.name;
    if (*entry.email) lead.email = entry.email;
    // The country code is stored only together with a number, even when the code is empty; without
    // a number neither is set.
    if (*entry.number) {
      lead.phoneCountryCode = entry.countryCode;
      lead.phoneNumber = entry.number;
    }
    if (*entry.message) lead.message = entry.message;
    // Example: days(2) + hours(3) puts the lead 51 hours before `now`.
    lead.createdAt = toIsoUtc(now - entry.age);
    leads.insertIfAbsent(lead);
  }
}

}  // namespace palvinor::sandbox
