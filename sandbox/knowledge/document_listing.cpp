/*
 * Filters, orders and renders the document rows a DocumentLibrary produces, and adds up the
 * figures for the statistics strip. The routes pass a bot's full entry list to selectAndSort,
 * slice a page from the result and turn each row into JSON with toJson. They check query values
 * against documentSortColumns and documentStatuses first. Everything runs in memory on rows
 * already read, so a status filter sees the status computed when the rows were read.
 */
#include "knowledge/document_listing.hpp"

#include <algorithm>
#include <cctype>

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

// Lowercases byte by byte with std::tolower, so comparisons ignore case for ASCII letters:
// "Report.PDF" becomes "report.pdf".
std::string folded(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// Documents not yet finished sort after finished ones when ascending, as an empty date.
std::string completedAtOf(const LibraryEntry& entry) { return entry.processedAt.value_or(""); }

// Any sortBy other than the four keys named here, "createdAt" included, orders by createdAt,
// compared as strings.
bool sortsBefore(const LibraryEntry& a, const LibraryEntry& b, const std::string& sortBy) {
  if (sortBy == "fileName") return folded(a.name) < folded(b.name);
  if (sortBy == "status") return a.status < b.status;
  if (sortBy == "charCount") return a.charCount < b.charCount;
  if (sortBy == "completedAt") return completedAtOf(a) < completedAtOf(b);
  return a.createdAt < b.createdAt;
}

}  // namespace

const SortColumns& documentSortColumns() {
  static const SortColumns columns = {{"fileName", "fileName"},
                                      {"status", "status"},
                                      {"charCount", "charCount"},
                                      {"createdAt", "createdAt"},
                                      {"completedAt", "completedAt"}};
  return columns;
}

const std::vector<std::string>& documentStatuses() {
  static const std::vector<std::string> statuses = {"PENDING",   "QUEUED", "PROCESSING",
                                                    "COMPLETED", "FAILED", "NOT_TRAINED"};
  return statuses;
}

// An empty status or search turns that test off; the search is a substring match on folded names,
// so "repo" selects "Q3 Report.pdf".
bool selects(const DocumentSelection& selection, const LibraryEntry& entry) {
  if (!selection.status.empty() && entry.status != selection.status) return false;
  return selection.search.empty() ||
         folded(entry.name).find(folded(selection.search)) != std::string::npos;
}

std::vector<LibraryEntry> selectAndSort(std::vector<LibraryEntry> entries,
                                        const DocumentSelection& selection, const PageQuery& page) {
  std::erase_if(entries, [&](const LibraryEntry& entry) { return !selects(selection, entry); });
  // Turns the one-way sortsBefore into an ordering for both directions, and ties always fall to
  // ascending id whatever the direction, so equal keys keep a fixed order across pages. Example:
  // descending by charCount with a at 5 and b at 9, the first test is true and returns false, the
  // second returns true, so b comes first.
  std::ranges::stable_sort(entries, [&](const LibraryEntry& a, const LibraryEntry& b) {
    if (sortsBefore(a, b, page.sortBy)) return !page.descending;
    if (sortsBefore(b, a, page.sortBy)) return page.descending;
    return a.id < b.id;
  });
  return entries;
}

// charCount and characterCount carry the same number, and updatedAt falls back to createdAt until
// processing has finished.
json toJson(const LibraryEntry& entry) {
  json doc = {{"id", entry.id},
              {"chatbotId", entry.chatbotId},
              {"title", entry.name},
              {"status", entry.status},
              {"charCount", entry.charCount},
              {"characterCount", entry.charCount},
              {"createdAt", entry.createdAt},
              {"updatedAt", entry.processedAt.value_or(entry.createdAt)}};
  if (entry.isWebPage) {
    // A crawled page is listed like a file: its title as the name, the crawl as its arrival.
    doc.update({{"type", "URL"},
                {"url", entry.url},
                {"crawlJobId", entry.crawlJobId},
                {"fileName", entry.name},
                {"mimeType", "text/html"},
                {"uploadedAt", entry.createdAt}});
  } else {
    doc.update({{"type", "FILE"},
                {"fileName", entry.name},
                {"s3Uri", entry.s3Uri},
                {"mimeType", entry.mimeType},
                {"fileSize", entry.fileSize},
                {"pageCount", entry.pageCount},
                {"uploadedAt", entry.createdAt}});
  }
  // processedAt and completedAt appear only for finished rows, and errorMessage only when one is
  // set.
  if (entry.processedAt) {
    doc["processedAt"] = *entry.processedAt;
    doc["completedAt"] = *entry.processedAt;
  }
  if (!entry.errorMessage.empty()) doc["errorMessage"] = entry.errorMessage;
  return doc;
}

// Crawled pages are skipped entirely; PENDING and QUEUED both count as pending, while a
// NOT_TRAINED file adds to total and characters but to no bucket. Example: COMPLETED, QUEUED,
// NOT_TRAINED and one page give total 3, indexed 1, pending 1, processing 0, failed 0.
json documentAnalytics(const std::vector<LibraryEntry>& entries) {
  std::int64_t files = 0, characters = 0, indexed = 0, pending = 0, processing = 0, failed = 0;
  for (const auto& entry : entries) {
    if (entry.isWebPage) continue;
    ++files;
    characters += entry.charCount;
    if (entry.status == "COMPLETED") ++indexed;
    if (entry.status == "PENDING" || entry.status == "QUEUED") ++pending;
    if (entry.status == "PROCESSING") ++processing;
    if (entry.status == "FAILED") ++failed;
  }
  return {{"documentFileCount", {{"count", files}}},
          {"characterUsage", {{"files", characters}}},
          {"fileStats",
           {{"total", files},
            {"indexed", indexed},
            {"pending", pending},
            {"processing", processing},
            {"failed", failed}}}};
}

}  // namespace palvinor::sandbox
