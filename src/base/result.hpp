#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace palvinor {

// A value or a plain error string: the shape every native command answers with.
template <typename T>
class Result {
 public:
  static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
  static Result failure(std::string error) {
    return Result(std::in_place_index<1>, std::move(error));
  }

  bool ok() const { return state_.index() == 0; }
  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const std::string& error() const { return std::get<1>(state_); }

 private:
  template <std::size_t I, typename V>
  Result(std::in_place_index_t<I> tag, V&& v) : state_(tag, std::forward<V>(v)) {}
  std::variant<T, std::string> state_;
};

// A result without a value: success or an error string.
class Status {
 public:
  static Status success() { return Status(std::nullopt); }
  static Status failure(std::string error) { return Status(std::move(error)); }
  bool ok() const { return !error_.has_value(); }
  const std::string& error() const { return *error_; }

 private:
  explicit Status(std::optional<std::string> error) : error_(std::move(error)) {}
  std::optional<std::string> error_;
};

}  // namespace palvinor
