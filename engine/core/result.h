// How errors travel inside the engine: a value or an EngineError, and two macros that pass a failure on.
#pragma once

#include <zoepcm/errors.h>

#include <optional>
#include <utility>

namespace zoepcm {

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // Makes the value in place, for values that are dear to copy.
    template <typename... Args>
    explicit Result(std::in_place_t, Args&&... args) : value_(std::in_place, std::forward<Args>(args)...) {}
    Result(EngineError error) : error_(error) {}

    explicit operator bool() const { return value_.has_value(); }
    EngineError error() const { return error_; }

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    T valueOr(T fallback) const { return value_.value_or(std::move(fallback)); }

private:
    std::optional<T> value_;
    EngineError error_ = MOX_OK;
};

}  // namespace zoepcm

// Returns the error of a call that failed.
#define TRY(call)                                                                  \
    do {                                                                           \
        if (const EngineError failure = (call); failure != MOX_OK) return failure; \
    } while (false)

// Declares or assigns `target` from a Result, or returns its error.
#define TRY_ASSIGN(target, call) ZOEPCM_TRY_ASSIGN(ZOEPCM_NAME_AT(__LINE__), target, call)

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are declarations and names.
#define ZOEPCM_TRY_ASSIGN(result, target, call) \
    auto result = (call);                       \
    if (!result) return result.error();         \
    target = std::move(*result)
// NOLINTEND(bugprone-macro-parentheses)
#define ZOEPCM_NAME_AT(line) ZOEPCM_JOIN(resultAtLine, line)
#define ZOEPCM_JOIN(a, b) a##b
