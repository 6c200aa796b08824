// The update service through the harness, with the sandbox as the download
// host and a minisign key made for the test (no key is committed).
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "harness_process.hpp"
#include "lib/updates/minisign.hpp"
#include "lib/updates/version_order.hpp"

namespace palvinor {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::harnessBinary;
using testing::HarnessProcess;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

void run(const std::string& command) {
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1 </dev/null").c_str()), 0) << command;
}

// A folder with a fresh key pair (the public key file base64 encoded, as the
// build configuration holds it) and a way to sign packages with it.
struct SigningFolder {
  fs::path dir;
  std::string publicKey;

  explicit SigningFolder(const std::string& name) {
    dir = fs::temp_directory_path() / ("palvinor-updates-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "served");
    run("minisign -G -W -f -p " + (dir / "key.pub").string() + " -s " + (dir / "key.sec").string());
    publicKey = base64(readFile(dir / "key.pub"));
  }
  ~SigningFolder() { fs::remove_all(dir); }

  // Signs `contents`; answers the .minisig file base64 encoded, as a manifest carries it.
  std::string sign(const std::string& name, const std::string& contents) {
    auto file = dir / "served" / name;
    writeFile(file, contents);
    run("minisign -S -s " + (dir / "key.sec").string() + " -m " + file.string() + " -x " +
        (dir / (name + ".minisig")).string() + " -t 'palvinor " + name + "'");
    return base64(readFile(dir / (name + ".minisig")));
  }
};

std::string package(char fill) { return std::string(200000, fill) + "#!palvinor\n"; }

TEST(Minisign, VerifiesOnlyTheSignedBytesFromTheTrustedKey) {
  if (sodium_init() < 0) GTEST_SKIP();
  SigningFolder signer("unit");
  SigningFolder other("other");
  const std::string data = package('a');
  const std::string signature = signer.sign("p", data);

  EXPECT_TRUE(verifyMinisign(signer.publicKey, signature, data).ok());
  EXPECT_FALSE(verifyMinisign(signer.publicKey, signature, data + "x").ok());
  EXPECT_FALSE(verifyMinisign(other.publicKey, signature, data).ok());
  EXPECT_FALSE(verifyMinisign("", signature, data).ok());
  EXPECT_FALSE(verifyMinisign(signer.publicKey, "", data).ok());

  // The trusted comment is covered by the global signature.
  std::string unpacked(readFile(signer.dir / "p.minisig"));
  auto tampered = std::regex_replace(unpacked, std::regex("trusted comment: palvinor p"),
                                     "trusted comment: palvinor q");
  ASSERT_NE(tampered, unpacked);
  auto refused = verifyMinisign(signer.publicKey, base64(tampered), data);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "the trusted comment's signature does not verify");
}

TEST(VersionOrder, OffersOnlyLaterVersions) {
  struct Case {
    const char* offered;
    bool newer;
  };
  const Case cases[] = {
      {"1.0.3", true},
      {"v1.0.3", true},
      {"1.0.10", true},
      {"2.0.0", true},
      {"1.1.0-beta.1", true},
      {"1.0.2", false},
      {"1.0.1", false},
      {"0.9.9", false},
      {"1.0.2-rc.1", false},
      {"1.0.2+build7", false},
      {"1.0", false},
      {"1.0.x", false},
      {"", false},
      {"1.0.3.1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isNewerVersion(c.offered, "1.0.2"), c.newer) << c.offered;
  EXPECT_TRUE(isNewerVersion("1.1.0", "1.1.0-beta.2"));
  EXPECT_TRUE(isNewerVersion("1.1.0-beta.11", "1.1.0-beta.2"));
  EXPECT_TRUE(isNewerVersion("1.1.0-beta", "1.1.0-alpha.9"));
}

struct UpdateRun {
  SigningFolder signer{"run"};
  fs::path target;
  std::unique_ptr<HarnessProcess> sandbox;
  std::string base;

  UpdateRun() {
    fs::create_directories(signer.dir / "install");
    target = signer.dir / "install" / "palvinor";
    writeFile(target, "old program");
    ::chmod(target.c_str(), 0755);
  }

  void publish(const std::string& version, const std::string& signature) {
    json manifest = {
        {"version", version},
        {"notes", "Fixes."},
        {"pub_date", "2026-12-01T00:00:00Z"},
        {"platforms",
         {{"linux-x86_64", {{"url", "BASE/desktop/files/pkg"}, {"signature", signature}}},
          {"linux-aarch64", {{"url", "BASE/desktop/files/pkg"}, {"signature", signature}}}}}};
    manifestText = manifest.dump();
  }

  void startSandbox() {
    sandbox = std::make_unique<HarnessProcess>(
        std::vector<std::string>{PALVINOR_SANDBOX_BINARY, "--port", "0", "--quiet", "--updates-dir",
                                 (signer.dir / "served").string()});
    auto ready = sandbox->nextMatching([](const json& line) {
      return line.value("unparsed", "").find("listening on") != std::string::npos;
    });
    ASSERT_TRUE(ready);
    std::smatch match;
    std::string text = (*ready)["unparsed"];
    std::regex_search(text, match, std::regex(R"(http://127\.0\.0\.1:\d+)"));
    base = match.str();
    writeFile(signer.dir / "served" / "latest.json",
              std::regex_replace(manifestText, std::regex("BASE"), base));
  }

  HarnessProcess harness(const std::string& key) {
    return HarnessProcess({harnessBinary(), "--update-manifest", base + "/desktop/latest.json",
                           "--update-public-key", key, "--update-target", target.string()});
  }

  std::vector<std::string> installFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(signer.dir / "install")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string manifestText;
};

TEST(UpdateService, AVerifiedPackageReplacesTheProgramWithProgressOnTheWay) {
  UpdateRun update;
  const std::string contents = package('n');
  update.publish("1.0.3", update.signer.sign("pkg", contents));
  ASSERT_NO_FATAL_FAILURE(update.startSandbox());
  auto harness = update.harness(update.signer.publicKey);

  harness.send({{"id", 1}, {"shell", "updater.check"}});
  auto checked = harness.nextMatching([](const json& l) { return l.value("id", 0) == 1; });
  ASSERT_TRUE(checked);
  EXPECT_EQ((*checked)["ok"], json({{"version", "1.0.3"},
                                    {"currentVersion", "1.0.2"},
                                    {"notes", "Fixes."},
                                    {"date", "2026-12-01T00:00:00Z"}}));

  harness.send({{"id", 2}, {"shell", "updater.downloadAndInstall"}});
  std::vector<json> progress;
  std::optional<json> done;
  while (auto line = harness.next(std::chrono::seconds(20))) {
    if (line->value("event", "") == "updater:progress") progress.push_back((*line)["payload"]);
    if (line->value("id", 0) == 2) {
      done = line;
      break;
    }
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(*done, json({{"id", 2}, {"ok", nullptr}}));
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress[0],
            json({{"event", "Started"}, {"data", {{"contentLength", contents.size()}}}}));
  std::size_t received = 0;
  for (std::size_t i = 1; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i]["event"], "Progress");
    received += progress[i]["data"]["chunkLength"].get<std::size_t>();
  }
  EXPECT_EQ(received, contents.size());
  EXPECT_EQ(readFile(update.target), contents);
  struct stat mode {};
  ::stat(update.target.c_str(), &mode);
  EXPECT_EQ(mode.st_mode & 0777, 0755u);
  EXPECT_EQ(update.installFolder(), std::vector<std::string>{"palvinor"});
}

TEST(UpdateService, ASignatureThatDoesNotVerifyInstallsNothing) {
  UpdateRun update;
  // Signed, then changed on the server.
  update.publish("1.0.3", update.signer.sign("pkg", package('s')));
  writeFile(update.signer.dir / "served" / "pkg", package('t'));
  ASSERT_NO_FATAL_FAILURE(update.startSandbox());
  SigningFolder stranger("stranger");

  for (const auto& key : {update.signer.publicKey, stranger.publicKey}) {
    auto harness = update.harness(key);
    harness.send({{"id", 1}, {"shell", "updater.check"}});
    ASSERT_TRUE(harness.nextMatching([](const json& l) { return l.value("id", 0) == 1; }));
    harness.send({{"id", 2}, {"shell", "updater.downloadAndInstall"}});
    auto done = harness.nextMatching([](const json& l) { return l.value("id", 0) == 2; },
                                     std::chrono::seconds(20));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->value("err", "").starts_with("updater: signature: ")) << done->dump();
    EXPECT_EQ(readFile(update.target), "old program");
    EXPECT_EQ(update.installFolder(), std::vector<std::string>{"palvinor"});
  }
}

TEST(UpdateService, NothingNewerOrNoKeyOffersNothing) {
  UpdateRun update;
  update.publish("1.0.2", update.signer.sign("pkg", package('o')));
  ASSERT_NO_FATAL_FAILURE(update.startSandbox());
  auto harness = update.harness(update.signer.publicKey);
  harness.send({{"id", 1}, {"shell", "updater.check"}});
  EXPECT_EQ(harness.nextMatching([](const json& l) { return l.value("id", 0) == 1; }),
            json({{"id", 1}, {"ok", nullptr}}));
  harness.send({{"id", 2}, {"shell", "updater.downloadAndInstall"}});
  EXPECT_EQ(harness.nextMatching([](const json& l) { return l.value("id", 0) == 2; }),
            json({{"id", 2}, {"err", "updater: no update was offered"}}));

  auto unkeyed = update.harness("");
  unkeyed.send({{"id", 1}, {"shell", "updater.check"}});
  EXPECT_EQ(unkeyed.nextMatching([](const json& l) { return l.value("id", 0) == 1; }),
            json({{"id", 1},
                  {"err", "updater: updates are not configured in this build (no public key)"}}));
}

}  // namespace
}  // namespace palvinor
