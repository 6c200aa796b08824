/*
 * Registers the handoff endpoints: a filtered, paged list, status changes, analytics counts, and
 * reading and writing a bot's handoff switch. Each handler requires a signed-in user and a
 * kHandoff permission on the bot through AccessGuard, view for reads and edit for changes. The
 * status change checks the whole body before looking up the request, then checks the transition
 * against the stored status. It writes through HandoffStore::updateStatus and returns the row as
 * read back.
 */
#include "handoff/handoff_routes.hpp"

#include <cmath>

#include "access/access_guard.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "recipients/recipient_routes.hpp"
#include "shared/record_filter.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

const SortColumns& handoffSort() {
  static const SortColumns columns = {{"createdAt", "created_at"}};
  return columns;
}

constexpr const char* kStatusValues =
    "status must be one of the following values: PENDING, IN_PROGRESS, RESOLVED, CANCELLED";

}  // namespace

void addHandoffRoutes(Router& router, const HandoffDependencies& deps) {
  router.get("/handoff", [deps](Context& c) {
    c.requireUser();
    const auto chatbotId = requireChatbotId(c.query("chatbotId"));
    AccessGuard(deps.chatbots).chatbot(c, chatbotId, Area::kHandoff, Action::kView);
    const auto page = readRecordPaging(c, handoffSort(), 100);
    HandoffFilter filter;
    if (auto search = c.query("search")) {
      // Search is lowercased, and a value made only of spaces is ignored rather than matching
      // everything.
      auto lowered = lowerAscii(*search);
      if (lowered.find_first_not_of(' ') != std::string::npos) filter.search = lowered;
    }
    // An empty status or category query counts as no filter.
    if (auto status = c.query("status"); status && !status->empty()) {
      if (!isHandoffStatus(*status)) fail(400, std::vector<std::string>{kStatusValues});
      filter.status = *status;
    }
    if (auto category = c.query("category"); category && !category->empty()) {
      filter.category = *category;
    }
    // The store returns newest first, so ascending order is a reverse of the full filtered list.
    // The page is sliced afterwards, and the total counts the whole list.
    auto all = deps.handoffs.list(chatbotId, filter);
    if (!page.descending) std::reverse(all.begin(), all.end());
    auto requests = json::array();
    for (const auto& request : pageOf(all, page)) requests.push_back(toJson(request));
    return ok({{"handoffRequests", requests}, {"pagination", pagination(page, std::ssize(all))}});
  });

  router.patch("/handoff/:id/status", [deps](Context& c) {
    c.requireUser();
    const auto& body = c.body();
    std::vector<std::string> problems;
    std::string status;
    // The value must be a string and one of the four statuses; anything else adds the same
    // message.
    if (auto it = body.find("status");
        it != body.end() && it->is_string() && isHandoffStatus(it->get<std::string>())) {
      status = it->get<std::string>();
    } else {
      problems.push_back(kStatusValues);
    }
    std::optional<std::string> note;
    // Null, a missing note, or an all-blank note leaves note empty, and the store then keeps the
    // existing note.
    if (auto it = body.find("statusNote"); it != body.end() && !it->is_null()) {
      if (!it->is_string()) {
        problems.push_back("statusNote must be a string");
      } else if (auto text = it->get<std::string>();
                 text.find_first_not_of(" \t\r\n") != std::string::npos) {
        note = text;
      }
    }
    // Cancelling needs a note. This is only added when the body had no other problem, such as a
    // non-string statusNote.
    if (status == handoff_status::kCancelled && !note && problems.empty()) {
      problems.push_back("statusNote is required when cancelling a request");
    }
    if (!problems.empty()) fail(400, std::move(problems));

    const auto id = c.param("id");
    // A text that is not a valid id takes the not-found path without a query.
    const auto request = AccessGuard(deps.chatbots)
                             .row(c, isId(id) ? deps.handoffs.find(id) : std::nullopt,
                                  "Handoff request not found", Area::kHandoff, Action::kEdit);
    // Rejects, for example, any change out of RESOLVED or CANCELLED, and IN_PROGRESS back to
    // PENDING.
    if (!handoffTransitionAllowed(request.status, status)) {
      fail(400, "Cannot change a " + request.status + " request to " + status);
    }
    deps.handoffs.updateStatus(id, status, note, toIsoUtc(deps.clock()));
    // Read back so the response shows what the store kept, such as the preserved note and the
    // first respondedAt.
    return ok(toJson(*deps.handoffs.find(id)), "Handoff request updated");
  });

  router.get("/handoff/analytics", [deps](Context& c) {
    c.requireUser();
    const auto chatbotId = requireChatbotId(c.query("chatbotId"));
    AccessGuard(deps.chatbots).chatbot(c, chatbotId, Area::kHandoff, Action::kView);
    // Counts every request of the bot, with no filter.
    const auto counts = countHandoffs(deps.handoffs.list(chatbotId, {}));
    json data = {
        {"byStatus",
         {{"pending", counts.pending},
          {"inProgress", counts.inProgress},
          {"resolved", counts.resolved},
          {"cancelled", counts.cancelled}}},
        {"total", counts.pending + counts.inProgress + counts.resolved + counts.cancelled}};
    if (counts.avgResponseTimeMinutes) {
      // Rounded to one decimal: 12.35 becomes 12.4. The field is left out when no request has been
      // responded to.
      data["avgResponseTimeMinutes"] = std::round(*counts.avgResponseTimeMinutes * 10) / 10;
    }
    return ok(data);
  });

  router.get("/chatbot/:chatbotId/handoff-settings", [deps](Context& c) {
    c.requireUser();
    const auto chatbotId = requireChatbotId(c.param("chatbotId"));
    AccessGuard(deps.chatbots).chatbot(c, chatbotId, Area::kHandoff, Action::kView);
    return ok({{"settings", {{"handoffEnabled", deps.handoffs.enabled(chatbotId)}}}});
  });

  router.patch("/chatbot/:chatbotId/handoff-settings", [deps](Context& c) {
    c.requireUser();
    const auto chatbotId = requireChatbotId(c.param("chatbotId"));
    AccessGuard(deps.chatbots).chatbot(c, chatbotId, Area::kHandoff, Action::kEdit);
    const auto& body = c.body();
    const auto it = body.find("handoffEnabled");
    // Only a JSON boolean is accepted; the string "true" is a 400.
    if (it == body.end() || !it->is_boolean()) {
      fail(400, std::vector<std::string>{"handoffEnabled must be a boolean value"});
    }
    deps.handoffs.setEnabled(chatbotId, it->get<bool>());
    return ok({{"settings", {{"handoffEnabled", it->get<bool>()}}}}, "Handoff settings updated");
  });
}

}  // namespace palvinor::sandbox
