/*
 * Tests the refresh-token vault functions over MemoryCredentialStore. A missing token reads as
 * none, deletes can be repeated, and a later store overwrites an earlier one. Failures injected at
 * each store operation come back with a prefix naming the step. Writes are checked for UTF-8 and
 * for a 1280-unit length limit, and a refused write leaves the previous token in place.
 */
#include "commands/auth/token_vault.hpp"

#include <gtest/gtest.h>

#include <string>

#include "credentials/memory_credential_store.hpp"

namespace palvinor {
namespace {

using Operation = MemoryCredentialStore::Operation;

// Builds a token from a multi-byte character repeated, for the length cases.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(TokenVault, NothingStoredReadsAsNoneAndDeletesCleanly) {
  MemoryCredentialStore store;
  auto read = read_refresh_token(store);
  ASSERT_TRUE(read.ok());
  EXPECT_FALSE(read.value().has_value());
  // Deleting when nothing is stored still succeeds.
  EXPECT_TRUE(delete_refresh_token(store).ok());

  ASSERT_TRUE(store_refresh_token(store, "first").ok());
  ASSERT_TRUE(store_refresh_token(store, "second").ok());
  // A second store replaces the first rather than failing.
  EXPECT_EQ(read_refresh_token(store).value(), "second");
  EXPECT_TRUE(delete_refresh_token(store).ok());
  EXPECT_TRUE(delete_refresh_token(store).ok());
  EXPECT_FALSE(read_refresh_token(store).value().has_value());
}

TEST(TokenVault, PrefixesNameTheFailingStep) {
  struct Case {
    Operation failing;
    StoreError error;
    const char* readError;
    const char* storeError;
    const char* deleteError;
  };
  // A nullptr error means that operation is expected to succeed under the injected failure.
  const Case cases[] = {
      {Operation::Open, StoreError::noStorageAccess("no bus"),
       "keychain: Couldn't access platform secure storage: no bus",
       "keychain: Couldn't access platform secure storage: no bus",
       "keychain: Couldn't access platform secure storage: no bus"},
      {Operation::Read, StoreError::platformFailure("broken"),
       "keychain read: Platform secure storage failure: broken", nullptr, nullptr},
      {Operation::Read, StoreError::ambiguous({"/a", "/b"}),
       "keychain read: Entry is matched by 2 credentials: [/a, /b]", nullptr, nullptr},
      {Operation::Write, StoreError::platformFailure("disk full"), nullptr,
       "keychain write: Platform secure storage failure: disk full", nullptr},
      {Operation::Delete, StoreError::noStorageAccess("locked"), nullptr, nullptr,
       "keychain delete: Couldn't access platform secure storage: locked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error.text);
    MemoryCredentialStore store;
    // Each case stores a token before the failure is injected.
    ASSERT_TRUE(store_refresh_token(store, "kept").ok());
    store.failWith(c.failing, c.error);

    // Read, store and delete each run once, so every case shows which operations the failure
    // reaches.
    auto read = read_refresh_token(store);
    auto written = store_refresh_token(store, "other");
    auto deleted = delete_refresh_token(store);
    if (c.readError) {
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.error(), c.readError);
    } else {
      EXPECT_TRUE(read.ok());
    }
    if (c.storeError) {
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(written.error(), c.storeError);
    } else {
      EXPECT_TRUE(written.ok());
    }
    if (c.deleteError) {
      ASSERT_FALSE(deleted.ok());
      EXPECT_EQ(deleted.error(), c.deleteError);
    } else {
      EXPECT_TRUE(deleted.ok());
    }
  }
}

TEST(TokenVault, SecretLimitCountsUtf16UnitsNotBytesOrCharacters) {
  const std::string limitError =
      "keychain write: Attribute 'secret' is longer than platform limit of 1280 chars";
  struct Case {
    const char* name;
    std::string token;
    bool fits;
  };
  // The cases sit on both sides of 1280. Two-byte characters count one unit each although they
  // take 2560 bytes, and each four-byte character counts two units, so 640 fit and 641 make 1282.
  const Case cases[] = {
      {"1280 ascii", std::string(1280, 'a'), true},
      {"1281 ascii", std::string(1281, 'a'), false},
      {"1280 two-byte characters (2560 bytes)", repeat("\xC3\xA9", 1280), true},
      {"640 astral characters (1280 units)", repeat("\xF0\x9F\x98\x80", 640), true},
      {"641 astral characters (1282 units)", repeat("\xF0\x9F\x98\x80", 641), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCredentialStore store;
    ASSERT_TRUE(store_refresh_token(store, "previous").ok());
    auto written = store_refresh_token(store, c.token);
    if (c.fits) {
      EXPECT_TRUE(written.ok());
      EXPECT_EQ(read_refresh_token(store).value(), c.token);
    } else {
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(written.error(), limitError);
      // The refused write leaves the previous token in place.
      EXPECT_EQ(read_refresh_token(store).value(), "previous");
    }
  }
}

TEST(TokenVault, RefusesTextThatIsNotUtf8) {
  MemoryCredentialStore store;
  // The bytes 0xFF and 0xFE never occur in UTF-8, so the write is refused.
  auto written = store_refresh_token(store, "\xFF\xFE");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "keychain write: Data is not UTF-8 encoded");
}

}  // namespace
}  // namespace palvinor
