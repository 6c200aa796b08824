/*
 * Checks the compiled-in asset table against the built UI folder named by PALVINOR_UI_DIST. Each
 * file on disk must be found by its "/"-rooted path, decompress to the same bytes and carry the
 * media type that mediaTypeForPath gives, and the embedded paths must be exactly the paths on
 * disk. It also checks lookup rules, the entry page's inline scripts and signed-out screen, and
 * media types by extension.
 */
#include "assets/embedded_assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "lib/csp.hpp"
#include "lib/entry_page.hpp"
#include "lib/media_types.hpp"

namespace palvinor {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  // Binary mode keeps the bytes exactly as stored, so comparisons are not changed by newline
  // translation.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(EmbeddedAssets, EveryBuiltFileRoundTripsByteForByte) {
  const fs::path dist = PALVINOR_UI_DIST;
  std::set<std::string> onDisk;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    // generic_string uses forward slashes on every platform, so dist/brand/icon.png becomes the
    // key "/brand/icon.png".
    std::string path = "/" + fs::relative(entry.path(), dist).generic_string();
    onDisk.insert(path);
    const auto* asset = assets::find(path);
    ASSERT_NE(asset, nullptr) << path;
    auto bytes = assets::decompress(*asset);
    ASSERT_TRUE(bytes.has_value()) << path;
    EXPECT_EQ(*bytes, readFile(entry.path())) << path;
    EXPECT_EQ(asset->mediaType, mediaTypeForPath(path)) << path;
    // The compressed form may exceed the raw size by less than 64 bytes, which bounds the overhead
    // for files that do not compress.
    EXPECT_LT(asset->compressedSize, asset->size + 64) << path;
  }
  std::set<std::string> embedded;
  for (const auto& asset : assets::all()) embedded.insert(std::string(asset.path));
  EXPECT_EQ(embedded, onDisk) << "the table must hold exactly the built files";
}

TEST(EmbeddedAssets, HoldsTheEntryAndTheBrandImages) {
  for (const char* path : {"/index.html", "/brand/logo.png", "/brand/logo-white.png",
                           "/brand/icon.png", "/brand/sidebar-img.jpg"}) {
    EXPECT_NE(assets::find(path), nullptr) << path;
  }
  // "/" is an alias for the entry page, but a trailing slash or a ".." segment is not normalized,
  // and lookup returns null.
  EXPECT_EQ(assets::find("/"), assets::find("/index.html"));
  EXPECT_EQ(assets::find("/nope.js"), nullptr);
  EXPECT_EQ(assets::find("/index.html/"), nullptr);
  EXPECT_EQ(assets::find("/../index.html"), nullptr);
}

TEST(EmbeddedAssets, TheEntryPageCarriesTheSignedOutScreenAndPaintsWithoutARequest) {
  auto html = assets::decompress(*assets::find("/index.html"));
  ASSERT_TRUE(html.has_value());
  auto count = [&](const std::string& needle) {
    size_t n = 0;
    // The search resumes one past each match, so overlapping occurrences are counted too.
    for (size_t at = html->find(needle); at != std::string::npos; at = html->find(needle, at + 1))
      ++n;
    return n;
  };
  EXPECT_NE(html->find("<title>Palvinor</title>"), std::string::npos);
  // Two inline scripts, both admitted by hash: the theme, set before the first
  // paint, and the loader that adds the app's module after it. The stylesheet
  // is inline too, so the first paint waits for no request.
  EXPECT_EQ(count("<script"), 2u);
  // Both scripts must be attribute-free inline scripts, so each one yields a hash.
  EXPECT_EQ(inlineScriptHashes(*html).size(), 2u);
  EXPECT_EQ(count("rel=\"stylesheet\""), 0u);
  EXPECT_NE(html->find("<style>"), std::string::npos);
  EXPECT_EQ(html->find("src=\"/static/theme.js\""), std::string::npos);
  // The sign-in screen is in the page itself, and cutting it out leaves an empty root.
  EXPECT_EQ(count(std::string(kSignedOutStart)), 1u);
  EXPECT_NE(html->find("Welcome to AI Chatbot Hub"), std::string::npos);
  const auto cut = withoutSignedOutScreen(*html);
  EXPECT_NE(cut.find("<div id=\"root\"></div>"), std::string::npos);
  EXPECT_EQ(cut.find("Welcome to AI Chatbot Hub"), std::string::npos);
}

TEST(MediaTypes, ByExtension) {
  EXPECT_EQ(mediaTypeForPath("/index.html"), "text/html; charset=utf-8");
  // Extensions match case-insensitively; a dot in a folder name does not count when the file
  // itself has no extension.
  EXPECT_EQ(mediaTypeForPath("/assets/a.JS"), "text/javascript; charset=utf-8");
  EXPECT_EQ(mediaTypeForPath("/brand/sidebar-img.jpg"), "image/jpeg");
  EXPECT_EQ(mediaTypeForPath("/assets.d/noext"), "application/octet-stream");
}

}  // namespace
}  // namespace palvinor
