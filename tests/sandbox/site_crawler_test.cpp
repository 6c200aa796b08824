/*
 * Checks the site crawler against the built-in demo site instead of the network. ownSite serves a
 * URL only when pathOnHost accepts it for kOwnHost and demoSitePage knows the path. crawlSite
 * receives the start URL, options and this fetch function, and returns the pages it reached in
 * order. linksOf and pathOnHost are checked separately.
 */
#include "knowledge/site_crawler.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "knowledge/demo_site.hpp"

namespace palvinor::sandbox::testing {
namespace {

const std::string kOwnHost = "127.0.0.1:5000";

// Yields nothing for other hosts and for unknown paths, which the crawler then treats as missing
// pages.
std::optional<std::string> ownSite(const std::string& url) {
  const auto path = pathOnHost(url, kOwnHost);
  return path ? demoSitePage(*path) : std::nullopt;
}

// Keeps only the URLs, in crawl order, so order and duplicates can be compared.
std::vector<std::string> urlsOf(const std::vector<WebPage>& pages) {
  std::vector<std::string> out;
  for (const auto& page : pages) out.push_back(page.url);
  return out;
}

TEST(SiteCrawler, WalksTheSiteOnceStayingInsideItsFolder) {
  const auto pages = crawlSite("http://127.0.0.1:5000/demo-site/", {}, ownSite);
  // Breadth first; the fragment and query duplicates, the missing page, the external
  // link, the mail link and the page outside the folder are not among them.
  EXPECT_EQ(urlsOf(pages), (std::vector<std::string>{
                               "http://127.0.0.1:5000/demo-site/",
                               "http://127.0.0.1:5000/demo-site/shipping.html",
                               "http://127.0.0.1:5000/demo-site/exchanges/colour.html",
                               "http://127.0.0.1:5000/demo-site/warranty.html",
                               "http://127.0.0.1:5000/demo-site/shops.html",
                               "http://127.0.0.1:5000/demo-site/shops/lisbon.html",
                           }));
  // Asserted before pages[1] is indexed, so a short result cannot read past the end.
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_EQ(pages[1].title, "Shipping");
  EXPECT_NE(pages[1].text.find("next-day delivery costs $15"), std::string::npos);

  // maxDepth 0 keeps only the start page, and maxPages 2 stops after two pages even though more
  // are linked.
  EXPECT_EQ(crawlSite("http://127.0.0.1:5000/demo-site/", {.maxDepth = 0}, ownSite).size(), 1u);
  EXPECT_EQ(crawlSite("http://127.0.0.1:5000/demo-site/", {.maxPages = 2}, ownSite).size(), 2u);
  // Started inside a subfolder, the crawl stays there.
  EXPECT_EQ(urlsOf(crawlSite("http://127.0.0.1:5000/demo-site/exchanges/colour.html", {}, ownSite)),
            std::vector<std::string>{"http://127.0.0.1:5000/demo-site/exchanges/colour.html"});
}

TEST(SiteCrawler, ResolvesLinksAsABrowserDoes) {
  // Tag and attribute names in any case, single, double or no quotes, and a scheme-relative link
  // are all accepted; the last takes the base page's http scheme. javascript: and mailto: links,
  // href on a tag other than a, and an a without href give no link.
  const auto links = linksOf(
      "<a href=\"../warranty.html\">w</a><A class=x HREF='/top.html'>t</A>"
      "<a href=//cdn.example.org/x.html>c</a><a href=\"javascript:alert(1)\">j</a>"
      "<a href=\"mailto:a@b.example\">m</a><abbr href=\"nope.html\">n</abbr><a name=anchor>",
      "http://127.0.0.1:5000/demo-site/exchanges/colour.html");
  EXPECT_EQ(links, (std::vector<std::string>{"http://127.0.0.1:5000/demo-site/warranty.html",
                                             "http://127.0.0.1:5000/top.html",
                                             "http://cdn.example.org/x.html"}));
}

TEST(SiteCrawler, KnowsOnlyItsOwnHostAsItsOwn) {
  // Host case is ignored, but scheme and port must match. A host that only begins with the own
  // host is not it.
  const std::vector<std::tuple<std::string, std::optional<std::string>>> cases = {
      {"http://127.0.0.1:5000/demo-site/", "/demo-site/"},
      {"http://LOCALHOST:5000/demo-site/a.html", "/demo-site/a.html"},
      {"http://127.0.0.1:5001/demo-site/", std::nullopt},
      {"https://127.0.0.1:5000/demo-site/", std::nullopt},
      {"http://example.com:5000/demo-site/", std::nullopt},
      {"http://127.0.0.1.example.com:5000/", std::nullopt},
  };
  for (const auto& [url, path] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(pathOnHost(url, kOwnHost), path);
  }
}

}  // namespace
}  // namespace palvinor::sandbox::testing
