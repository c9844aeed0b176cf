// The appender that all PostScript goes through, and the way from a writer to an allocated text.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm::postscript {

using Bytes = std::span<const uint8_t>;

// From the device to XYZ, or from XYZ to the device.
enum class Direction { ColorSpace, Rendering };

constexpr Direction directionOf(uint32_t isColorSpace) {
    return isColorSpace ? Direction::ColorSpace : Direction::Rendering;
}

// Written with so many places at most, and cut rather than rounded.
struct Decimal {
    float value;
    int places = 5;

    // Whether the interpreter will read a 0.
    bool readsAsZero() const;
};

// Counts every byte and stores those that it has room for, so a Text without room measures.
class Text {
public:
    Text() = default;
    Text(uint8_t* out, size_t room) : out_(out), room_(room) {}

    size_t length() const { return length_; }
    uint32_t keys() const { return keys_; }

    Text& byte(uint8_t value) {
        if (length_ < room_) out_[length_] = value;
        ++length_;
        return *this;
    }

    Text& operator<<(std::string_view characters);
    Text& operator<<(Decimal number);

    // With leading zeros up to `width` digits.
    Text& integer(uint32_t value, int width = 1);
    Text& hex(uint8_t value);
    Text& hexLine(Bytes bytes);
    Text& binaryString(Bytes bytes);

    // Starts the definition of a dictionary key, and counts it: a dictionary is made with its size.
    Text& key(std::string_view name);

private:
    uint8_t* out_ = nullptr;
    size_t room_ = 0;
    size_t length_ = 0;
    uint32_t keys_ = 0;
};

// A finished text, or a piece of one, and the number of keys that it defines.
struct Fragment {
    Block<uint8_t> bytes;
    uint32_t keys;
};

// What `write` would write, counted only. It takes a Text, and answers nothing or an EngineError.
template <typename Write>
Result<Text> measure(Write write) {
    Text text;
    if constexpr (std::is_void_v<decltype(write(text))>) {
        write(text);
    } else {
        TRY(write(text));
    }
    return text;
}

// Runs `write` twice: to measure, and into a block of exactly that length.
template <typename Write>
Result<Fragment> render(const EngineContext* context, Write write) {
    TRY_ASSIGN(const Text measured, measure(write));
    Block<uint8_t> bytes = allocateForOverwrite<uint8_t>(context, measured.length());
    if (!bytes) return MOX_ERR_NO_MEMORY;
    Text text(bytes.data(), bytes.size());
    write(text);
    return Fragment{std::move(bytes), text.keys()};
}

// The out-parameters of an exported writer.
struct Output {
    uint8_t** text;
    uint32_t* length;
    uint32_t* keys = nullptr;

    EngineError take(Result<Fragment> fragment) const;
};

// Renders a text and hands it to the caller of an exported writer.
template <typename Write>
EngineError deliver(const EngineContext* context, Output output, Write write) {
    return context ? output.take(render(context, write)) : MOX_ERR_NO_CONTEXT;
}

}  // namespace zoepcm::postscript
