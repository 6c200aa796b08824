#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.hpp"
#include "db/database.hpp"
#include "http/paging.hpp"
#include "shared/passage.hpp"

namespace palvinor::sandbox {

struct UploadedDocument {
  std::string id;
  std::string fileName;
  std::string s3Uri;
  std::vector<std::string> pages;  // page 1 first
};

struct WebPage {
  std::string url;
  std::string title;
  std::string text;
};

// A bot's training sources: uploaded documents (text per page), crawled web pages
// (with their crawl job), Q&A pairs and text snippets.
class KnowledgeStore {
 public:
  explicit KnowledgeStore(Database& db, Clock clock = systemClock());

  void addDocument(const std::string& chatbotId, const UploadedDocument& document,
                   const std::string& createdAt);
  // A crawl job with the pages it found.
  void addCrawl(const std::string& chatbotId, const std::string& jobId, const std::string& rootUrl,
                const std::vector<WebPage>& pages, const std::string& createdAt);
  void addQna(const std::string& chatbotId, const std::string& id, const std::string& question,
              const std::string& answer, const std::string& createdAt);
  void addText(const std::string& chatbotId, const std::string& id, const std::string& title,
               const std::string& content, const std::string& createdAt);
  // A crawl job started through the API: it finds its pages one a second after a short
  // wait. `pages` are what it found (the sandbox's own site); each is listed and cited from
  // the moment it is found. A site the sandbox cannot reach finds `plannedPages` pages
  // that are counted but hold nothing to train on.
  void startCrawl(const std::string& chatbotId, const std::string& jobId, const std::string& url,
                  const std::vector<WebPage>& pages, int plannedPages);
  // A recording's confirmed transcript: its paragraphs are cited from `readyAt` on, once
  // the training that the confirmation started has had its time.
  void addTranscript(const std::string& chatbotId, const std::string& id, const std::string& title,
                     const std::vector<std::string>& paragraphs, TimePoint createdAt,
                     TimePoint readyAt);
  void removeTranscript(const std::string& chatbotId, const std::string& id);
  bool hasAny(const std::string& chatbotId);

  std::vector<Passage> passages(const std::string& chatbotId);
  // The uploaded document behind an s3 URI of this bot: its file name and full text.
  std::optional<std::pair<std::string, std::string>> documentText(const std::string& chatbotId,
                                                                  const std::string& s3Uri);

  // The knowledge lists: (docs, total).
  std::pair<nlohmann::json, std::int64_t> listCrawlJobs(const std::string& chatbotId,
                                                        const PageQuery& page);
  std::pair<nlohmann::json, std::int64_t> listQna(const std::string& chatbotId,
                                                  const PageQuery& page);
  std::pair<nlohmann::json, std::int64_t> listTexts(const std::string& chatbotId,
                                                    const PageQuery& page);

  static const SortColumns& sortColumns();

 private:
  std::pair<nlohmann::json, std::int64_t> listItems(const std::string& chatbotId,
                                                    const std::string& kinds,
                                                    const PageQuery& page);
  Database& db_;
  Clock clock_;
};

}  // namespace palvinor::sandbox
