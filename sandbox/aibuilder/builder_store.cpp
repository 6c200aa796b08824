/*
 * Stores builder runs, their messages and their proposals in three tables, created on construction
 * if they are missing. A proposal's changes and snapshot are kept as JSON text, parsed on each
 * read and dumped on each write. Inserts write whole rows. save() updates only a proposal's
 * chatbot link, approval flag, status and snapshot; every other column is fixed when the row is
 * first inserted. Lists come back in rowid order, which is the insert order.
 */
#include "aibuilder/builder_store.hpp"

namespace palvinor::sandbox {
namespace {

// IF NOT EXISTS lets every start run the script against an existing database.
constexpr const char* kBuilderSchema = R"sql(
CREATE TABLE IF NOT EXISTS builder_runs (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  mode TEXT NOT NULL,
  target_chatbot TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS builder_messages (
  id TEXT PRIMARY KEY,
  run_id TEXT NOT NULL,
  role TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS builder_proposals (
  id TEXT PRIMARY KEY,
  run_id TEXT NOT NULL,
  chatbot_id TEXT,
  mode TEXT NOT NULL,
  title TEXT NOT NULL,
  summary TEXT NOT NULL,
  risk_level TEXT NOT NULL,
  approval_required INTEGER NOT NULL,
  status TEXT NOT NULL,
  changes TEXT NOT NULL,
  snapshot TEXT,
  created_at TEXT NOT NULL
);
)sql";

// The trailing space lets a WHERE clause be appended directly.
constexpr const char* kRunColumns =
    "SELECT id, user_id, mode, target_chatbot, created_at FROM builder_runs ";
constexpr const char* kProposalColumns =
    "SELECT id, run_id, chatbot_id, mode, title, summary, risk_level, approval_required, status, "
    "changes, snapshot, created_at FROM builder_proposals ";

// Column positions follow kRunColumns. The target is the only nullable one.
BuilderRun runFromRow(const Row& row) {
  return {row.text(0), row.text(1), row.text(2), row.optionalText(3), row.text(4)};
}

BuilderProposal proposalFromRow(const Row& row) {
  BuilderProposal p;
  p.id = row.text(0);
  p.runId = row.text(1);
  p.chatbotId = row.optionalText(2);
  p.mode = row.text(3);
  p.title = row.text(4);
  p.summary = row.text(5);
  p.riskLevel = row.text(6);
  p.approvalRequired = row.integer(7) != 0;
  p.status = row.text(8);
  // nlohmann::json::parse throws on text that is not valid JSON.
  p.changes = nlohmann::json::parse(row.text(9));
  if (auto snapshot = row.optionalText(10)) p.snapshot = nlohmann::json::parse(*snapshot);
  p.createdAt = row.text(11);
  return p;
}

// A proposal without a snapshot is stored as NULL, not as JSON null text.
std::optional<std::string> snapshotText(const BuilderProposal& p) {
  return p.snapshot ? std::optional<std::string>(p.snapshot->dump()) : std::nullopt;
}

}  // namespace

nlohmann::json toJson(const BuilderMessage& message) {
  return {{"id", message.id},
          {"role", message.role},
          {"content", message.content},
          {"createdAt", message.createdAt}};
}

// The summary is sent under two keys. The changes and snapshot are never included.
nlohmann::json toJson(const BuilderProposal& p) {
  return {{"id", p.id},
          {"runId", p.runId},
          {"chatbotId", p.chatbotId ? nlohmann::json(*p.chatbotId) : nlohmann::json()},
          {"mode", p.mode},
          {"title", p.title},
          {"plainLanguageSummary", p.summary},
          {"summary", p.summary},
          {"riskLevel", p.riskLevel},
          {"approvalRequired", p.approvalRequired},
          {"status", p.status},
          {"createdAt", p.createdAt}};
}

BuilderStore::BuilderStore(Database& db) : db_(db) { db_.runScript(kBuilderSchema); }

void BuilderStore::insert(const BuilderRun& run) {
  db_.execute(
      "INSERT INTO builder_runs (id, user_id, mode, target_chatbot, created_at) VALUES (?, ?, ?, "
      "?, ?)",
      {run.id, run.userId, run.mode, run.targetChatbot, run.createdAt});
}

std::optional<BuilderRun> BuilderStore::findRun(const std::string& id) {
  std::optional<BuilderRun> run;
  db_.query(std::string(kRunColumns) + "WHERE id = ?", {id},
            [&](const Row& row) { run = runFromRow(row); });
  return run;
}

// Runs created in the same instant are ordered by rowid, so the one inserted last wins.
std::optional<BuilderRun> BuilderStore::latestRunOf(const std::string& userId) {
  std::optional<BuilderRun> run;
  db_.query(std::string(kRunColumns) +
                "WHERE user_id = ? ORDER BY created_at DESC, rowid DESC "
                "LIMIT 1",
            {userId}, [&](const Row& row) { run = runFromRow(row); });
  return run;
}

void BuilderStore::insert(const BuilderMessage& m) {
  db_.execute(
      "INSERT INTO builder_messages (id, run_id, role, content, created_at) VALUES (?, ?, ?, ?, ?)",
      {m.id, m.runId, m.role, m.content, m.createdAt});
}

std::vector<BuilderMessage> BuilderStore::messagesOf(const std::string& runId) {
  std::vector<BuilderMessage> messages;
  db_.query(
      "SELECT id, run_id, role, content, created_at FROM builder_messages WHERE run_id = ? "
      "ORDER BY rowid",
      {runId}, [&](const Row& row) {
        messages.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)});
      });
  return messages;
}

void BuilderStore::insert(const BuilderProposal& p) {
  db_.execute(
      "INSERT INTO builder_proposals (id, run_id, chatbot_id, mode, title, summary, risk_level, "
      "approval_required, status, changes, snapshot, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?)",
      {p.id, p.runId, p.chatbotId, p.mode, p.title, p.summary, p.riskLevel, p.approvalRequired,
       p.status, p.changes.dump(), snapshotText(p), p.createdAt});
}

std::optional<BuilderProposal> BuilderStore::findProposal(const std::string& id) {
  std::optional<BuilderProposal> proposal;
  db_.query(std::string(kProposalColumns) + "WHERE id = ?", {id},
            [&](const Row& row) { proposal = proposalFromRow(row); });
  return proposal;
}

std::vector<BuilderProposal> BuilderStore::proposalsOf(const std::string& runId) {
  std::vector<BuilderProposal> proposals;
  db_.query(std::string(kProposalColumns) + "WHERE run_id = ? ORDER BY rowid", {runId},
            [&](const Row& row) { proposals.push_back(proposalFromRow(row)); });
  return proposals;
}

// Title, summary, mode and changes are not updated here, so they keep the values from insert.
void BuilderStore::save(const BuilderProposal& p) {
  db_.execute(
      "UPDATE builder_proposals SET chatbot_id = ?, approval_required = ?, status = ?, "
      "snapshot = ? WHERE id = ?",
      {p.chatbotId, p.approvalRequired, p.status, snapshotText(p), p.id});
}

}  // namespace palvinor::sandbox
