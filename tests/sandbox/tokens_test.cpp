/*
 * Checks the token layer. JwtSigner signs and verifies HS256 tokens under a fixed key and must
 * refuse altered, re-signed, malformed or foreign ones. AccessTokens builds on it, adding a user's
 * claims and an expiry that is checked against a given time. The base64url helpers underneath must
 * round-trip and accept only canonical unpadded text.
 */
#include <gtest/gtest.h>

#include "auth/access_tokens.hpp"
#include "auth/jwt.hpp"
#include "crypto/base64url.hpp"

namespace palvinor::sandbox {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// A fixed 32-byte key, so every signer in these tests produces the same signatures.
const std::vector<unsigned char> kKey(32, 7);

// Encodes a JSON value the way a token segment is built, for forging headers and payloads.
std::string segment(const json& value) { return base64UrlEncode(value.dump()); }

TEST(Jwt, OnlyGenuineHs256TokensVerify) {
  const JwtSigner signer(kKey);
  const json claims = {{"sub", "x"}, {"n", 1}};
  const std::string token = signer.sign(claims);
  ASSERT_EQ(signer.verify(token), claims);

  // Splits at every dot; a trailing dot yields an empty last part, and a token without dots stays
  // one part.
  const auto parts = [&] {
    std::vector<std::string> p;
    std::size_t start = 0, dot;
    while ((dot = token.find('.', start)) != std::string::npos) {
      p.push_back(token.substr(start, dot - start));
      start = dot + 1;
    }
    p.push_back(token.substr(start));
    return p;
  }();
  const std::string header = parts[0], signature = parts[2];
  const std::string forgedPayload = segment({{"sub", "admin"}, {"n", 1}});

  struct Case {
    const char* name;
    std::string token;
  };
  // Each case reuses genuine pieces of the token, so the one broken piece is the only reason for
  // refusal.
  const Case refused[] = {
      {"payload swapped", header + "." + forgedPayload + "." + signature},
      {"signature dropped", header + "." + parts[1] + "."},
      {"alg none", segment({{"alg", "none"}, {"typ", "JWT"}}) + "." + parts[1] + "."},
      {"other key", JwtSigner(std::vector<unsigned char>(32, 8)).sign(claims)},
      {"two segments", header + "." + parts[1]},
      {"four segments", token + ".x"},
      {"not base64url", header + ".%%%." + signature},
      {"empty", ""},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(signer.verify(c.token)) << c.name;
  }
}

TEST(Jwt, RefusesAGenuineSignatureOverAnotherAlgorithm) {
  // Signed with our key but claiming HS512: the header is part of what we check.
  const std::string input = segment({{"alg", "HS512"}}) + "." + segment({{"sub", "x"}});
  const JwtSigner signer(kKey);
  const std::string signedOther = signer.sign({{"sub", "x"}});
  // The signature is the text after the last dot; it is genuine for this key but was made over a
  // different header.
  const auto mac = signedOther.substr(signedOther.rfind('.') + 1);
  EXPECT_FALSE(signer.verify(input + "." + mac));
}

TEST(AccessTokens, ValidUntilTheExpirySecond) {
  const AccessTokens tokens(JwtSigner(kKey), 60s);
  User user;
  user.id = "5a0100000000000000000001";
  user.email = "owner@example.com";
  user.type = "BUSINESS_OWNER";
  // Issued at 1,800,000,000 s with a 60 s lifetime, so exp is 1,800,000,060: the token is valid at
  // +59 s and refused at +60 s, the expiry second itself.
  const TimePoint issued{std::chrono::seconds(1'800'000'000)};
  const auto token = tokens.issue(user, issued);

  const auto claims = tokens.verify(token, issued + 59s);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->userId, user.id);
  EXPECT_EQ(claims->expiresAt, 1'800'000'060);
  EXPECT_FALSE(tokens.verify(token, issued + 60s));
}

TEST(AccessTokens, RefusesSignedTokensWithoutTheClaims) {
  const JwtSigner signer(kKey);
  const AccessTokens tokens(signer, 60s);
  // The signature is genuine, but exp is text instead of a number, so the claims cannot be used.
  const auto token = signer.sign({{"sub", "x"}, {"exp", "never"}});
  EXPECT_FALSE(tokens.verify(token, TimePoint{}));
}

TEST(Base64Url, RoundTripsAndRejectsNonCanonicalText) {
  // Lengths zero to five cover every remainder when divided by three, where padding would differ.
  for (std::string bytes : {"", "f", "fo", "foo", "foob", "fooba", "\xff\xfe\x00\x01"}) {
    EXPECT_EQ(base64UrlDecode(base64UrlEncode(bytes)), bytes);
  }
  // The two bytes encode to the URL-safe '-' and '_' in place of '+' and '/', with no '=' padding.
  EXPECT_EQ(base64UrlEncode("\xfb\xff"), "-_8");
  EXPECT_FALSE(base64UrlDecode("Zm9v="));  // padding
  EXPECT_FALSE(base64UrlDecode("Zm9v+"));  // standard alphabet
  // Two characters hold 12 bits and one byte uses 8; the 4 left over must be zero, and 'h' leaves
  // some of them set.
  EXPECT_FALSE(base64UrlDecode("Zh"));     // stray low bits
  // One character carries 6 bits, less than a byte.
  EXPECT_FALSE(base64UrlDecode("Z"));
}

}  // namespace
}  // namespace palvinor::sandbox
