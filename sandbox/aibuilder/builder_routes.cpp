/*
 * HTTP handlers for the conversational builder. A user starts or resumes a run, and each message
 * is run through planFromRequest. The reply is stored as messages, and any plan is stored as a
 * DRAFT proposal. A proposal that needs approval must be approved before apply, and only an
 * applied one can be rolled back. Apply creates a bot or snapshots and changes an existing one,
 * and rollback restores that snapshot or purges the created bot. Apply, approve and rollback hold
 * the chatbot database lock throughout, so the status checks and writes happen under one lock.
 */
#include "aibuilder/builder_routes.hpp"

#include <algorithm>
#include <utility>

#include "access/access_guard.hpp"
#include "aibuilder/bot_changes.hpp"
#include "aibuilder/builder_plan.hpp"
#include "chatbots/ai_models.hpp"
#include "chatbots/chatbot_purge.hpp"
#include "chatbots/routes/chatbot_routes.hpp"
#include "core/ids.hpp"
#include "core/iso_time.hpp"
#include "http/http_error.hpp"
#include "http/validation.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Compared with size(), so the limit counts bytes, not characters.
constexpr std::size_t kMaxBuilderText = 4000;
// What a bot the builder creates is given out of the credit pool, when the pool has it.
constexpr std::int64_t kCreatedChatLimit = 100;

std::string builderNow(BuilderDependencies& d) { return toIsoUtc(d.chatbots.clock()); }

// The mode is read from the body on every call, so a message may use a different mode from its
// run.
std::string requiredMode(const json& body) {
  const auto it = body.find("mode");
  if (it == body.end() || !it->is_string() ||
      (*it != "create" && *it != "modify" && *it != "optimize")) {
    fail(400, std::vector<std::string>{"mode must be one of the following values: create, "
                                       "modify, optimize"});
  }
  return it->get<std::string>();
}

// The chosen target, checked through the guard: a bot the caller cannot see is a 404.
std::optional<Chatbot> requestedTarget(BuilderDependencies& d, Context& c) {
  const auto it = c.body().find("targetChatbotId");
  if (it == c.body().end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) fail(400, std::vector<std::string>{"targetChatbotId must be a string"});
  return AccessGuard(d.chatbots).chatbot(c, it->get<std::string>());
}

// A run owned by someone else fails exactly like a missing one, so the reply does not reveal that
// it exists.
BuilderRun ownRun(BuilderDependencies& d, Context& c, const std::string& id) {
  const auto& user = c.requireUser();
  requireSession(user);
  auto run = d.builder.findRun(id);
  if (!run || run->userId != user.id) fail(404, "Builder run not found");
  return *run;
}

// Ownership is checked through the proposal's run. A proposal whose run is gone is also a 404.
BuilderProposal ownProposal(BuilderDependencies& d, Context& c) {
  const auto& user = c.requireUser();
  requireSession(user);
  auto proposal = d.builder.findProposal(c.param("id"));
  const auto run = proposal ? d.builder.findRun(proposal->runId) : std::nullopt;
  if (!run || run->userId != user.id) fail(404, "Proposal not found");
  return *proposal;
}

// Messages and proposals appear in the order they were inserted.
json runJson(BuilderDependencies& d, const BuilderRun& run) {
  json messages = json::array();
  for (const auto& message : d.builder.messagesOf(run.id)) messages.push_back(toJson(message));
  json proposals = json::array();
  for (const auto& proposal : d.builder.proposalsOf(run.id)) proposals.push_back(toJson(proposal));
  return {{"id", run.id},
          {"mode", run.mode},
          {"targetChatbotId", run.targetChatbot ? json(*run.targetChatbot) : json()},
          {"messages", std::move(messages)},
          {"proposals", std::move(proposals)},
          {"createdAt", run.createdAt}};
}

void addMessage(BuilderDependencies& d, const std::string& runId, std::string role,
                std::string content) {
  d.builder.insert(
      BuilderMessage{newId(), runId, std::move(role), std::move(content), builderNow(d)});
}

// The mode and target are validated even when an existing run is resumed, where they go unused.
// Without forceNew, the user's latest run is returned instead of a new one.
Reply startRun(BuilderDependencies& d, Context& c) {
  const auto& user = c.requireUser();
  requireSession(user);
  requireAccountMember(user);
  const auto& body = c.body();
  const bool forceNew = body.value("forceNew", false) == true;
  const auto mode = requiredMode(body);
  const auto target = requestedTarget(d, c);
  if (!forceNew) {
    if (auto current = d.builder.latestRunOf(user.id)) {
      return ok({{"run", runJson(d, *current)}}, "Builder run resumed");
    }
  }
  BuilderRun run{newId(), user.id, mode,
                 target ? std::optional<std::string>(target->id) : std::nullopt, builderNow(d)};
  d.builder.insert(run);
  addMessage(d, run.id, "SYSTEM", "Builder run started in " + mode + " mode.");
  return created({{"run", runJson(d, run)}}, "Builder run started");
}

Reply getRun(BuilderDependencies& d, Context& c) {
  return ok(runJson(d, ownRun(d, c, c.param("run"))));
}

std::vector<NamedModel> activeModels() {
  std::vector<NamedModel> models;
  for (const auto& model : aiModels()) {
    if (model.isActive) models.push_back({model.id, model.name});
  }
  return models;
}

Reply sendMessage(BuilderDependencies& d, Context& c) {
  const auto run = ownRun(d, c, c.param("run"));
  BodyFields fields(c.body());
  const auto text = fields.requiredString("text");
  fields.finish();
  // The size check runs after the body fields are accepted, so unknown fields are rejected before
  // an over-long text is.
  if (text->size() > kMaxBuilderText) {
    fail(400, std::vector<std::string>{"text must be shorter than or equal to 4000 characters"});
  }
  const auto mode = requiredMode(c.body());
  const auto target = requestedTarget(d, c);
  std::optional<TargetChatbot> targetView;
  if (target) targetView = TargetChatbot{target->name, target->textPrompt.value_or("")};

  // Create mode gets no target, so planFromRequest never sees the current bot there.
  auto answer =
      planFromRequest(*text, mode, mode == "create" ? std::nullopt : targetView, activeModels());
  // The user's text and the reply are stored in that order, and both are stored whether or not a
  // plan came out.
  addMessage(d, run.id, "USER", *text);
  addMessage(d, run.id, "ASSISTANT", answer.reply);
  json proposal;
  if (answer.proposal) {
    const auto& plan = *answer.proposal;
    BuilderProposal stored{.id = newId(),
                           .runId = run.id,
                           .mode = plan.mode,
                           .title = plan.title,
                           .summary = plan.summary,
                           .riskLevel = plan.riskLevel,
                           .approvalRequired = plan.approvalRequired,
                           .status = "DRAFT",
                           .changes = toJson(plan.changes),
                           .createdAt = builderNow(d)};
    // Only change plans need this. planFromRequest returns them only when a target view exists,
    // and that exists only when `target` does, so the dereference holds.
    if (plan.mode != "CREATE") stored.chatbotId = target->id;
    d.builder.insert(stored);
    proposal = toJson(stored);
  }
  return created({{"reply", answer.reply}, {"proposal", proposal}}, "Message received");
}

// The grants a change needs on the bot it changes.
void requireChangeGrants(AccessGuard& guard, Context& c, const Chatbot& chatbot,
                         const BotChanges& changes) {
  if (changes.name || changes.textPrompt || !changes.modelIds.empty()) {
    guard.require(c, chatbot, Area::kTuneBot, Action::kEdit);
  }
  if (changes.headerColor || changes.name) {
    guard.require(c, chatbot, Area::kAppearance, Action::kEdit);
  }
}

// Example: 500 total credits with 450 allocated gives 50; with 300 allocated it gives the cap of
// 100. An unlimited pool always gives 100.
std::int64_t creditsForNewChatbot(BuilderDependencies& d, const User& user) {
  const auto plan = d.chatbots.plans.find(user.accountId);
  if (plan.totalCredits == kUnlimited) return kCreatedChatLimit;
  const auto free = plan.totalCredits - d.chatbots.chatbots.totals(user.accountId).allocated;
  // Asking for the default when nothing is free lets the creation refuse it in its words.
  return free > 0 ? std::min(free, kCreatedChatLimit) : kCreatedChatLimit;
}

// The lock is taken before the proposal is read, so two concurrent applies cannot both see DRAFT.
Reply applyProposal(BuilderDependencies& d, Context& c) {
  const auto& user = c.requireUser();
  requireSession(user);
  auto lock = d.chatbots.chatbots.db().lock();
  auto proposal = ownProposal(d, c);
  if (proposal.status != "DRAFT") fail(409, "Only a draft proposal can be applied");
  if (proposal.approvalRequired) fail(409, "This proposal needs an approval before it is applied");
  const auto changes = botChangesFromJson(proposal.changes);
  AccessGuard guard(d.chatbots);
  json answer = json::object();
  // A new bot takes its name from the proposal or "New assistant". Its changes are applied before
  // the first save, and the proposal is linked to it so a rollback can find it.
  if (proposal.mode == "CREATE") {
    auto chatbot = createAccountChatbot(d.chatbots, user, changes.name.value_or("New assistant"),
                                        creditsForNewChatbot(d, user), true);
    applyBotChanges(chatbot, changes);
    d.chatbots.chatbots.save(chatbot);
    proposal.chatbotId = chatbot.id;
    answer["createdChatbotId"] = chatbot.id;
  } else {
    auto chatbot = guard.chatbot(c, proposal.chatbotId.value_or(""));
    requireChangeGrants(guard, c, chatbot, changes);
    // The snapshot is taken before the changes, which is the state a rollback writes back.
    proposal.snapshot = snapshotOf(chatbot);
    applyBotChanges(chatbot, changes);
    chatbot.updatedAt = builderNow(d);
    d.chatbots.chatbots.save(chatbot);
    answer["chatbotId"] = chatbot.id;
  }
  proposal.status = "APPLIED";
  d.builder.save(proposal);
  answer["proposal"] = toJson(proposal);
  return ok(answer, "Proposal applied");
}

// There is no explicit session check here; ownProposal requires the user and session. Create
// proposals carry no chatbotId, so they get no grant check.
Reply approveProposal(BuilderDependencies& d, Context& c) {
  auto lock = d.chatbots.chatbots.db().lock();
  auto proposal = ownProposal(d, c);
  if (proposal.status != "DRAFT" || !proposal.approvalRequired) {
    fail(409, "This proposal is not waiting for an approval");
  }
  if (proposal.chatbotId) {
    AccessGuard guard(d.chatbots);
    requireChangeGrants(guard, c, guard.chatbot(c, *proposal.chatbotId),
                        botChangesFromJson(proposal.changes));
  }
  proposal.approvalRequired = false;
  d.builder.save(proposal);
  return ok({{"proposal", toJson(proposal)}}, "Proposal approved");
}

Reply rollbackProposal(BuilderDependencies& d, Context& c) {
  const auto& user = c.requireUser();
  requireSession(user);
  auto lock = d.chatbots.chatbots.db().lock();
  auto proposal = ownProposal(d, c);
  if (proposal.status != "APPLIED") fail(409, "Only an applied proposal can be rolled back");
  AccessGuard guard(d.chatbots);
  // The bot is loaded through the guard before the mode is known, so a bot the caller can no
  // longer see blocks the rollback.
  const auto chatbot = guard.chatbot(c, proposal.chatbotId.value_or(""));
  if (proposal.mode == "CREATE") {
    // Undoing a creation deletes a bot, so it needs the creation admin key instead of the change
    // grants.
    requireAdminKey(user, "chatbotCreation");
    // Unlinked first: the bot's own rows go with it, and the proposal stays in the run.
    proposal.chatbotId.reset();
    proposal.status = "ROLLED_BACK";
    d.builder.save(proposal);
    purgeChatbot(d.chatbots.chatbots.db(), chatbot.id);
    return ok({{"proposal", toJson(proposal)}}, "Proposal rolled back");
  }
  {
    requireChangeGrants(guard, c, chatbot, botChangesFromJson(proposal.changes));
    // Without a stored snapshot, the current state is written back, which leaves the bot as it is.
    auto restored = chatbotFromSnapshot(proposal.snapshot.value_or(snapshotOf(chatbot)));
    // The credit ledger moved on by itself since the apply; giving back old counts would
    // hand out answered messages again.
    restored.chatLimit = chatbot.chatLimit;
    restored.messagesUsed = chatbot.messagesUsed;
    restored.trainingCharacters = chatbot.trainingCharacters;
    d.chatbots.chatbots.save(restored);
  }
  proposal.status = "ROLLED_BACK";
  d.builder.save(proposal);
  return ok({{"proposal", toJson(proposal)}}, "Proposal rolled back");
}

}  // namespace

// Every route shares one copy of the dependencies through the binder.
void addBuilderRoutes(Router& router, BuilderDependencies deps) {
  const RouteBinder bind(std::move(deps));
  router.post("/ai-builder/runs", bind(startRun));
  router.get("/ai-builder/runs/:run", bind(getRun));
  router.post("/ai-builder/runs/:run/messages", bind(sendMessage));
  router.post("/ai-builder/proposals/:id/apply", bind(applyProposal));
  router.post("/ai-builder/proposals/:id/approve", bind(approveProposal));
  router.post("/ai-builder/proposals/:id/rollback", bind(rollbackProposal));
}

}  // namespace palvinor::sandbox
