#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "commands/export/export_name.hpp"
#include "harness_process.hpp"

namespace palvinor {
namespace {

using nlohmann::json;
using testing::harnessBinary;
using testing::HarnessProcess;

struct NameCase {
  std::string suggested;
  std::string proposed;
};

TEST(ExportName, CleansTheSuggestedName) {
  const std::string hundredEighty = std::string(180, 'a');
  const NameCase cases[] = {
      {"a:b*c?.csv", "abc.csv"},
      {"conversation-65f0.csv", "conversation-65f0.csv"},
      {"q\"u<o>t/e\\s|.csv", "quotes.csv"},
      {"  ..report.csv  ", "report.csv"},
      {"\"*/:<>?\\|", "export.csv"},
      {"...", "export.csv"},
      // Dots and white space go in turns until neither leads.
      {". . .", "export.csv"},
      {" . .x.csv", "x.csv"},
      {"   ", "export.csv"},
      {"", "export.csv"},
      // 120 characters are taken before trimming: the trailing name is cut off.
      {std::string(119, ' ') + "x" + "tail.csv", "x"},
      {hundredEighty, std::string(120, 'a')},
      // Forbidden characters do not count towards the 120.
      {std::string(10, ':') + std::string(130, 'b'), std::string(120, 'b')},
      // Characters, not bytes: 130 two-byte "é" keep 120 of them.
      {[] {
         std::string s;
         for (int i = 0; i < 130; ++i) s += "é";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 120; ++i) s += "é";
         return s;
       }()},
      // Unicode white space is trimmed; control characters inside stay.
      {"\u00a0\u3000Bericht\tQ1.csv\u2003", "Bericht\tQ1.csv"},
      {". hidden", "hidden"},
      // A stray lead byte does not hide a separator or NUL in a made-up sequence.
      {"\xE0/../x.csv", "\xE0..x.csv"},
      {std::string("a\0b.csv", 7), "ab.csv"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cleanExportName(c.suggested), c.proposed) << "suggested: " << c.suggested;
  }
}

class ExportFileCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("palvinor-export-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs one export through the harness with the save dialog answering `answer`;
  // answers the command's reply line and the dialog's proposed name.
  std::pair<json, json> exportWith(const std::string& answer, const json& args) {
    HarnessProcess harness({harnessBinary(), "--credentials", "memory", "--save-answer", answer});
    json reply = harness.invoke(1, "export_file", args);
    json proposed;
    for (const auto& line : harness.skipped) {
      if (line.contains("saveDialog")) proposed = line["saveDialog"];
    }
    harness.closeInput();
    EXPECT_EQ(harness.wait(), 0);
    return {reply, proposed};
  }

  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path folder_;
};

TEST_F(ExportFileCommand, WritesTheContentsByteForByteUnderTheCleanedName) {
  // Non-ASCII text, CRLF and LF mixed, no byte-order mark added.
  const std::string contents = "name,city\r\n\"Zoë\",Köln\n\"李\",東京\r\n";
  auto [reply, proposed] = exportWith(
      folder_.string(), {{"suggestedName", "leads:2026/12.csv"}, {"contents", contents}});
  EXPECT_EQ(reply, json({{"id", 1}, {"ok", true}}));
  EXPECT_EQ(proposed, "leads202612.csv");
  EXPECT_EQ(read(folder_ / "leads202612.csv"), contents);
}

TEST_F(ExportFileCommand, ReplacesAnExistingFile) {
  const auto target = folder_ / "report.csv";
  std::ofstream(target) << "an older and much longer export that must not survive\n";
  auto [reply, proposed] =
      exportWith(target.string(), {{"suggestedName", "report.csv"}, {"contents", "a,b\n"}});
  EXPECT_EQ(reply, json({{"id", 1}, {"ok", true}}));
  EXPECT_EQ(read(target), "a,b\n");
}

TEST_F(ExportFileCommand, CancellingAnswersFalseAndWritesNothing) {
  auto [reply, proposed] = exportWith("cancel", {{"suggestedName", "x.csv"}, {"contents", "a"}});
  EXPECT_EQ(reply, json({{"id", 1}, {"ok", false}}));
  EXPECT_EQ(proposed, "x.csv");
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(ExportFileCommand, FailuresComeBackAsPathAndWriteErrors) {
  auto [notLocal, _] =
      exportWith("sftp://host/x.csv", {{"suggestedName", "x.csv"}, {"contents", "a"}});
  EXPECT_EQ(notLocal, json({{"id", 1}, {"err", "path: not a local file: sftp://host/x.csv"}}));

  auto [missingFolder, __] = exportWith((folder_ / "no" / "such" / "x.csv").string(),
                                        {{"suggestedName", "x.csv"}, {"contents", "a"}});
  EXPECT_EQ(missingFolder, json({{"id", 1}, {"err", "write: No such file or directory"}}));

  // Unwritable even for root: the "folder" is a file.
  std::ofstream(folder_ / "plain-file") << "x";
  auto [underAFile, ___] = exportWith((folder_ / "plain-file" / "x.csv").string(),
                                      {{"suggestedName", "x.csv"}, {"contents", "a"}});
  EXPECT_EQ(underAFile, json({{"id", 1}, {"err", "write: Not a directory"}}));

  auto [badArgs, ____] = exportWith("cancel", {{"suggestedName", 7}});
  EXPECT_EQ(
      badArgs,
      json({{"id", 1},
            {"err", "invalid args for command export_file: suggestedName must be a string"}}));
}

}  // namespace
}  // namespace palvinor
