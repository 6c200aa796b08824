/*
 * Parses the signed trusted comment into a version and a platform key. The text must begin with
 * "version:", and the first " platform:" after it splits the two fields. Each field must be
 * non-empty and made only of its allowed characters.
 */
#include "lib/updates/update_comment.hpp"

#include <algorithm>
#include <cctype>

namespace palvinor {
namespace {

constexpr std::string_view kVersionField = "version:";
// The leading space is part of the separator, so exactly one space sits between the fields.
constexpr std::string_view kPlatformField = " platform:";

bool versionCharacter(unsigned char c) {
  return std::isalnum(c) || c == '.' || c == '+' || c == '-';
}

bool platformCharacter(unsigned char c) {
  return std::islower(c) || std::isdigit(c) || c == '_' || c == '-';
}

template <typename Allowed>
bool madeOf(std::string_view text, Allowed allowed) {
  // Empty text is refused, so "version: platform:x" fails.
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return allowed(static_cast<unsigned char>(c));
  });
}

}  // namespace

Result<SignedRelease> parseUpdateComment(std::string_view comment) {
  using Parsed = Result<SignedRelease>;
  const auto refuse = [&] {
    return Parsed::failure("the trusted comment is not \"version:V platform:P\"");
  };
  if (!comment.starts_with(kVersionField)) return refuse();
  comment.remove_prefix(kVersionField.size());
  // For "version:1.0.3 platform:linux-x86_64", this splits into "1.0.3" and "linux-x86_64". Text
  // after the platform fails, because a space isn't a platform character.
  const auto split = comment.find(kPlatformField);
  if (split == std::string_view::npos) return refuse();
  const auto version = comment.substr(0, split);
  const auto platform = comment.substr(split + kPlatformField.size());
  if (!madeOf(version, versionCharacter) || !madeOf(platform, platformCharacter)) return refuse();
  return Parsed::success({std::string(version), std::string(platform)});
}

}  // namespace palvinor
