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

// Either a value or the failure that kept it from being made; Expected<>
// (Expected<void>) is an operation that makes no value: nothing but its
// failure to tell. Both are true when they succeeded, and a step that can
// fail reads as one line in a function that gives an Expected too:
// `TYPORAN_TRY(output.Write(bytes));`.
template <class T = void>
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

template <>
class Expected<void> {
public:
    Expected() = default;
    Expected(Failure failure) : failure_(std::move(failure)) {}

    explicit operator bool() const { return !failure_; }
    const Failure& failure() const { return *failure_; }

private:
    std::optional<Failure> failure_;
};

// Gives the failure of `expression` (an Expected) from the enclosing
// function, which gives an Expected too; goes on when it succeeded.
#define TYPORAN_TRY(expression)                                          \
    do {                                                                 \
        if (auto typoran_try_result = (expression); !typoran_try_result) \
            return ::typoran::Failure(typoran_try_result.failure());     \
    } while (false)

// "Cannot <operation> "<file>": <the system's reason for errno `error`>".
Failure FileFailure(const std::string& operation, const std::filesystem::path& file, int error);

}  // namespace typoran
