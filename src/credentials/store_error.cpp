/*
 * Builds each kind of store error together with the fixed text that reaches the UI. Every factory
 * pairs one StoreErrorKind with a message, and some factories fold their arguments into that
 * message. Callers branch on the kind, so a NoEntry can be handled as an answer while the text is
 * only shown.
 */
#include "credentials/store_error.hpp"

namespace palvinor {

StoreError StoreError::platformFailure(std::string_view description) {
  return {StoreErrorKind::PlatformFailure,
          "Platform secure storage failure: " + std::string(description)};
}

StoreError StoreError::noStorageAccess(std::string_view description) {
  return {StoreErrorKind::NoStorageAccess,
          "Couldn't access platform secure storage: " + std::string(description)};
}

StoreError StoreError::noEntry() {
  return {StoreErrorKind::NoEntry, "No matching entry found in secure storage"};
}

StoreError StoreError::badEncoding() {
  return {StoreErrorKind::BadEncoding, "Data is not UTF-8 encoded"};
}

StoreError StoreError::tooLong(std::string_view attribute, std::size_t limit) {
  return {StoreErrorKind::TooLong, "Attribute '" + std::string(attribute) +
                                       "' is longer than platform limit of " +
                                       std::to_string(limit) + " chars"};
}

StoreError StoreError::invalid(std::string_view attribute, std::string_view reason) {
  return {StoreErrorKind::Invalid,
          "Attribute " + std::string(attribute) + " is invalid: " + std::string(reason)};
}

StoreError StoreError::ambiguous(const std::vector<std::string>& credentials) {
  // Joins the names with ", ". For example, {"a", "b"} gives "Entry is matched by 2 credentials:
  // [a, b]", and an empty list gives "0 credentials: []".
  std::string names;
  for (const auto& name : credentials) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return {StoreErrorKind::Ambiguous, "Entry is matched by " + std::to_string(credentials.size()) +
                                         " credentials: [" + names + "]"};
}

}  // namespace palvinor
