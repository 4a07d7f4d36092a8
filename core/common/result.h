#pragma once
// Outcome of a fallible operation: ok with a value, or an error with a message
// and, for text input, the 1-based line and column where it went wrong.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace quillon {

struct Error {
  std::string message;
  std::uint32_t line = 0;    // 0: no position
  std::uint32_t column = 0;  // 1-based, in characters of the line
};

template <class T>
class Result {
 public:
  static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
  static Result failure(Error error) { return Result(std::in_place_index<1>, std::move(error)); }
  static Result failure(std::string message) { return failure(Error{std::move(message)}); }

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const Error& error() const { return std::get<1>(state_); }

 private:
  template <std::size_t I, class V>
  Result(std::in_place_index_t<I> tag, V&& v) : state_(tag, std::forward<V>(v)) {}
  std::variant<T, Error> state_;
};

// For operations that only succeed or fail.
struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Status::success(Unit{}); }

}  // namespace quillon
