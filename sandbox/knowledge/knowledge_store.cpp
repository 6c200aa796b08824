/*
 * Keeps a bot's knowledge in SQL tables and turns it into retrieval passages and paged lists. Each
 * item, whether a seeded document, uploaded file, crawled page, Q&A pair, text snippet or
 * transcript, is one knowledge_items row, and longer text is split into knowledge_pages rows by
 * page number. Two side tables hold items back by time: knowledge_files gives uploads their bytes
 * and training outcome, and knowledge_ready gives pages and transcripts a moment before which they
 * are not cited. passages applies both checks against the clock. crawl_job_runs records when jobs
 * started through the API began, so listCrawlJobs can derive their progress from the elapsed time.
 */
#include "knowledge/knowledge_store.hpp"

#include "core/iso_time.hpp"
#include "knowledge/training_pipeline.hpp"

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Every statement uses IF NOT EXISTS, so running the script on each construction leaves existing
// tables and rows as they are.
constexpr const char* kKnowledgeSchema = R"sql(
CREATE TABLE IF NOT EXISTS knowledge_items (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  kind TEXT NOT NULL,          -- document | file (uploaded) | webpage | qna | text | transcript
  title TEXT NOT NULL,         -- file name, page title, question or snippet title
  source TEXT NOT NULL,        -- s3 URI, page URL, or empty
  body TEXT NOT NULL,          -- Q&A answer or snippet text; empty for documents and pages
  job_id TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS knowledge_items_bot ON knowledge_items (chatbot_id, kind);
CREATE TABLE IF NOT EXISTS knowledge_pages (
  item_id TEXT NOT NULL,
  page INTEGER NOT NULL,       -- 1 and up for documents; 0 for a web page's text
  text TEXT NOT NULL,
  PRIMARY KEY (item_id, page)
);
CREATE TABLE IF NOT EXISTS knowledge_files (
  item_id TEXT PRIMARY KEY,    -- a knowledge_items row of kind 'file'
  mime_type TEXT NOT NULL,
  file_size INTEGER NOT NULL,
  content BLOB NOT NULL,
  outcome TEXT NOT NULL,       -- TRAINED | FAILED | NOT_TRAINED
  error_message TEXT,
  uploaded_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS knowledge_ready (
  item_id TEXT PRIMARY KEY,    -- an item not cited or listed before then (transcripts, crawled pages)
  ready_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS crawl_job_runs (
  job_id TEXT PRIMARY KEY,     -- jobs started through the API; seeded jobs have none
  started_ms INTEGER NOT NULL,
  planned_pages INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS crawl_jobs (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  url TEXT NOT NULL,
  pages INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

// Milliseconds since the clock's epoch, the unit of every _ms column and of the time comparisons
// in passages.
std::int64_t toMillis(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Example: job "c7" with n 2 gives "c7-2"; callers number from 1.
std::string pageId(const std::string& jobId, std::size_t n) {
  // Pages of a crawl share the job's id with a suffix; ids stay unique and stable.
  return jobId + "-" + std::to_string(n);
}

}  // namespace

KnowledgeStore::KnowledgeStore(Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {
  db_.runScript(kKnowledgeSchema);
}

const SortColumns& KnowledgeStore::sortColumns() {
  static const SortColumns columns = {{"createdAt", "created_at"}};
  return columns;
}

void KnowledgeStore::addDocument(const std::string& chatbotId, const UploadedDocument& document,
                                 const std::string& createdAt) {
  // One transaction keeps the item and its pages together; with INSERT OR IGNORE a repeated id
  // keeps its first row and pages instead of failing.
  db_.transaction([&] {
    db_.execute(
        "INSERT OR IGNORE INTO knowledge_items (id, chatbot_id, kind, title, source, body, "
        "created_at) VALUES (?, ?, 'document', ?, ?, '', ?)",
        {document.id, chatbotId, document.fileName, document.s3Uri, createdAt});
    // Pages are numbered from 1 in vector order, the numbers documentText prints and passages
    // reports.
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
      db_.execute("INSERT OR IGNORE INTO knowledge_pages (item_id, page, text) VALUES (?, ?, ?)",
                  {document.id, static_cast<std::int64_t>(i + 1), document.pages[i]});
    }
  });
}

void KnowledgeStore::addCrawl(const std::string& chatbotId, const std::string& jobId,
                              const std::string& rootUrl, const std::vector<WebPage>& pages,
                              const std::string& createdAt) {
  db_.transaction([&] {
    // No crawl_job_runs or knowledge_ready rows are written here, so the job lists as COMPLETED
    // and its pages are cited at once.
    db_.execute(
        "INSERT OR IGNORE INTO crawl_jobs (id, chatbot_id, url, pages, created_at) VALUES (?, ?, "
        "?, ?, ?)",
        {jobId, chatbotId, rootUrl, static_cast<std::int64_t>(pages.size()), createdAt});
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const auto id = pageId(jobId, i + 1);
      db_.execute(
          "INSERT OR IGNORE INTO knowledge_items (id, chatbot_id, kind, title, source, body, "
          "job_id, created_at) VALUES (?, ?, 'webpage', ?, ?, '', ?, ?)",
          {id, chatbotId, pages[i].title, pages[i].url, jobId, createdAt});
      // A web page's whole text is one knowledge_pages row at page 0.
      db_.execute("INSERT OR IGNORE INTO knowledge_pages (item_id, page, text) VALUES (?, 0, ?)",
                  {id, pages[i].text});
    }
  });
}

void KnowledgeStore::addQna(const std::string& chatbotId, const std::string& id,
                            const std::string& question, const std::string& answer,
                            const std::string& createdAt) {
  // Q&A pairs and text snippets keep their content in body and get no pages; passages and
  // listItems read body for them.
  db_.execute(
      "INSERT OR IGNORE INTO knowledge_items (id, chatbot_id, kind, title, source, body, "
      "created_at) VALUES (?, ?, 'qna', ?, '', ?, ?)",
      {id, chatbotId, question, answer, createdAt});
}

void KnowledgeStore::addText(const std::string& chatbotId, const std::string& id,
                             const std::string& title, const std::string& content,
                             const std::string& createdAt) {
  db_.execute(
      "INSERT OR IGNORE INTO knowledge_items (id, chatbot_id, kind, title, source, body, "
      "created_at) VALUES (?, ?, 'text', ?, '', ?, ?)",
      {id, chatbotId, title, content, createdAt});
}

void KnowledgeStore::startCrawl(const std::string& chatbotId, const std::string& jobId,
                                const std::string& url, const std::vector<WebPage>& pages,
                                int plannedPages) {
  const auto now = clock_();
  // Stores the number of pages given, or plannedPages when none are. Example: 3 pages with
  // plannedPages 10 stores 3; no pages with 10 stores 10.
  const auto count = pages.empty() ? plannedPages : static_cast<int>(pages.size());
  db_.transaction([&] {
    // These are plain INSERTs, unlike the seeding methods, so a job or page id that already exists
    // makes the statement fail instead of being skipped.
    db_.execute(
        "INSERT INTO crawl_jobs (id, chatbot_id, url, pages, created_at) VALUES (?, ?, ?, ?, ?)",
        {jobId, chatbotId, url, count, toIsoUtc(now)});
    db_.execute("INSERT INTO crawl_job_runs (job_id, started_ms, planned_pages) VALUES (?, ?, ?)",
                {jobId, toMillis(now), count});
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // Ready from the moment the job's progress counts it as found.
      const auto foundAt = now + crawlPageFoundAfter(static_cast<int>(i));
      const auto id = pageId(jobId, i + 1);
      db_.execute(
          "INSERT INTO knowledge_items (id, chatbot_id, kind, title, source, body, job_id, "
          "created_at) VALUES (?, ?, 'webpage', ?, ?, '', ?, ?)",
          {id, chatbotId, pages[i].title, pages[i].url, jobId, toIsoUtc(foundAt)});
      db_.execute("INSERT INTO knowledge_pages (item_id, page, text) VALUES (?, 0, ?)",
                  {id, pages[i].text});
      // created_at and ready_ms both take foundAt, so pages list in the order they are found and
      // stay out of passages until then.
      db_.execute("INSERT INTO knowledge_ready (item_id, ready_ms) VALUES (?, ?)",
                  {id, toMillis(foundAt)});
    }
  });
}

void KnowledgeStore::addTranscript(const std::string& chatbotId, const std::string& id,
                                   const std::string& title,
                                   const std::vector<std::string>& paragraphs, TimePoint createdAt,
                                   TimePoint readyAt) {
  db_.transaction([&] {
    // A transcript's source is its title with an "Audio: " prefix.
    db_.execute(
        "INSERT OR IGNORE INTO knowledge_items (id, chatbot_id, kind, title, source, body, "
        "created_at) VALUES (?, ?, 'transcript', ?, ?, '', ?)",
        {id, chatbotId, title, "Audio: " + title, toIsoUtc(createdAt)});
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      db_.execute("INSERT OR IGNORE INTO knowledge_pages (item_id, page, text) VALUES (?, ?, ?)",
                  {id, static_cast<std::int64_t>(i + 1), paragraphs[i]});
    }
    // OR REPLACE, unlike the inserts above: adding the same transcript again moves its ready time
    // while the item and paragraphs keep their first contents.
    db_.execute("INSERT OR REPLACE INTO knowledge_ready (item_id, ready_ms) VALUES (?, ?)",
                {id, toMillis(readyAt)});
  });
}

void KnowledgeStore::removeTranscript(const std::string& chatbotId, const std::string& id) {
  db_.transaction([&] {
    // The delete matches id, bot and kind together, so another bot's item or a non-transcript with
    // that id is left alone.
    const auto gone = db_.execute(
        "DELETE FROM knowledge_items WHERE id = ? AND chatbot_id = ? AND kind = 'transcript'",
        {id, chatbotId});
    // Nothing matched, so the pages and readiness rows for that id are left untouched.
    if (gone == 0) return;
    db_.execute("DELETE FROM knowledge_pages WHERE item_id = ?", {id});
    db_.execute("DELETE FROM knowledge_ready WHERE item_id = ?", {id});
  });
}

bool KnowledgeStore::hasAny(const std::string& chatbotId) {
  // Counts rows of every kind, so an upload still training or a page not yet ready already makes
  // this true.
  return db_.queryInteger("SELECT COUNT(*) FROM knowledge_items WHERE chatbot_id = ?", {chatbotId})
             .value_or(0) > 0;
}

std::vector<Passage> KnowledgeStore::passages(const std::string& chatbotId) {
  std::vector<Passage> out;
  // now is read once, so both time checks in the query compare against the same instant.
  const auto now = toMillis(clock_());
  // The LEFT JOINs keep Q&A and text items as one row with null page columns, and items without a
  // files or ready row pass through the IS NULL branches. kTrainingTime's count is added to
  // uploaded_ms as milliseconds: with uploaded_ms 1000 and a count of 30000, a TRAINED file is
  // cited from now = 31000. The ordering keeps each document's pages in page order.
  db_.query(
      // An uploaded file or a confirmed transcript is cited only once its training has
      // finished.
      "SELECT i.kind, i.title, i.source, i.body, p.page, p.text FROM knowledge_items i "
      "LEFT JOIN knowledge_pages p ON p.item_id = i.id "
      "LEFT JOIN knowledge_files f ON f.item_id = i.id "
      "LEFT JOIN knowledge_ready r ON r.item_id = i.id WHERE i.chatbot_id = ? "
      "AND (f.item_id IS NULL OR (f.outcome = 'TRAINED' AND f.uploaded_ms + ? <= ?)) "
      "AND (r.item_id IS NULL OR r.ready_ms <= ?) "
      "ORDER BY i.created_at, i.id, p.page",
      {chatbotId, static_cast<std::int64_t>(kTrainingTime.count()), now, now}, [&](const Row& row) {
        const auto kind = row.text(0);
        const auto title = row.text(1);
        // A seeded document gives one passage per page, with its page number as both start and
        // end.
        if (kind == "document") {
          const auto page = row.integer(4);
          const auto text = row.text(5);
          out.push_back({text,
                         {{"source", row.text(2)},
                          {"pageTitle", title},
                          {"text", text},
                          {"pageStart", page},
                          {"pageEnd", page}}});
        } else if (kind == "file" || kind == "transcript") {
          // An uploaded file or transcript with no pages gives one row with null text, which is
          // skipped rather than cited empty.
          if (row.isNull(5)) return;
          const auto text = row.text(5);
          out.push_back({text, {{"source", row.text(2)}, {"pageTitle", title}, {"text", text}}});
        } else if (kind == "webpage") {
          const auto text = row.text(5);
          // The passage text is the title, a period and the page text; the metadata text is the
          // page text alone.
          out.push_back({title + ". " + text,
                         {{"source", row.text(2)}, {"pageTitle", title}, {"text", text}}});
        } else if (kind == "qna") {
          const auto answer = row.text(3);
          // A Q&A passage holds question and answer together but cites only the answer, under a
          // source built from the question.
          out.push_back({title + " " + answer, {{"source", "Q&A: " + title}, {"text", answer}}});
        } else {
          // Any other kind, here text snippets, joins title and body and uses the title as the
          // source.
          const auto body = row.text(3);
          out.push_back({title + ". " + body, {{"source", title}, {"text", body}}});
        }
      });
  return out;
}

std::optional<std::pair<std::string, std::string>> KnowledgeStore::documentText(
    const std::string& chatbotId, const std::string& s3Uri) {
  std::optional<std::pair<std::string, std::string>> found;
  // Only seeded documents and uploaded files are searched; the inner join means an item with no
  // pages gives nothing.
  db_.query(
      "SELECT i.title, p.page, p.text FROM knowledge_items i JOIN knowledge_pages p ON "
      "p.item_id = i.id WHERE i.chatbot_id = ? AND i.kind IN ('document', 'file') AND i.source = ? "
      "ORDER BY p.page",
      {chatbotId, s3Uri}, [&](const Row& row) {
        // The title comes from the first row, and each page then adds a header and its text.
        // Example: pages "A" and "B" give "— Page 1 —\n\nA\n\n— Page 2 —\n\nB\n\n".
        if (!found) found.emplace(row.text(0), "");
        found->second +=
            "— Page " + std::to_string(row.integer(1)) + " —\n\n" + row.text(2) + "\n\n";
      });
  return found;
}

std::pair<nlohmann::json, std::int64_t> KnowledgeStore::listItems(const std::string& chatbotId,
                                                                  const std::string& kinds,
                                                                  const PageQuery& page) {
  json docs = json::array();
  // "documents" selects seeded documents and crawled pages; any other value filters on one kind,
  // "qna" or else "text", bound as a parameter.
  const std::string filter = kinds == "documents" ? "kind IN ('document', 'webpage')" : "kind = ?";
  const std::string kind = kinds == "qna" ? "qna" : "text";
  const auto order = orderByClause(page, sortColumns());
  // The total is counted apart from the page query over the same filter, so it covers every
  // matching row, not just this page.
  const auto total =
      kinds == "documents"
          ? db_.queryInteger(
                "SELECT COUNT(*) FROM knowledge_items WHERE chatbot_id = ? AND " + filter,
                {chatbotId})
          : db_.queryInteger(
                "SELECT COUNT(*) FROM knowledge_items WHERE chatbot_id = ? AND " + filter,
                {chatbotId, kind});
  // The two subqueries give each row its page count and the summed length of its page text.
  const std::string sql =
      "SELECT i.id, i.kind, i.title, i.source, i.body, i.job_id, i.created_at, "
      "(SELECT COUNT(*) FROM knowledge_pages p WHERE p.item_id = i.id), "
      "(SELECT COALESCE(SUM(LENGTH(p.text)), 0) FROM knowledge_pages p WHERE p.item_id = i.id) "
      "FROM knowledge_items i WHERE chatbot_id = ? AND " +
      filter + " " + order + " LIMIT ? OFFSET ?";
  auto onRow = [&](const Row& row) {
    const auto itemKind = row.text(1);
    json doc = {{"id", row.text(0)},
                {"chatbotId", chatbotId},
                {"createdAt", row.text(6)},
                {"updatedAt", row.text(6)}};
    // Seeded documents and crawled pages always list as COMPLETED.
    if (itemKind == "document") {
      doc.update({{"fileName", row.text(2)},
                  {"title", row.text(2)},
                  {"s3Uri", row.text(3)},
                  {"type", "FILE"},
                  {"status", "COMPLETED"},
                  {"pageCount", row.integer(7)},
                  {"characterCount", row.integer(8)}});
    } else if (itemKind == "webpage") {
      doc.update({{"title", row.text(2)},
                  {"url", row.text(3)},
                  {"type", "URL"},
                  {"status", "COMPLETED"},
                  {"crawlJobId", row.optionalText(5).value_or("")},
                  {"characterCount", row.integer(8)}});
    } else if (itemKind == "qna") {
      doc.update({{"question", row.text(2)}, {"answer", row.text(4)}});
    } else {
      // A snippet's characterCount is the byte size of its body; the other kinds use the summed
      // LENGTH of their pages.
      doc.update({{"title", row.text(2)},
                  {"content", row.text(4)},
                  {"characterCount", static_cast<std::int64_t>(row.text(4).size())}});
    }
    docs.push_back(std::move(doc));
  };
  // The two calls differ only in the kind parameter, which the documents filter does not take.
  if (kinds == "documents") {
    db_.query(sql, {chatbotId, page.limit, page.offset()}, onRow);
  } else {
    db_.query(sql, {chatbotId, kind, page.limit, page.offset()}, onRow);
  }
  return {std::move(docs), total.value_or(0)};
}

std::pair<nlohmann::json, std::int64_t> KnowledgeStore::listQna(const std::string& chatbotId,
                                                                const PageQuery& page) {
  return listItems(chatbotId, "qna", page);
}

std::pair<nlohmann::json, std::int64_t> KnowledgeStore::listTexts(const std::string& chatbotId,
                                                                  const PageQuery& page) {
  return listItems(chatbotId, "text", page);
}

std::pair<nlohmann::json, std::int64_t> KnowledgeStore::listCrawlJobs(const std::string& chatbotId,
                                                                      const PageQuery& page) {
  json docs = json::array();
  const auto total =
      db_.queryInteger("SELECT COUNT(*) FROM crawl_jobs WHERE chatbot_id = ?", {chatbotId});
  const auto now = toMillis(clock_());
  db_.query(
      "SELECT id, url, pages, created_at, r.started_ms FROM crawl_jobs "
      "LEFT JOIN crawl_job_runs r ON r.job_id = id WHERE chatbot_id = ? " +
          orderByClause(page, sortColumns()) + " LIMIT ? OFFSET ?",
      {chatbotId, page.limit, page.offset()}, [&](const Row& row) {
        const auto pages = static_cast<int>(row.integer(2));
        // A job without a run row is COMPLETED with all its pages. A started job's status and
        // count come from crawlProgressAfter on the time since it began: started_ms 1000 with now
        // 6000 passes 5000 ms.
        const auto progress =
            row.isNull(4)
                ? CrawlProgress{"COMPLETED", pages}
                : crawlProgressAfter(std::chrono::milliseconds(now - row.integer(4)), pages);
        // pagesCrawled and urlsCrawled carry the same number, and updatedAt repeats createdAt.
        docs.push_back({{"id", row.text(0)},
                        {"chatbotId", chatbotId},
                        {"url", row.text(1)},
                        {"status", progress.status},
                        {"pagesCrawled", progress.urlsCrawled},
                        {"urlsCrawled", progress.urlsCrawled},
                        {"createdAt", row.text(3)},
                        {"updatedAt", row.text(3)}});
      });
  return {std::move(docs), total.value_or(0)};
}

}  // namespace palvinor::sandbox
