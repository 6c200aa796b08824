/*
 * Checks ensurePrivateFolder and writePrivateFile on a real POSIX filesystem. Folders are created,
 * or narrowed, to mode 0700. Files are written with mode 0600 and replace any old entry of the
 * same name. A symlink, plain file or folder others can read, found where a folder should be, is
 * refused rather than followed or used. Each test gets its own scratch tree under the temp folder,
 * with an elsewhere folder that must stay untouched.
 */
#include "lib/private_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace palvinor {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  // lstat reads a link itself rather than its target; the mask keeps the permission bits plus
  // setuid, setgid and sticky.
  return info.st_mode & 07777;
}

// A scratch folder per test; `elsewhere` stands for a place another user
// would like the app to write into.
class PrivateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so tests and concurrent runs do not
    // collide; any tree left by an earlier run is removed first.
    root_ = fs::temp_directory_path() /
            ("palvinor-private-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(elsewhere());
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path elsewhere() const { return root_ / "elsewhere"; }

  fs::path root_;
};

TEST_F(PrivateFiles, CreatesTheFolderAndItsMissingParentsOwnerOnly) {
  const auto folder = root_ / "home" / ".local" / "share" / "com.palvinor.desktop";
  ASSERT_TRUE(ensurePrivateFolder(folder.string()).ok());
  EXPECT_EQ(modeOf(folder), 0700u);
  // Parents created on the way, such as .local, also get 0700, not the process umask.
  EXPECT_EQ(modeOf(root_ / "home" / ".local"), 0700u);
  // Again on the existing folder: nothing to do, still fine.
  EXPECT_TRUE(ensurePrivateFolder(folder.string()).ok());
}

TEST_F(PrivateFiles, NarrowsAnExistingFolderThatOthersCouldRead) {
  const auto folder = root_ / "profile";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(ensurePrivateFolder(folder.string()).ok());
  EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(PrivateFiles, RefusesALinkOrAFileWhereTheFolderGoes) {
  const auto linked = root_ / "linked";
  // The link points at an existing directory, yet it is refused with a non-empty error.
  fs::create_directory_symlink(elsewhere(), linked);
  ::chmod(elsewhere().c_str(), 0755);
  auto made = ensurePrivateFolder(linked.string());
  EXPECT_FALSE(made.ok());
  // error() is read only when the result failed.
  EXPECT_NE(made.ok() ? std::string() : made.error(), "");
  // The link's target was neither narrowed nor used.
  EXPECT_EQ(modeOf(elsewhere()), 0755u);

  const auto dangling = root_ / "dangling";
  // A dangling link is refused as well, and nothing is created at its target.
  fs::create_symlink(elsewhere() / "not-yet", dangling);
  EXPECT_FALSE(ensurePrivateFolder(dangling.string()).ok());
  EXPECT_FALSE(fs::exists(elsewhere() / "not-yet"));

  const auto plainFile = root_ / "plain";
  writeText(plainFile, "x");
  // A regular file at the folder path also fails.
  EXPECT_FALSE(ensurePrivateFolder(plainFile.string()).ok());
}

TEST_F(PrivateFiles, WritesAnOwnerOnlyFileAndReplacesTheOldOne) {
  const auto folder = root_ / "cache";
  ASSERT_TRUE(ensurePrivateFolder(folder.string()).ok());
  ASSERT_TRUE(writePrivateFile(folder.string(), "icon.png", "first").ok());
  // The length-7 constructor keeps the bytes after the NUL, so the check shows the write is
  // binary-safe and replaces the earlier content.
  ASSERT_TRUE(writePrivateFile(folder.string(), "icon.png", std::string("se\0cond", 7)).ok());
  EXPECT_EQ(contentOf(folder / "icon.png"), std::string("se\0cond", 7));
  EXPECT_EQ(modeOf(folder / "icon.png"), 0600u);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(PrivateFiles, ReplacesALinkPlantedAtTheFileNameInsteadOfWritingThroughIt) {
  const auto folder = root_ / "cache";
  ASSERT_TRUE(ensurePrivateFolder(folder.string()).ok());
  const auto victim = elsewhere() / "victim";
  writeText(victim, "untouched");
  // One link points at an existing file and the other at a path that does not exist yet.
  fs::create_symlink(victim, folder / "icon.png");
  fs::create_symlink(elsewhere() / "created-through-link", folder / "other.png");

  ASSERT_TRUE(writePrivateFile(folder.string(), "icon.png", "ours").ok());
  ASSERT_TRUE(writePrivateFile(folder.string(), "other.png", "ours").ok());

  EXPECT_EQ(contentOf(victim), "untouched");
  EXPECT_FALSE(fs::exists(elsewhere() / "created-through-link"));
  // Each planted link is replaced by a regular file with mode 0600, while the victim keeps its
  // text.
  EXPECT_FALSE(fs::is_symlink(folder / "icon.png"));
  EXPECT_EQ(contentOf(folder / "icon.png"), "ours");
  EXPECT_EQ(modeOf(folder / "icon.png"), 0600u);
}

TEST_F(PrivateFiles, WritesOnlyIntoAPrivateFolderOfOurs) {
  const auto linked = root_ / "linked";
  fs::create_directory_symlink(elsewhere(), linked);
  const auto open = root_ / "open";
  fs::create_directory(open);
  ::chmod(open.c_str(), 0755);
  const auto folder = root_ / "private";
  ASSERT_TRUE(ensurePrivateFolder(folder.string()).ok());
  struct Case {
    fs::path folder;
    const char* name;
  };
  // Refused cases are a folder that is a symlink, a folder mode 0755, a missing folder, a name
  // with a ".." segment, ".." itself and an empty name.
  const Case refused[] = {
      {linked, "icon.png"},      {open, "icon.png"}, {root_ / "missing", "icon.png"},
      {folder, "../escape.png"}, {folder, ".."},     {folder, ""},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(writePrivateFile(c.folder.string(), c.name, "x").ok())
        << c.folder << " " << c.name;
  }
  // The refusals leave no file in either foreign folder and none above the private one.
  EXPECT_TRUE(fs::is_empty(elsewhere()));
  EXPECT_TRUE(fs::is_empty(open));
  EXPECT_FALSE(fs::exists(root_ / "escape.png"));
}

}  // namespace
}  // namespace palvinor
