#include <cstdint>
#include <string>
#include <string_view>

#include "commands/export/export_name.hpp"
#include "fuzz_check.hpp"

namespace {

// Whether `name` is `text` with some bytes left out.
bool isSubsequence(std::string_view name, std::string_view text) {
  std::size_t at = 0;
  for (char c : text) {
    if (at < name.size() && name[at] == c) ++at;
  }
  return at == name.size();
}

}  // namespace

// The proposed name is a usable file name in the save dialog's folder: never
// empty, no path separator or NUL, not hidden, not ending in white space, no
// character Windows refuses, no white space at either end, and nothing that
// was not in the suggestion.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view suggested(reinterpret_cast<const char*>(data), size);
  const std::string name = palvinor::cleanExportName(suggested);
  FUZZ_CHECK(!name.empty());
  FUZZ_CHECK(name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos);
  FUZZ_CHECK(name.find_first_of("\"*:<>?|") == std::string::npos);
  FUZZ_CHECK(name.front() != '.' && name.front() != ' ' && name.back() != ' ');
  FUZZ_CHECK(name != "..");
  FUZZ_CHECK(name == "export.csv" || isSubsequence(name, suggested));
  // At most 120 characters, however the bytes group into them: never more
  // bytes than 120 four-byte sequences.
  FUZZ_CHECK(name.size() <= 120 * 4);
  if (isValidUtf8(suggested)) FUZZ_CHECK(isValidUtf8(name));
  // Cleaning a clean name that starts with a visible character changes nothing.
  if (name.front() > ' ' && name.front() < 0x7F)
    FUZZ_CHECK(palvinor::cleanExportName(name) == name);
  return 0;
}
