#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor {

// What went wrong in the credential store, in the store layer's own words.
// The kind lets callers treat a missing credential as an answer rather than a
// failure; the text is what reaches the UI after the caller's prefix.
enum class StoreErrorKind {
  PlatformFailure,
  NoStorageAccess,
  NoEntry,
  BadEncoding,
  TooLong,
  Invalid,
  Ambiguous,
};

struct StoreError {
  StoreErrorKind kind;
  std::string text;

  static StoreError platformFailure(std::string_view description);
  static StoreError noStorageAccess(std::string_view description);
  static StoreError noEntry();
  static StoreError badEncoding();
  static StoreError tooLong(std::string_view attribute, std::size_t limit);
  static StoreError invalid(std::string_view attribute, std::string_view reason);
  // `credentials` names the matching credentials (never their secrets).
  static StoreError ambiguous(const std::vector<std::string>& credentials);
};

}  // namespace palvinor
