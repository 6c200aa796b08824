/*
 * Crawls a site breadth-first through an injected fetcher and reads links and titles by scanning
 * raw HTML. resolve lets libcurl's parser join relative links, strips query and fragment, rejects
 * schemes other than http(s) and fills in default ports. That gives every address one form that
 * can be compared part by part. crawlSite passes each fetched page to textOfHtml, pageTitleOf and
 * linksOf. pathOnHost uses the same resolution to recognize addresses of the local server.
 */
#include "knowledge/site_crawler.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "knowledge/text_extraction.hpp"

namespace palvinor::sandbox {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct ParsedUrl {
  std::string scheme;
  std::string host;
  std::string port;
  std::string path;
  std::string whole;  // without query and fragment
};

std::string part(CURLU* url, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return "";
  std::string out = value;
  curl_free(value);
  return out;
}

// `href` resolved against `base` (absolute when `base` is empty), or nothing when it is not
// an http(s) address. libcurl's parser does the resolution, so "../", "//host" and the
// like mean what a browser takes them to mean.
std::optional<ParsedUrl> resolve(const std::string& base, const std::string& href) {
  const UrlHandle url(curl_url());
  if (!url) return std::nullopt;
  if (!base.empty() && curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  if (curl_url_set(url.get(), CURLUPART_URL, href.c_str(), 0) != CURLUE_OK) return std::nullopt;
  // Clearing query and fragment before reading the whole URL makes "/a?x=1#top" and "/a" one
  // address.
  curl_url_set(url.get(), CURLUPART_QUERY, nullptr, 0);
  curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
  ParsedUrl parsed{part(url.get(), CURLUPART_SCHEME), part(url.get(), CURLUPART_HOST),
                   part(url.get(), CURLUPART_PORT), part(url.get(), CURLUPART_PATH), ""};
  if (parsed.scheme != "http" && parsed.scheme != "https") return std::nullopt;
  char* whole = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &whole, 0) != CURLUE_OK) return std::nullopt;
  parsed.whole = whole;
  curl_free(whole);
  return parsed;
}

std::string asciiLower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// The value of attribute `name` inside one start tag (`<a class=x href="…">`).
std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
  const auto lowered = asciiLower(tag);
  for (auto at = lowered.find(name); at != std::string::npos; at = lowered.find(name, at + 1)) {
    // The name must follow whitespace, so "data-href" is not taken for "href". Offsets found in
    // the lower-cased copy index the original tag, since lower-casing keeps the length.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(lowered[at - 1]))) continue;
    auto i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    // A bare attribute without '=' is skipped, and the search moves to the next occurrence.
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size()) return std::nullopt;
    // A quoted value runs to the matching quote, and an unclosed quote gives nothing. An unquoted
    // value ends at whitespace or '>'.
    if (tag[i] == '"' || tag[i] == '\'') {
      const auto end = tag.find(tag[i], i + 1);
      return end == std::string::npos ? std::nullopt
                                      : std::optional(tag.substr(i + 1, end - i - 1));
    }
    const auto end = tag.find_first_of(" \t\r\n>", i);
    return tag.substr(i, end == std::string::npos ? std::string::npos : end - i);
  }
  return std::nullopt;
}

std::string pageTitleOf(const std::string& html) {
  const auto lowered = asciiLower(html);
  const auto open = lowered.find("<title");
  if (open == std::string::npos) return "";
  const auto start = lowered.find('>', open);
  const auto end = lowered.find("</title>", start);
  if (start == std::string::npos || end == std::string::npos) return "";
  return textOfHtml(html.substr(start + 1, end - start - 1));
}

// The path up to and including its last slash: "/docs/guide.html" -> "/docs/", "/docs" -> "/".
std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

std::optional<std::string> pathOnHost(const std::string& url, const std::string& hostAndPort) {
  const auto parsed = resolve("", url);
  const auto own = resolve("", "http://" + hostAndPort + "/");
  if (!parsed || !own || parsed->scheme != "http" || parsed->port != own->port) return std::nullopt;
  const auto loopback = [](const std::string& host) {
    const auto name = asciiLower(host);
    return name == "127.0.0.1" || name == "localhost";
  };
  const bool sameHost = asciiLower(parsed->host) == asciiLower(own->host) ||
                        (loopback(parsed->host) && loopback(own->host));
  return sameHost ? std::optional(parsed->path) : std::nullopt;
}

std::vector<std::string> linksOf(const std::string& html, const std::string& pageUrl) {
  std::vector<std::string> out;
  const auto lowered = asciiLower(html);
  for (auto at = lowered.find("<a"); at != std::string::npos; at = lowered.find("<a", at + 2)) {
    // Whitespace must follow "<a", so "<abbr>" and a bare "<a>" are passed over.
    if (at + 2 >= lowered.size() || !std::isspace(static_cast<unsigned char>(lowered[at + 2]))) {
      continue;
    }
    const auto end = html.find('>', at);
    if (end == std::string::npos) break;
    const auto href = attribute(html.substr(at, end - at), "href");
    if (!href) continue;
    if (auto target = resolve(pageUrl, *href)) out.push_back(target->whole);
  }
  return out;
}

std::vector<WebPage> crawlSite(const std::string& startUrl, const CrawlLimits& limits,
                               const PageFetcher& fetch) {
  const auto start = resolve("", startUrl);
  if (!start) return {};
  const auto folder = folderOf(start->path);
  const auto sameSite = [&](const ParsedUrl& url) {
    return url.scheme == start->scheme && asciiLower(url.host) == asciiLower(start->host) &&
           url.port == start->port && url.path.starts_with(folder);
  };

  std::vector<WebPage> pages;
  // Addresses are marked seen when queued, so each one is fetched at most once however many pages
  // link to it.
  std::set<std::string> seen{start->whole};
  // "/docs/" and "/docs/index.html" are one page under two addresses: kept once.
  std::set<std::string> texts;
  std::deque<std::pair<std::string, int>> queue{{start->whole, 0}};
  // maxPages counts pages kept, not fetches, so missing, empty or repeated pages do not use it up.
  while (!queue.empty() && static_cast<int>(pages.size()) < limits.maxPages) {
    auto [url, depth] = std::move(queue.front());
    queue.pop_front();
    const auto html = fetch(url);
    if (!html) continue;
    auto text = textOfHtml(*html);
    if (!text.empty() && texts.insert(text).second) {
      auto title = pageTitleOf(*html);
      pages.push_back({url, title.empty() ? url : std::move(title), std::move(text)});
    }
    // A page at maxDepth is still fetched and kept; only its links are not followed.
    if (depth >= limits.maxDepth) continue;
    for (const auto& link : linksOf(*html, url)) {
      // linksOf returns strings, so each one is parsed again to compare its parts with the start
      // page.
      const auto target = resolve("", link);
      if (!target || !sameSite(*target) || !seen.insert(target->whole).second) continue;
      queue.emplace_back(target->whole, depth + 1);
    }
  }
  return pages;
}

}  // namespace palvinor::sandbox
