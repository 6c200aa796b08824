#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "lib/updates/minisign.hpp"
#include "minisign_signer.hpp"

namespace {

// The seed files hold this key's signature of kSignedData; nothing else it has signed.
constexpr std::string_view kSignedData = "palvinor fuzz package\n";
constexpr std::string_view kSignedComment = "timestamp:0\tfile:package";

struct Keys {
  FuzzSigner published{0x11, "fuzzkey1"};
  FuzzSigner fresh{0x22, "fuzzkey2"};
  std::string publishedKey = published.publicKeyFile();
  std::string freshKey = fresh.publicKeyFile();
};

const Keys& keys() {
  static const Keys instance;
  return instance;
}

}  // namespace

// The input is a .minisig file, a NUL byte and the signed data. A signature
// made with a key verifies for its own data and comment only, and answers
// that comment.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* raw, size_t size) {
  if (sodium_init() < 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(raw), size);
  const auto split = input.find('\0');
  const std::string_view signatureFile = input.substr(0, split);
  const std::string_view data =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const Keys& k = keys();

  // Fuzzed signature files, whole-file base64 encoded as the manifest carries
  // them and as raw text: only the one genuine signature is ever accepted.
  for (const auto& file : {FuzzSigner::base64(signatureFile), std::string(signatureFile)}) {
    auto accepted = palvinor::verifyMinisign(k.publishedKey, file, data);
    if (accepted.ok()) FUZZ_CHECK(data == kSignedData && accepted.value() == kSignedComment);
  }
  FUZZ_CHECK(!palvinor::verifyMinisign(k.freshKey, FuzzSigner::base64(signatureFile), data).ok());

  // A signature made here over the fuzzed data verifies, and stops verifying
  // when the data grows a byte or another key is asked.
  std::string comment(data.substr(0, data.find_first_of("\r\n")).substr(0, 200));
  const std::string made = FuzzSigner::base64(k.fresh.signatureFile(data, comment));
  auto verified = palvinor::verifyMinisign(k.freshKey, made, data);
  if (!verified.ok()) std::fprintf(stderr, "refused: %s\n", verified.error().c_str());
  FUZZ_CHECK(verified.ok() && verified.value() == comment);
  FUZZ_CHECK(!palvinor::verifyMinisign(k.freshKey, made, std::string(data) + '\x01').ok());
  FUZZ_CHECK(!palvinor::verifyMinisign(k.publishedKey, made, data).ok());
  return 0;
}
