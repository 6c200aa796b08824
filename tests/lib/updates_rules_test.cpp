// The pure rules the updater applies to what it downloads: the signed comment
// that names a package's release and platform, and the addresses it may fetch.
#include <gtest/gtest.h>

#include "lib/updates/package_address.hpp"
#include "lib/updates/update_comment.hpp"

namespace palvinor {
namespace {

// The accepted cases pin the one form: "version:" and a value, one space, then "platform:" and a
// value. The second case shows that a version may carry pre-release and build suffixes with '-',
// '.' and '+'.
TEST(UpdateComment, ReadsOnlyTheExactForm) {
  auto read = parseUpdateComment("version:1.0.3 platform:linux-x86_64");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().version, "1.0.3");
  EXPECT_EQ(read.value().platform, "linux-x86_64");
  auto prerelease = parseUpdateComment("version:1.1.0-beta.2+b7 platform:linux-aarch64");
  ASSERT_TRUE(prerelease.ok());
  EXPECT_EQ(prerelease.value().version, "1.1.0-beta.2+b7");

  // Each refused comment breaks one part of that form: it is empty, uses other keys, swaps their
  // order, leaves a value empty, adds a space before, after or between the fields, uses a tab,
  // repeats a field, puts a capital in a key or in the platform, or has a space inside the
  // version. All of them must fail with the same error text.
  const char* refused[] = {
      "",
      "timestamp:1797239394\tfile:palvinor\thashed",  // minisign's default comment
      "palvinor 1.0.3 linux-x86_64",
      "version:1.0.3",
      "platform:linux-x86_64 version:1.0.3",
      "version: platform:linux-x86_64",
      "version:1.0.3 platform:",
      "version:1.0.3  platform:linux-x86_64",
      " version:1.0.3 platform:linux-x86_64",
      "version:1.0.3 platform:linux-x86_64 ",
      "version:1.0.3 platform:linux-x86_64 platform:windows-x86_64",
      "version:1.0.3\tplatform:linux-x86_64",
      "version:1.0.3 platform:Linux-x86_64",
      "version:1.0 3 platform:linux-x86_64",
      "Version:1.0.3 platform:linux-x86_64",
  };
  for (const char* comment : refused) {
    auto parsed = parseUpdateComment(comment);
    ASSERT_FALSE(parsed.ok()) << '"' << comment << '"';
    EXPECT_EQ(parsed.error(), "the trusted comment is not \"version:V platform:P\"");
  }
}

// The second argument of checkUpdateAddress selects the test-build rule. For each address, ok()
// must match the expected column under both rules.
TEST(UpdateAddress, HttpsAlwaysPlainHttpOnlyOnLoopbackInTestBuilds) {
  struct Case {
    const char* url;
    bool release;  // the rule of builds without test hooks
    bool test;     // the rule of test builds
  };
  const Case cases[] = {
      {"https://download.palvinor.com/desktop/palvinor-1.0.3", true, true},
      {"HTTPS://download.palvinor.com:8443/p?x=1", true, true},
      {"http://download.palvinor.com/desktop/palvinor-1.0.3", false, false},
      {"http://127.0.0.1:5000/desktop/files/p", false, true},
      {"http://localhost:5000/desktop/files/p", false, true},
      {"http://[::1]:5000/desktop/files/p", false, true},
      {"http://127.0.0.2/p", false, false},
      {"http://127.0.0.1.nip.io/p", false, false},
      {"http://127.0.0.1@evil.example/p", false, false},
      {"https://user@download.palvinor.com/p", false, false},
      {"https://download.palvinor.com\\@evil.example/p", false, false},
      {"ftp://download.palvinor.com/p", false, false},
      {"file:///home/u/palvinor", false, false},
      {"https:///p", false, false},
      {"download.palvinor.com/p", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(checkUpdateAddress(c.url, false).ok(), c.release) << c.url;
    EXPECT_EQ(checkUpdateAddress(c.url, true).ok(), c.test) << c.url;
  }
  // The error quotes the address. With test hooks off, even a loopback http address is refused as
  // "not https".
  EXPECT_EQ(checkUpdateAddress("http://127.0.0.1:5000/p", false).error(),
            "\"http://127.0.0.1:5000/p\" is not https");
}

}  // namespace
}  // namespace palvinor
