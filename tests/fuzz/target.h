// What a fuzz target is. Each defines fuzzOne; libFuzzer or the replay program calls it. The sanitizers do
// most of the judging, and a failed EXPECT ends the program too.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <type_traits>

#include "tests/fuzz/choices.h"

namespace zoepcm::test {

void fuzzOne(std::span<const uint8_t> input);

// Adds a result to the input's digest, which must be the same where size_t has 32 bits and where it has 64.
void observe(const Bytes& bytes);

template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T> T observe(T value) {
    const auto word = static_cast<uint32_t>(value);
    observe(Bytes{uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)});
    return value;
}

// Answers the digest and starts the next.
uint64_t takeDigest();

// A file in a folder that lasts as long as the program.
Path scratchFile(const Path& name);

}  // namespace zoepcm::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
