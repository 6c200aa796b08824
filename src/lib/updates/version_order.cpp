/*
 * Decides whether one semantic version string is later than another. readVersion turns text into
 * three numbers and a pre-release tag, after dropping a leading "v" and anything from "+" on.
 * isNewerVersion compares the numbers first. With equal numbers a release beats any pre-release,
 * and only when both are pre-releases does comparePrerelease walk their identifiers. A string that
 * does not parse makes the answer false.
 */
#include "lib/updates/version_order.hpp"

#include <array>
#include <charconv>
#include <compare>
#include <optional>
#include <string>

namespace palvinor {
namespace {

// numbers holds major, minor and patch in that order, so std::array's lexicographic comparison
// gives version order.
struct Version {
  std::array<unsigned long, 3> numbers{};
  std::string prerelease;  // empty for a release
};

// Example: "v1.2.3-rc.1+build5" loses "v", then "+build5", then gives prerelease "rc.1" and
// numbers {1, 2, 3}. A dash with nothing after it, as in "1.2.3-", is rejected.
std::optional<Version> readVersion(std::string_view text) {
  if (text.starts_with('v')) text.remove_prefix(1);
  if (auto plus = text.find('+'); plus != std::string_view::npos) text = text.substr(0, plus);
  Version version;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    version.prerelease = std::string(text.substr(dash + 1));
    if (version.prerelease.empty()) return std::nullopt;
    text = text.substr(0, dash);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    auto dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
    auto part = text.substr(0, dot);
    if (part.empty()) return std::nullopt;
    // from_chars must consume the whole part, so signs, letters and values too large for unsigned
    // long are all rejected.
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), version.numbers[i]);
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  }
  return version;
}

// True only for one or more ASCII digits.
bool isNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Semantic versioning's pre-release order: dot-separated identifiers, numbers
// below words, a shorter list first when all else is equal.
std::strong_ordering comparePrerelease(std::string_view a, std::string_view b) {
  while (true) {
    // When one list runs out first it is the smaller; two empty lists are equal.
    if (a.empty() || b.empty()) return !a.empty() <=> !b.empty();
    auto aDot = a.find('.'), bDot = b.find('.');
    auto aPart = a.substr(0, aDot), bPart = b.substr(0, bDot);
    std::strong_ordering order = std::strong_ordering::equal;
    if (isNumber(aPart) && isNumber(bPart)) {
      // Digit strings are compared by length, then as text, so "10" > "9" holds without converting
      // them and without overflow.
      order = aPart.size() != bPart.size() ? aPart.size() <=> bPart.size() : aPart <=> bPart;
    } else if (isNumber(aPart) != isNumber(bPart)) {
      order = isNumber(aPart) ? std::strong_ordering::less : std::strong_ordering::greater;
    } else {
      order = aPart <=> bPart;
    }
    if (order != 0) return order;
    a = aDot == std::string_view::npos ? std::string_view() : a.substr(aDot + 1);
    b = bDot == std::string_view::npos ? std::string_view() : b.substr(bDot + 1);
  }
}

}  // namespace

bool isNewerVersion(std::string_view offered, std::string_view running) {
  auto next = readVersion(offered);
  auto now = readVersion(running);
  if (!next || !now) return false;
  // Example: 1.0.10 against 1.0.9 is decided here, because 10 > 9 as numbers.
  if (next->numbers != now->numbers) return next->numbers > now->numbers;
  // With the same numbers, "1.1.0" is newer than "1.1.0-beta.1". Two equal releases give false,
  // because equal is not newer.
  if (next->prerelease.empty() || now->prerelease.empty()) {
    return next->prerelease.empty() && !now->prerelease.empty();
  }
  // Example: offered "beta.11" against running "beta.2": "beta" ties, then "11" is longer than
  // "2", so the result is true.
  return comparePrerelease(next->prerelease, now->prerelease) > 0;
}

}  // namespace palvinor
