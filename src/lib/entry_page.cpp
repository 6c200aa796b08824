/*
 * Cuts the prerendered signed-out screen out of the entry page and recognises the paths that name
 * the entry page.
 */
#include "lib/entry_page.hpp"

namespace palvinor {

std::string withoutSignedOutScreen(std::string page) {
  const auto start = page.find(kSignedOutStart);
  if (start == std::string::npos) return page;
  const auto end = page.find(kSignedOutEnd, start + kSignedOutStart.size());
  if (end == std::string::npos) return page;
  // The erase removes both markers as well; for example, "a<!--signed-out-->b<!--/signed-out-->c"
  // becomes "ac".
  page.erase(start, end + kSignedOutEnd.size() - start);
  return page;
}

bool isEntryPagePath(std::string_view path) {
  return path.empty() || path == "/" || path == "/index.html";
}

}  // namespace palvinor
