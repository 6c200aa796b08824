/*
 * Writes values as RFC 4180 CSV: csvField quotes and escapes a single value when needed, and
 * csvRecord joins fields into one CRLF-terminated line.
 */
#include "shared/csv.hpp"

namespace palvinor::sandbox {

std::string csvField(std::string_view value) {
  const bool needsQuotes = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                           (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!needsQuotes) return std::string(value);
  std::string quoted = "\"";
  for (char c : value) {
    // Doubles each quote, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csvRecord(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csvField(fields[i]);
  }
  line += "\r\n";
  return line;
}

}  // namespace palvinor::sandbox
