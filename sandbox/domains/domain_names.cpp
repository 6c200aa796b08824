/*
 * Checks and normalises a host name typed by a user, trimming surrounding whitespace and
 * lower-casing it before each dot-separated label goes through validLabel.
 */
#include "domains/domain_names.hpp"

#include <cctype>

namespace palvinor::sandbox {
namespace {

bool validLabel(std::string_view label) {
  if (label.empty() || label.size() > 63) return false;
  if (label.front() == '-' || label.back() == '-') return false;
  for (char ch : label) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> normalizedDomainName(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (text.size() > 253) return std::nullopt;
  std::string name;
  for (char ch : text) name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  int labels = 0;
  for (std::size_t start = 0;;) {
    const auto dot = name.find('.', start);
    // On the last label dot is npos and substr takes the rest; an empty label from "a..b" or a
    // trailing dot fails here. Example: " Shop.Example.com" becomes "shop.example.com" with three
    // labels, while "localhost" has one label and is refused.
    if (!validLabel(std::string_view(name).substr(start, dot - start))) return std::nullopt;
    ++labels;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (labels < 2) return std::nullopt;
  return name;
}

}  // namespace palvinor::sandbox
