#include "lib/entry_page.hpp"

#include <gtest/gtest.h>

namespace palvinor {
namespace {

TEST(EntryPage, CutsTheSignedOutScreenOnlyWhenBothMarkersStandInOrder) {
  struct Case {
    const char* page;
    const char* expected;
  };
  const Case cases[] = {
      {R"(<div id="root"><!--signed-out--><main>Sign in</main><!--/signed-out--></div>)",
       R"(<div id="root"></div>)"},
      // Only the first pair goes; a later copy of the text is page content.
      {"a<!--signed-out-->x<!--/signed-out-->b<!--/signed-out-->", "ab<!--/signed-out-->"},
      {"<!--signed-out--><!--/signed-out-->", ""},
      // Incomplete or reversed markers leave the page alone rather than cut to its end.
      {"<div><!--signed-out--><main>", "<div><!--signed-out--><main>"},
      {"<!--/signed-out-->x<!--signed-out-->", "<!--/signed-out-->x<!--signed-out-->"},
      {"<div id=\"root\"></div>", "<div id=\"root\"></div>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(withoutSignedOutScreen(c.page), c.expected);
  }
}

TEST(EntryPage, KnowsTheEntryPaths) {
  for (const char* path : {"", "/", "/index.html"}) EXPECT_TRUE(isEntryPagePath(path)) << path;
  for (const char* path : {"/index.htm", "/assets/index.js", "/index.html/x", "index.html"})
    EXPECT_FALSE(isEntryPagePath(path)) << path;
}

}  // namespace
}  // namespace palvinor
