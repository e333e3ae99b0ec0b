#pragma once
// The one error type of code that can fail: a message for a person that
// names the operation, the file and the system's reason. The dialog shows
// it; kvfont prints it on stderr.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace typoran {

struct Failure {
    std::string message;
};

// Either a value or the failure that kept it from being made. An operation
// that makes no value gives std::optional<Failure> instead: nothing when it
// succeeded. They are the two forms of one shape, as std::expected<T, E> and
// std::expected<void, E> would be, and read alike at the call:
// `if (auto failure = Write(...)) return failure;`.
template <class T>
class Expected {
public:
    Expected(T value) : state_(std::move(value)) {}
    Expected(Failure failure) : state_(std::move(failure)) {}

    explicit operator bool() const { return std::holds_alternative<T>(state_); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Failure& failure() const { return std::get<Failure>(state_); }

private:
    std::variant<T, Failure> state_;
};

// "Cannot <operation> "<file>": <the system's reason for errno `error`>".
Failure FileFailure(const std::string& operation, const std::filesystem::path& file, int error);

}  // namespace typoran
