#pragma once

#include <utility>
#include <variant>

#include "credentials/store_error.hpp"

namespace palvinor {

// A value or the store's error. Kept apart from Result because callers must
// tell a missing credential from a real failure before choosing their prefix.
template <typename T>
class StoreOutcome {
 public:
  StoreOutcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  StoreOutcome(StoreError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const StoreError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, StoreError> state_;
};

using StoreStatus = StoreOutcome<std::monostate>;

inline StoreStatus storeSuccess() { return StoreStatus(std::monostate{}); }

}  // namespace palvinor
