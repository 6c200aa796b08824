#pragma once

#include <optional>
#include <string>

namespace palvinor::sandbox {

// A small help-centre web site the sandbox serves under /demo-site/, so a crawl started
// from the app has a real site to walk without reaching the internet: nested folders, a
// page that links back, an external link, a missing page and links outside the folder.
inline constexpr const char* kDemoSiteRoot = "/demo-site/";

// The page's HTML for a path under kDemoSiteRoot ("/demo-site/" is its index), or nothing.
std::optional<std::string> demoSitePage(const std::string& path);

}  // namespace palvinor::sandbox
