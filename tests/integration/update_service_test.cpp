// The update service through the harness, with the sandbox as the download
// host and a minisign key made for the test (no key is committed).
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "build_config.hpp"
#include "harness_process.hpp"
#include "lib/http_client.hpp"
#include "lib/updates/minisign.hpp"
#include "lib/updates/update_manifest.hpp"
#include "lib/updates/updater.hpp"
#include "lib/updates/version_order.hpp"

namespace palvinor {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::harnessBinary;
using testing::HarnessProcess;

// Reads the whole file as raw bytes. A missing file gives an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// Encodes with the original alphabet and padding. libsodium's encoded length counts a terminating
// NUL, which is dropped afterwards.
std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Sizing the output to the text's length is always enough, because decoding shrinks the data. The
// null ignore set means any whitespace or other stray character makes the decode fail, and the
// function then returns false. On success, bytes is cut to the decoded length.
bool unbase64(const std::string& text, std::string& bytes) {
  bytes.assign(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  bytes.resize(length);
  return true;
}

// The command's output is discarded and stdin is closed, so a tool that prompts fails instead of
// hanging. A nonzero exit status fails the test. Being an ASSERT, it only returns from this
// helper.
void run(const std::string& command) {
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1 </dev/null").c_str()), 0) << command;
}

// The command's standard output; empty when it fails.
std::string output(const std::string& command) {
  std::string out;
  // Stderr is discarded and stdin is closed, so only the command's standard output is collected.
  FILE* pipe = ::popen((command + " 2>/dev/null </dev/null").c_str(), "r");
  if (!pipe) return out;
  char chunk[4096];
  while (auto read = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, read);
  // Anything already read is thrown away when the command exits nonzero, so callers see empty
  // output for any failure.
  return ::pclose(pipe) == 0 ? out : std::string();
}

// Wraps the text in single quotes so the shell passes the version and the platform as one word
// each.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Another platform than this build's, to sign packages it must refuse.
std::string otherPlatform() {
  // Returns linux-x86_64 on an aarch64 build and linux-aarch64 on any other, so the result never
  // equals this build's key.
  return std::string(currentPlatformKey()) == "linux-aarch64" ? "linux-x86_64" : "linux-aarch64";
}

// A folder with a fresh key pair (the public key file base64 encoded, as the
// build configuration holds it) and a way to sign packages with it.
struct SigningFolder {
  // Unique per name and process id, so the several folders in one test and parallel test runs
  // never share keys.
  fs::path dir;
  // The whole key.pub file, base64 encoded.
  std::string publicKey;

  // Clears any leftovers first, then makes a key pair with minisign. -W leaves the secret key
  // without a password so no prompt appears, and -f overwrites.
  explicit SigningFolder(const std::string& name) {
    dir = fs::temp_directory_path() / ("palvinor-updates-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "served");
    run("minisign -G -W -f -p " + (dir / "key.pub").string() + " -s " + (dir / "key.sec").string());
    publicKey = base64(readFile(dir / "key.pub"));
  }
  ~SigningFolder() { fs::remove_all(dir); }

  // Signs `contents` as `version` for `platform` with scripts/sign-update;
  // answers the .minisig file base64 encoded, as the manifest entry it
  // prints carries it.
  std::string sign(const std::string& name, const std::string& contents,
                   const std::string& version = "1.0.3",
                   const std::string& platform = currentPlatformKey()) {
    // The package is written into the served folder, where the sandbox-based tests also serve it
    // from.
    auto file = dir / "served" / name;
    writeFile(file, contents);
    const std::string url = "https://download.palvinor.com/desktop/" + name;
    // The sign script prints a manifest member, not a whole object. Wrapping it in braces makes it
    // parseable. With exceptions off, bad or empty output (the script failed) parses to a
    // non-object, and sign then returns an empty signature after recording a failure.
    auto printed =
        output(std::string(PALVINOR_SIGN_UPDATE) + " " + quoted(version) + " " + quoted(platform) +
               " " + file.string() + " " + (dir / "key.sec").string() + " " + url);
    auto entry = json::parse("{" + printed + "}", nullptr, false);
    EXPECT_TRUE(entry.is_object()) << printed;
    if (!entry.is_object()) return "";
    EXPECT_EQ(entry[platform]["url"], url);
    // Removes the .minisig beside the package, so the served folder holds only the package itself.
    fs::remove(dir / "served" / (name + ".minisig"));
    return entry[platform]["signature"];
  }

  // Signs with minisign alone, its trusted comment left as minisign makes it.
  std::string signWithDefaultComment(const std::string& name, const std::string& contents) {
    auto file = dir / "served" / name;
    writeFile(file, contents);
    auto signature = dir / (name + ".minisig");
    run("minisign -S -s " + (dir / "key.sec").string() + " -m " + file.string() + " -x " +
        signature.string());
    return base64(readFile(signature));
  }
};

// 200000 fill bytes plus an 11-byte trailer, so 200011 bytes. That is under the 250000-byte limit
// used below, while the 400000-byte body there is over it.
std::string package(char fill) { return std::string(200000, fill) + "#!palvinor\n"; }

// Every minisign check depends on libsodium, so the test is skipped if it cannot be initialised.
TEST(Minisign, VerifiesOnlyTheSignedBytesFromTheTrustedKey) {
  if (sodium_init() < 0) GTEST_SKIP();
  SigningFolder signer("unit");
  SigningFolder other("other");
  const std::string data = package('a');
  const std::string signature = signer.sign("p", data, "1.0.3", "linux-x86_64");

  // On success verifyMinisign returns the trusted comment. The sign script writes it as "version:V
  // platform:P".
  auto verified = verifyMinisign(signer.publicKey, signature, data);
  ASSERT_TRUE(verified.ok()) << verified.error();
  EXPECT_EQ(verified.value(), "version:1.0.3 platform:linux-x86_64");
  // One extra byte of data, another key, an empty key and an empty signature must each fail.
  EXPECT_FALSE(verifyMinisign(signer.publicKey, signature, data + "x").ok());
  EXPECT_FALSE(verifyMinisign(other.publicKey, signature, data).ok());
  EXPECT_FALSE(verifyMinisign("", signature, data).ok());
  EXPECT_FALSE(verifyMinisign(signer.publicKey, "", data).ok());

  // The trusted comment is covered by the global signature.
  std::string unpacked;
  // Decodes the .minisig text and edits only the version in its trusted comment. The signature
  // over the package bytes still matches, so only the global signature, which covers the comment,
  // can catch the edit.
  ASSERT_TRUE(unbase64(signature, unpacked));
  auto tampered = std::regex_replace(unpacked, std::regex("trusted comment: version:1.0.3"),
                                     "trusted comment: version:9.0.0");
  ASSERT_NE(tampered, unpacked);
  auto refused = verifyMinisign(signer.publicKey, base64(tampered), data);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "the trusted comment's signature does not verify");
}

// Each case is compared against a running version of 1.0.2. A leading "v" is accepted, and parts
// compare as numbers (1.0.10 > 1.0.2). A pre-release of a later version counts as newer, while a
// pre-release of 1.0.2 comes before 1.0.2 itself. Build metadata makes no difference (1.0.2+build7
// equals 1.0.2). Malformed versions are never newer: two parts, a non-numeric part, an empty
// string, four parts.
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
  // Pre-release order: a release beats its own betas, numeric identifiers compare as numbers (11 >
  // 2), and words compare as text (beta > alpha).
  EXPECT_TRUE(isNewerVersion("1.1.0", "1.1.0-beta.2"));
  EXPECT_TRUE(isNewerVersion("1.1.0-beta.11", "1.1.0-beta.2"));
  EXPECT_TRUE(isNewerVersion("1.1.0-beta", "1.1.0-alpha.9"));
}

// Holds a signing folder, an install folder whose executable target first contains "old program",
// and a sandbox serving the signing folder's served directory. publish must come before
// startSandbox, which writes the stored manifest text. harness must come after startSandbox, since
// it needs base.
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

  // Both platform keys get the same package and signature, so the test runs on either
  // architecture. "BASE" is a placeholder, because the sandbox's address is only known once it
  // runs.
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

  // Serves the signing folder's served directory, then waits for the line that carries the chosen
  // port.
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
    // Puts the real address in place of every "BASE" and writes the manifest where the harness
    // will ask for it.
    writeFile(signer.dir / "served" / "latest.json",
              std::regex_replace(manifestText, std::regex("BASE"), base));
  }

  // Each harness is a new process reading the manifest, key and install target given here. An
  // empty key stands for a build with no key.
  HarnessProcess harness(const std::string& key) {
    return HarnessProcess({harnessBinary(), "--update-manifest", base + "/desktop/latest.json",
                           "--update-public-key", key, "--update-target", target.string()});
  }

  // Lists what the install folder holds. It is used to prove that no temporary or backup file is
  // left beside the target.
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
  // startSandbox asserts inside itself. This stops the test here if it failed, because a fatal
  // failure only returns from the helper.
  ASSERT_NO_FATAL_FAILURE(update.startSandbox());
  auto harness = update.harness(update.signer.publicKey);

  harness.send({{"id", 1}, {"shell", "updater.check"}});
  auto checked = harness.nextMatching([](const json& l) { return l.value("id", 0) == 1; });
  ASSERT_TRUE(checked);
  // The check reports the offered version, notes and date from the manifest, along with the
  // build's own version.
  EXPECT_EQ((*checked)["ok"], json({{"version", "1.0.3"},
                                    {"currentVersion", build::kVersion},
                                    {"notes", "Fixes."},
                                    {"date", "2026-12-01T00:00:00Z"}}));

  harness.send({{"id", 2}, {"shell", "updater.downloadAndInstall"}});
  std::vector<json> progress;
  std::optional<json> done;
  // Gathers updater:progress events until the reply with id 2 arrives. A 20-second gap ends the
  // loop with done still empty.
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
  // The first event announces the full length. Every later one is "Progress", and their
  // chunkLength values must add up to exactly the package size.
  EXPECT_EQ(progress[0],
            json({{"event", "Started"}, {"data", {{"contentLength", contents.size()}}}}));
  std::size_t received = 0;
  for (std::size_t i = 1; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i]["event"], "Progress");
    received += progress[i]["data"]["chunkLength"].get<std::size_t>();
  }
  EXPECT_EQ(received, contents.size());
  EXPECT_EQ(readFile(update.target), contents);
  // The replaced program keeps mode 0755, and only the target is left in the folder.
  struct stat mode {};
  ::stat(update.target.c_str(), &mode);
  EXPECT_EQ(mode.st_mode & 0777, 0755u);
  EXPECT_EQ(update.installFolder(), std::vector<std::string>{"palvinor"});
}

TEST(UpdateService, ASignatureThatDoesNotVerifyInstallsNothing) {
  UpdateRun update;
  // Signed, then changed on the server.
  update.publish("1.0.3", update.signer.sign("pkg", package('s')));
  // The bytes are overwritten after signing, so the served package no longer matches its
  // signature.
  writeFile(update.signer.dir / "served" / "pkg", package('t'));
  ASSERT_NO_FATAL_FAILURE(update.startSandbox());
  SigningFolder stranger("stranger");

  // First the right key with changed bytes, then a key that never signed anything. Both must fail
  // at the signature and leave the old program and the folder as they were.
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
  // The running build's own version is not newer than itself.
  update.publish(build::kVersion, update.signer.sign("pkg", package('o')));
  ASSERT_NO_FATAL_FAILURE(update.startSandbox());
  auto harness = update.harness(update.signer.publicKey);
  harness.send({{"id", 1}, {"shell", "updater.check"}});
  EXPECT_EQ(harness.nextMatching([](const json& l) { return l.value("id", 0) == 1; }),
            json({{"id", 1}, {"ok", nullptr}}));
  harness.send({{"id", 2}, {"shell", "updater.downloadAndInstall"}});
  EXPECT_EQ(harness.nextMatching([](const json& l) { return l.value("id", 0) == 2; }),
            json({{"id", 2}, {"err", "updater: no update was offered"}}));

  // With an empty key, the check fails before any request.
  auto unkeyed = update.harness("");
  unkeyed.send({{"id", 1}, {"shell", "updater.check"}});
  EXPECT_EQ(unkeyed.nextMatching([](const json& l) { return l.value("id", 0) == 1; }),
            json({{"id", 1},
                  {"err", "updater: updates are not configured in this build (no public key)"}}));
}

// A download host in this process: serves the bodies it is given, some
// without an announced length (chunked), as a hostile or broken host might.
class DownloadHost {
 public:
  // One served response. If chunked is set, it is sent without a Content-Length.
  struct File {
    std::string body;
    bool chunked = false;
  };

  DownloadHost() {
    // The captured path is everything after the first slash. Unknown paths get 404.
    server_.Get(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
      auto file = find(request.matches[1]);
      if (!file) {
        response.status = 404;
        return;
      }
      // set_content announces the length, which lets the updater refuse an oversized body before
      // reading it.
      if (!file->chunked) return response.set_content(file->body, "application/octet-stream");
      // Each call writes at most 16384 bytes from offset and ends the stream after the last piece.
      // A 400000-byte body goes out as 24 pieces of 16384 and a last one of 6784. The shared_ptr
      // copy keeps the body alive while the response is being sent.
      response.set_chunked_content_provider(
          "application/octet-stream", [file](std::size_t offset, httplib::DataSink& sink) {
            const std::size_t piece = std::min<std::size_t>(16384, file->body.size() - offset);
            if (!sink.write(file->body.data() + offset, piece)) return false;
            if (offset + piece == file->body.size()) sink.done();
            return true;
          });
    });
    // One request per connection: a kept-alive one would hold stop() until it times out.
    server_.set_keep_alive_max_count(1);
    // Binds first so the port is known, then listens on a thread. The spin waits until requests
    // can be accepted, so callers can use the host as soon as construction ends.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // stop ends the listening loop, and the join then waits for the server thread.
  ~DownloadHost() {
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Replaces any body already served under that path. The mutex is needed because the server
  // thread reads the map while the test writes it.
  void serve(const std::string& path, File file) {
    std::lock_guard lock(mutex_);
    files_[path] = std::make_shared<const File>(std::move(file));
  }

 private:
  // Returns a copy of the shared pointer, so the file outlives a later serve to the same path.
  std::shared_ptr<const File> find(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = files_.find(path);
    return found == files_.end() ? nullptr : found->second;
  }

  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const File>> files_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Same listing as UpdateRun::installFolder, for a folder given directly.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Each row is a package and a manifest a download host might offer this
// 1.0.2 build. Whatever is refused leaves the installed program exactly as it
// was: same bytes, nothing left beside it.
TEST(UpdateService, InstallsOnlyWhatTheSignatureNamesForThisBuild) {
  // Every package is signed once, ahead of the table. Each signature names the version and
  // platform it was made for.
  if (sodium_init() < 0) GTEST_SKIP();
  SigningFolder signer("table");
  const std::string platform = currentPlatformKey();
  const std::string newer = package('n');
  const std::string older = package('o');
  const std::string huge = std::string(400000, 'h');
  const std::string newerSigned = signer.sign("newer", newer, "1.0.3", platform);
  const std::string olderSigned = signer.sign("older", older, "1.0.1", platform);
  const std::string foreignSigned = signer.sign("foreign", newer, "1.0.3", otherPlatform());
  const std::string laterSigned = signer.sign("later", newer, "1.0.4", platform);
  const std::string hugeSigned = signer.sign("huge", huge, "1.0.3", platform);
  const std::string defaultSigned = signer.signWithDefaultComment("plain", newer);

  struct Case {
    const char* name;
    std::string offered;    // the manifest's version
    std::string body;       // what the package address serves
    std::string signature;  // what the manifest says signs it
    std::string url;        // the package address; the host's when empty
    bool chunked = false;
    bool releaseRule = false;  // no plain http even on loopback
    std::string checkError;    // empty when the check answers
    std::string installError;  // empty when the package must install
  };
  // The limit comes from config.maxPackageBytes below. The 400000-byte huge body goes over it both
  // with and without an announced length.
  const std::string tooLarge = "updater: too large: the package is over the limit of 250000 bytes";
  const Case cases[] = {
      {.name = "a newer signed build installs",
       .offered = "1.0.3",
       .body = newer,
       .signature = newerSigned},
      {.name = "an older signed build offered as newer",
       .offered = "1.0.3",
       .body = older,
       .signature = olderSigned,
       .installError =
           "updater: signature: the package is signed as version 1.0.1, not the offered 1.0.3"},
      {.name = "an older signed build offered as itself",
       .offered = "1.0.1",
       .body = older,
       .signature = olderSigned,
       .installError = "updater: no update was offered"},
      {.name = "another platform's signed build",
       .offered = "1.0.3",
       .body = newer,
       .signature = foreignSigned,
       .installError = "updater: signature: the package is signed for " + otherPlatform() +
                       ", not " + platform},
      {.name = "a signed version the manifest does not offer",
       .offered = "1.0.3",
       .body = newer,
       .signature = laterSigned,
       .installError =
           "updater: signature: the package is signed as version 1.0.4, not the offered 1.0.3"},
      {.name = "minisign's own trusted comment",
       .offered = "1.0.3",
       .body = newer,
       .signature = defaultSigned,
       .installError = "updater: signature: the trusted comment is not \"version:V platform:P\""},
      {.name = "plain http to another host",
       .offered = "1.0.3",
       .body = newer,
       .signature = newerSigned,
       .url = "http://download.palvinor.com/desktop/newer",
       .installError =
           "updater: address: \"http://download.palvinor.com/desktop/newer\" is not https"},
      {.name = "plain http on loopback in a release build",
       .offered = "1.0.3",
       .body = newer,
       .signature = newerSigned,
       .releaseRule = true,
       .checkError = "updater: address: \"HOST/desktop/latest.json\" is not https",
       .installError = "updater: no update was offered"},
      {.name = "an announced body over the limit",
       .offered = "1.0.3",
       .body = huge,
       .signature = hugeSigned,
       .installError = tooLarge},
      {.name = "a chunked body over the limit",
       .offered = "1.0.3",
       .body = huge,
       .signature = hugeSigned,
       .chunked = true,
       .installError = tooLarge},
  };

  HttpGlobalInit httpInit;
  HttpClient http;
  const fs::path install = signer.dir / "install";
  fs::create_directories(install);
  const fs::path target = install / "palvinor";
  // The old program holds a NUL byte, so the explicit length 13 is needed; built from a plain C
  // string, it would stop at the NUL. After it come 5000 'p' bytes. Comparing these bytes proves a
  // refusal leaves the program exactly as it was.
  const std::string installed = std::string("old program\0\x7f", 13) + std::string(5000, 'p');

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restored before every case, so an earlier install cannot carry over.
    writeFile(target, installed);
    ::chmod(target.c_str(), 0755);

    // A fresh host per case, stopped at the end of the iteration. Its address appears in the
    // manifest and in the expected errors.
    DownloadHost host;
    const std::string base = host.base();
    host.serve("package", {c.body, c.chunked});
    // Only this build's platform appears in the manifest. An empty url in the case stands for the
    // package address on the host.
    json manifest = {
        {"version", c.offered},
        {"platforms",
         {{platform,
           {{"url", c.url.empty() ? base + "/package" : c.url}, {"signature", c.signature}}}}}};
    host.serve("desktop/latest.json", {manifest.dump()});

    UpdaterConfig config;
    config.manifestUrl = base + "/desktop/latest.json";
    config.publicKey = signer.publicKey;
    config.runningVersion = "1.0.2";
    config.installTarget = target.string();
    config.platform = platform;
    // The release rule turns off plain http on loopback. The manifest address then fails the
    // check, and no update is offered.
    config.allowLoopbackHttp = !c.releaseRule;
    config.maxPackageBytes = 250000;
    Updater updater(http, config);

    // An empty expected error means the call must succeed. "HOST" in the expected check error is
    // replaced with this case's address.
    auto checked = updater.check();
    EXPECT_EQ(checked.ok() ? "" : checked.error(),
              std::regex_replace(c.checkError, std::regex("HOST"), base));
    auto done = updater.downloadAndInstall({});
    EXPECT_EQ(done.ok() ? "" : done.error(), c.installError);
    // The target holds the new body only when the install is expected to succeed. In every case
    // only the target remains in the folder.
    EXPECT_EQ(readFile(target), c.installError.empty() ? c.body : installed);
    EXPECT_EQ(namesIn(install), std::vector<std::string>{"palvinor"});
  }
}

}  // namespace
}  // namespace palvinor
