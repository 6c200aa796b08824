/*
 * Serves one chatbot's leads: the list, its CSV download, e-mailing the chosen leads, e-mailing a
 * single lead, and bulk deletion, each behind an AccessGuard check on the lead's chatbot. The
 * list, the download and the e-mail share one GET route, chosen by the isDownload and
 * isSentToEmail query flags. All three read the same record filter and paging. Mail goes to the
 * outbox along with the e-mail of the requesting user's account owner, and the reply reports
 * whether that owner address was used.
 */
#include "leads/lead_routes.hpp"

#include <set>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "recipients/recipient_routes.hpp"
#include "shared/record_filter.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// The list asks for everything it shows in one page whose size grows by fifty
// at each "Load more", so its limit has no practical bound; this one only
// keeps the number sane.
constexpr std::int64_t kMaxLeadPage = 1'000'000;

// The sort columns handed to readRecordPaging: createdAt alone, mapped to its database column.
const SortColumns& leadSort() {
  static const SortColumns columns = {{"createdAt", "created_at"}};
  return columns;
}

std::string mailBody(const std::vector<Lead>& leads) {
  std::string body;
  for (const auto& lead : leads) {
    body += lead.name.value_or("(no name)") + " <" + lead.email.value_or("no e-mail") + ">";
    if (lead.message) body += ": " + *lead.message;
    body += "\n";
  }
  return body;
}

// The leads an export or e-mail works on: all that pass the filters, or only the chosen.
std::vector<Lead> chosenLeads(LeadDependencies deps, Context& c, const std::string& chatbotId) {
  const auto filter = readRecordFilter(c);
  auto leads = deps.leads.matching(chatbotId, filter);
  // With isSelectAll, every filtered lead is taken and exportIds is ignored.
  if (queryFlag(c, "isSelectAll")) return leads;
  const auto ids = queryValues(c, "exportIds");
  const std::set<std::string> chosen(ids.begin(), ids.end());
  // Ids in exportIds that are not among the filtered leads of this chatbot are dropped. Duplicates
  // count once, and the store's newest-first order is kept.
  std::erase_if(leads, [&](const Lead& lead) { return !chosen.contains(lead.id); });
  return leads;
}

}  // namespace

void addLeadRoutes(Router& router, const LeadDependencies& deps) {
  router.get("/leads", [deps](Context& c) {
    AccessGuard guard(deps.chatbots);
    const User& user = c.requireUser();
    const auto chatbotId = requireChatbotId(c.query("chatbotId"));
    const auto chatbot = guard.chatbot(c, chatbotId, Area::kManageLeads, Action::kView);
    const auto page = readRecordPaging(c, leadSort(), kMaxLeadPage);

    if (queryFlag(c, "isDownload")) {
      const auto fileType = c.query("fileType").value_or("csv");
      if (fileType != "csv") fail(400, std::vector<std::string>{"fileType must be csv"});
      // The download pages the chosen leads with the list's paging but always newest first, since
      // chosenLeads does not pass the page's sort direction to matching.
      Reply reply =
          file(leadsCsv(pageOf(chosenLeads(deps, c, chatbotId), page)), "text/csv; charset=utf-8");
      return reply;
    }
    if (queryFlag(c, "isSentToEmail")) {
      // Mailing needs the edit right on top of the view right checked above.
      guard.require(c, chatbot, Area::kManageLeads, Action::kEdit);
      const auto leads = pageOf(chosenLeads(deps, c, chatbotId), page);
      // An empty selection, or a page past its end, fails before anything is queued.
      if (leads.empty()) fail(400, "No leads to send");
      const auto delivery =
          deps.outbox.deliver(OutgoingMail{newId(), chatbotId, recipient_type::kLead,
                                           std::to_string(leads.size()) + " leads", mailBody(leads),
                                           toIsoUtc(deps.clock())},
                              accountOwnerEmail(deps.users, user));
      return ok({{"usedFallbackToOwner", delivery.usedFallbackToOwner},
                 {"sentCount", delivery.recipients.size()},
                 {"leadCount", leads.size()}},
                "Leads sent");
    }

    // The pagination total is the count of every matching lead, taken before the page is cut out.
    const auto all = deps.leads.matching(chatbotId, readRecordFilter(c), !page.descending);
    auto docs = json::array();
    for (const auto& lead : pageOf(all, page)) docs.push_back(toJson(lead));
    return ok({{"leads", docs}, {"pagination", pagination(page, std::ssize(all))}});
  });

  router.post("/leads/send-to-emails", [deps](Context& c) {
    const User& user = c.requireUser();
    const auto& body = c.body();
    const auto it = body.find("leadId");
    // A missing, non-string or malformed leadId fails with 400 before any lookup.
    if (it == body.end() || !it->is_string() || !isId(it->get<std::string>())) {
      fail(400, std::vector<std::string>{"leadId must be a mongodb id"});
    }
    // The guard gets the possibly empty lookup result together with its not-found message, and
    // checks the edit right on the lead's own chatbot.
    const auto lead = AccessGuard(deps.chatbots)
                          .row(c, deps.leads.find(it->get<std::string>()), "Lead not found",
                               Area::kManageLeads, Action::kEdit);
    const auto delivery = deps.outbox.deliver(
        OutgoingMail{newId(), lead.chatbotId, recipient_type::kLead,
                     "Lead: " + lead.name.value_or(lead.email.value_or("visitor")),
                     mailBody({lead}), toIsoUtc(deps.clock())},
        accountOwnerEmail(deps.users, user));
    return ok({{"usedFallbackToOwner", delivery.usedFallbackToOwner},
               {"sentCount", delivery.recipients.size()}},
              "Lead sent");
  });

  router.del("/leads", [deps](Context& c) {
    c.requireUser();
    const auto& body = c.body();
    std::vector<std::string> problems;
    // Problems from every field are collected and reported together in one 400 reply.
    const auto leadIds = bodyStringList(body, "leadIds", false, problems);
    const auto excludeIds = bodyStringList(body, "excludeIds", false, problems);
    const bool selectAll = bodyFlag(body, "isSelectAll", problems);
    std::optional<std::string> chatbotId;
    if (auto it = body.find("chatbotId"); it != body.end() && it->is_string()) {
      chatbotId = it->get<std::string>();
    }
    RecordFilter filter;
    if (auto it = body.find("search"); it != body.end() && !it->is_null()) {
      if (!it->is_string()) {
        problems.push_back("search must be a string");
      } else if (auto search = lowerAscii(it->get<std::string>()); !search.empty()) {
        filter.search = search;
      }
    }
    if (!problems.empty()) fail(400, std::move(problems));
    const auto chatbot = requireChatbotId(chatbotId);
    // Without isSelectAll at least one id is required; with it, an empty leadIds is accepted.
    if (!selectAll && leadIds.empty()) fail(400, "Choose at least one lead to delete");
    AccessGuard(deps.chatbots).chatbot(c, chatbot, Area::kManageLeads, Action::kDelete);

    // Only this chatbot's leads that pass the search can be chosen, so ids of other bots' leads
    // are never deleted. Example: isSelectAll with excludeIds ["x"] removes every matching lead
    // but x.
    const auto ids =
        leadsToDelete(deps.leads.matching(chatbot, filter), selectAll, leadIds, excludeIds);
    const int removed = deps.leads.remove(ids);
    return ok({{"deletedCount", removed}}, "Leads deleted");
  });
}

}  // namespace palvinor::sandbox
