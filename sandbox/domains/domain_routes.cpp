/*
 * Serves the branded-domain routes over a DomainStore and the bot services. It lists the domains
 * of bots a user may view, registers a new name for a bot the user may edit, and verifies that
 * name. Verification counts attempts on the stored row, succeeds from the second attempt on, and
 * then writes the domain into the bot's settings. Register and verify take the database lock
 * before the access check and keep the lock object for the rest of the handler.
 */
#include "domains/domain_routes.hpp"

#include <algorithm>
#include <utility>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "domains/domain_names.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// The record is "found" on this attempt: the first check after registering comes too
// early for the DNS change, as it does with the real service.
constexpr std::int64_t kAttemptThatFindsTheRecord = 2;

const SortColumns& domainSortColumns() {
  static const SortColumns columns{{"createdAt", "created_at"}};
  return columns;
}

Reply listDomains(DomainDependencies& d, Context& c) {
  const auto& user = c.requireUser();
  const auto page = c.paging(domainSortColumns());
  AccessGuard guard(d.chatbots);
  std::vector<std::string> chatbotIds;
  if (const auto chatbotId = c.query("chatbotId")) {
    chatbotIds.push_back(guard.chatbot(c, *chatbotId, Area::kTuneBot, Action::kView).id);
  } else {
    for (const auto& chatbot : visibleChatbots(d.chatbots, user)) {
      if (guard.may(user, chatbot, Area::kTuneBot, Action::kView)) chatbotIds.push_back(chatbot.id);
    }
  }
  auto domains = d.domains.ofChatbots(chatbotIds);
  // Descending order reverses the whole combined list before slicing. Example: 45 domains with
  // limit 20 give totalPages (45 + 19) / 20 = 3, so hasNextPage is false only on page 3.
  if (page.descending) std::reverse(domains.begin(), domains.end());
  json docs = json::array();
  const auto total = static_cast<std::int64_t>(domains.size());
  for (auto i = page.offset(); i < total && i < page.offset() + page.limit; ++i) {
    docs.push_back(toJson(domains[static_cast<std::size_t>(i)]));
  }
  const auto totalPages = (total + page.limit - 1) / page.limit;
  return ok({{"domains", std::move(docs)},
             {"pagination",
              {{"totalDocs", total},
               {"total", total},
               {"limit", page.limit},
               {"page", page.page},
               {"totalPages", totalPages},
               {"hasNextPage", page.page < totalPages},
               {"hasPrevPage", page.page > 1}}}});
}

Reply registerDomain(DomainDependencies& d, Context& c) {
  c.requireUser();
  BodyFields fields(c.body());
  const auto domainName = fields.requiredString("domainName");
  const auto chatbotId = fields.requiredString("chatbotId");
  const auto domainType = fields.requiredString("domainType");
  fields.finish();
  auto lock = d.chatbots.chatbots.db().lock();
  const auto chatbot =
      AccessGuard(d.chatbots).chatbot(c, *chatbotId, Area::kTuneBot, Action::kEdit);
  std::vector<std::string> problems;
  // Both problems are gathered before failing, so one 400 lists each of them. The duplicate check
  // comes after that and uses the normalised name, so "Shop.Example.com" and "shop.example.com"
  // collide.
  const auto name = normalizedDomainName(*domainName);
  if (!name) problems.push_back("domainName must be a valid domain name");
  if (*domainType != "NEW") problems.push_back("domainType must be NEW");
  if (!problems.empty()) fail(400, problems);
  if (d.domains.findByName(*name)) fail(409, "This domain is already registered");
  BrandedDomain domain{.id = newId(),
                       .chatbotId = chatbot.id,
                       .fullDomain = *name,
                       .cnameTarget = kEdgeHost,
                       .createdAt = toIsoUtc(d.chatbots.clock())};
  d.domains.insert(domain);
  auto answer = toJson(domain);
  return created({{"domain", answer}, {"cnameRecord", answer["cnameRecord"]}},
                 "Domain registered. Add the CNAME record, then verify.");
}

Reply verifyDomain(DomainDependencies& d, Context& c) {
  c.requireUser();
  auto lock = d.chatbots.chatbots.db().lock();
  auto domain = d.domains.find(c.param("id"));
  auto chatbot =
      AccessGuard(d.chatbots)
          .rowChatbot(c, domain ? std::optional<std::string>(domain->chatbotId) : std::nullopt,
                      "Domain not found", Area::kTuneBot, Action::kEdit);
  // Attempts are counted only while the domain is unverified: the first PATCH stores 1 and answers
  // 400, and the second stores 2 and verifies. The count is saved before the 400, so it survives
  // the failed answer. Later calls skip counting and only reconnect the bot.
  if (!domain->verified) {
    ++domain->verifyAttempts;
    domain->verified = domain->verifyAttempts >= kAttemptThatFindsTheRecord;
    d.domains.save(*domain);
  }
  if (!domain->verified) {
    fail(400, "No CNAME record for " + domain->fullDomain + " points at " + domain->cnameTarget +
                  " yet. DNS changes can take a few minutes.");
  }
  const json connected = {{"id", domain->id}, {"fullDomain", domain->fullDomain}};
  // Every successful call rewrites both settings and updatedAt and saves the whole bot, including
  // repeat calls on a domain that is already verified.
  chatbot.settings["customDomain"] = connected;
  chatbot.settings["activeCustomDomain"] = connected;
  chatbot.updatedAt = toIsoUtc(d.chatbots.clock());
  d.chatbots.chatbots.save(chatbot);
  return ok({{"domain", toJson(*domain)}}, "Domain verified and connected");
}

}  // namespace

void addDomainRoutes(Router& router, DomainDependencies deps) {
  const RouteBinder bind(std::move(deps));
  router.get("/domains", bind(listDomains));
  router.post("/domains/register", bind(registerDomain));
  router.patch("/domains/:id/verify", bind(verifyDomain));
}

}  // namespace palvinor::sandbox
