#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "knowledge/knowledge_store.hpp"

namespace palvinor::sandbox {

// What a web server answered for a page: its HTML, or nothing for a page that is not there.
using PageFetcher = std::function<std::optional<std::string>(const std::string& url)>;

struct CrawlLimits {
  int maxDepth = 3;  // 0: the start page alone
  int maxPages = 50;
};

// A breadth-first crawl from `startUrl`: links are followed only to pages of the same origin
// whose path lies under the start page's folder, each page once, fragments and queries
// dropped; a page that is missing, holds no text or repeats one already found is skipped. Pages
// come back in the order they were found, with their <title> (else their address) and readable
// text.
std::vector<WebPage> crawlSite(const std::string& startUrl, const CrawlLimits& limits,
                               const PageFetcher& fetch);

// The path of `url` when it addresses the server at `hostAndPort` ("127.0.0.1:5000"; the two
// loopback names stand for each other) over http; nothing for any other address.
std::optional<std::string> pathOnHost(const std::string& url, const std::string& hostAndPort);

// The addresses an HTML page links to (`<a href>`), resolved against `pageUrl`; only http(s).
std::vector<std::string> linksOf(const std::string& html, const std::string& pageUrl);

}  // namespace palvinor::sandbox
