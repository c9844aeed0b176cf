// Turns a fuzzer's bytes into decisions. When the bytes run out, a generator takes over, so that a short
// input still makes a whole job.
//
// An input must mean the same to every compiler: never make two choices among the arguments of one call.
#pragma once

#include <initializer_list>
#include <random>
#include <span>

#include "tests/support/files.h"

namespace zoepcm::test {

class Choices {
public:
    explicit Choices(uint32_t seed) : generator_(seed) {}
    explicit Choices(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t byte();
    uint16_t halfWord();
    uint32_t word();

    // From 0 to limit - 1, and from `first` to `last`.
    uint32_t below(size_t limit) { return (limit <= 256 ? byte() : word()) % limit; }
    int between(int first, int last) { return first + static_cast<int>(below(last - first + 1)); }

    // A zero byte answers false, so an input of zeros takes none of the rare turns.
    bool oneIn(uint32_t times) { return below(times) == times - 1; }

    template <typename T>
    T among(std::initializer_list<T> values) {
        return values.begin()[below(values.size())];
    }

    const auto& among(const auto& values) { return values[below(std::size(values))]; }

    // A word at which size arithmetic is likely to go wrong.
    uint32_t extremeWord();

    // Mostly a value below `limit`, now and then any.
    uint32_t mostlyBelow(uint32_t limit) { return oneIn(16) ? extremeWord() : below(limit); }

    // Pixels or table entries, with stretches of repeats, zeros and ones. They use up one byte.
    Bytes noise(size_t size);

private:
    std::span<const uint8_t> bytes_;
    std::mt19937 generator_;
};

}  // namespace zoepcm::test
