/*
 * Serves six fixed help-centre pages from a constant table. demoSitePage strips kDemoSiteRoot from
 * the requested path, looks the rest up among the table's paths and wraps the matching body in a
 * full HTML document with the page's title.
 */
#include "knowledge/demo_site.hpp"

#include <array>
#include <string_view>

namespace palvinor::sandbox {
namespace {

// The path is relative to kDemoSiteRoot; the title goes into the document's title element and the
// body into its body element.
struct SitePage {
  std::string_view path;
  std::string_view title;
  std::string_view body;
};

// The links give a crawler cases to handle. They include fragments and a query string, a nested
// folder with "../" links back, retired.html (which is not in the table), an absolute path outside
// the folder, an external site and a mailto link.
constexpr std::array<SitePage, 6> kPages{{
    {"index.html", "Northwind Audio help centre",
     "<h1>Northwind Audio help centre</h1>"
     "<p>Answers about shipping, exchanges, the warranty and our shops.</p>"
     "<ul><li><a href=\"shipping.html\">Shipping</a></li>"
     "<li><a href='shipping.html#rates'>Shipping rates</a></li>"
     "<li><a href=\"exchanges/colour.html\">Swapping a colour</a></li>"
     "<li><a href=\"warranty.html?from=index\">Warranty</a></li>"
     "<li><a href=\"shops.html\">Shops</a></li>"
     "<li><a href=\"retired.html\">Retired products</a></li></ul>"
     "<p><a href=\"https://partners.example.net/northwind\">Partner offers</a> · "
     "<a href=\"mailto:help@northwind.example\">E-mail us</a> · "
     "<a href=\"/auth/me\">Your account</a></p>"},
    {"shipping.html", "Shipping",
     "<h1 id=rates>Shipping</h1>"
     "<p>Northwind Audio ships headphones by courier: standard delivery takes four working days "
     "and costs $6, next-day delivery costs $15.</p>"
     "<p><a href=\"index.html\">Help centre</a></p>"},
    {"exchanges/colour.html", "Swapping a colour",
     "<h1>Swapping a colour</h1>"
     "<p>Northwind headphones can be swapped for another colour within 45 days, free of "
     "charge, as long as the ear cushions are unused.</p>"
     "<p><a href=\"../warranty.html\">Warranty</a> · <a href=\"../index.html\">Help "
     "centre</a></p>"},
    {"warranty.html", "Warranty",
     "<h1>Warranty</h1>"
     "<p>Every Northwind headset carries a three-year warranty covering the hinges, the cable "
     "and the drivers.</p>"},
    {"shops.html", "Shops",
     "<h1>Shops</h1><p>Visit our shops:</p>"
     "<p><a href=\"shops/lisbon.html\">Lisbon</a></p>"},
    {"shops/lisbon.html", "Lisbon shop",
     "<h1>Lisbon shop</h1>"
     "<p>The Northwind shop in Lisbon, Rua Augusta 88, opens from 10:00 to 19:00 and has a "
     "listening booth.</p>"},
}};

}  // namespace

std::optional<std::string> demoSitePage(const std::string& path) {
  const std::string_view root = kDemoSiteRoot;
  // "/demo-site" without its trailing slash, or any other prefix, gives nothing.
  if (!path.starts_with(root)) return std::nullopt;
  auto relative = std::string_view(path).substr(root.size());
  // The root itself serves the index page.
  if (relative.empty()) relative = "index.html";
  // Matching is exact. Any query or fragment must already be gone from `path`, and a name not in
  // the table, such as retired.html, gives nothing.
  for (const auto& page : kPages) {
    if (page.path != relative) continue;
    return "<!doctype html><html lang=en><head><meta charset=utf-8><title>" +
           std::string(page.title) + "</title></head><body>" + std::string(page.body) +
           "</body></html>";
  }
  return std::nullopt;
}

}  // namespace palvinor::sandbox
