#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "commands/auth/token_answer.hpp"
#include "fuzz_check.hpp"

namespace {

// Every word an error may hold: the parser's own phrases and JSON's type
// names. A word from the body (which may carry tokens) is never among them.
bool madeOfOwnWords(const std::string& error) {
  static const std::set<std::string> vocabulary = {
      "the",     "answer", "is",      "not",    "valid",       "JSON",         "must", "be",
      "missing", "member", "data",    "tokens", "accessToken", "refreshToken", "null", "object",
      "array",   "string", "boolean", "number", "binary",      "discarded"};
  std::istringstream words(error);
  std::string word;
  while (words >> word) {
    if (word.ends_with(',')) word.pop_back();
    if (!vocabulary.contains(word)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  auto tokens = palvinor::parseTokenAnswer(body);
  if (!tokens.ok()) {
    if (!madeOfOwnWords(tokens.error())) {
      std::fprintf(stderr, "error text: %s\n", tokens.error().c_str());
    }
    FUZZ_CHECK(madeOfOwnWords(tokens.error()));
    return 0;
  }
  // Both tokens come from where the answer keeps them, and an answer made
  // of just them reads back the same.
  const auto document = nlohmann::json::parse(body);
  FUZZ_CHECK(document["data"]["tokens"]["accessToken"] == tokens.value().accessToken);
  FUZZ_CHECK(document["data"]["tokens"]["refreshToken"] == tokens.value().refreshToken);
  const nlohmann::json minimal = {{"data",
                                   {{"tokens",
                                     {{"accessToken", tokens.value().accessToken},
                                      {"refreshToken", tokens.value().refreshToken}}}}}};
  auto again = palvinor::parseTokenAnswer(minimal.dump());
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.value().accessToken == tokens.value().accessToken);
  FUZZ_CHECK(again.value().refreshToken == tokens.value().refreshToken);
  return 0;
}
