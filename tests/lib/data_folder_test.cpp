/*
 * Checks the data-folder paths derived from environment variables, which are read through an
 * EnvLookup function so the tests can pass a map instead of the process environment.
 * webview2DataFolderToSet returns a folder only when the variable should be set; the Linux helpers
 * choose an XDG folder or fall back to HOME.
 */
#include "lib/data_folder.hpp"

#include <gtest/gtest.h>

#include <map>

namespace palvinor {
namespace {

// The map is copied into the lambda so the lookup outlives the argument; an unset name yields
// nullopt.
EnvLookup envOf(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto found = vars.find(name);
    if (found == vars.end()) return std::nullopt;
    return found->second;
  };
}

TEST(WebView2DataFolder, FollowsTheEnvironmentRule) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::optional<std::string> expected;
  };
  // Any WEBVIEW2_USER_DATA_FOLDER value, even an empty one, means nothing is set. Otherwise the
  // folder is LOCALAPPDATA plus "/com.palvinor.desktop/EBWebView", and without LOCALAPPDATA there
  // is none.
  const Case cases[] = {
      {"built from LOCALAPPDATA",
       {{"LOCALAPPDATA", "/users/ann/AppData/Local"}},
       "/users/ann/AppData/Local/com.palvinor.desktop/EBWebView"},
      {"already set", {{"WEBVIEW2_USER_DATA_FOLDER", "/x"}, {"LOCALAPPDATA", "/l"}}, std::nullopt},
      {"set but empty is left alone",
       {{"WEBVIEW2_USER_DATA_FOLDER", ""}, {"LOCALAPPDATA", "/l"}},
       std::nullopt},
      {"no LOCALAPPDATA", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(webview2DataFolderToSet(envOf(c.env)), c.expected) << c.name;
  }
}

TEST(LinuxDataFolder, UsesTheXdgDataHomeOrHome) {
  // XDG_DATA_HOME "/d" gives "/d/com.palvinor.desktop"; without it, HOME "/h" gives
  // "/h/.local/share/com.palvinor.desktop".
  EXPECT_EQ(linuxWebviewDataFolder(envOf({{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}})),
            "/d/com.palvinor.desktop");
  EXPECT_EQ(linuxWebviewDataFolder(envOf({{"HOME", "/h"}})),
            "/h/.local/share/com.palvinor.desktop");
  // A relative or empty XDG value is invalid and ignored.
  EXPECT_EQ(linuxWebviewDataFolder(envOf({{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}})),
            "/h/.local/share/com.palvinor.desktop");
  // The cache folder follows the same rule with XDG_CACHE_HOME and HOME/.cache; an empty value
  // counts as unset.
  EXPECT_EQ(linuxWebviewCacheFolder(envOf({{"XDG_CACHE_HOME", ""}, {"HOME", "/h"}})),
            "/h/.cache/com.palvinor.desktop");
}

}  // namespace
}  // namespace palvinor
