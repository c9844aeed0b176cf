// What a printer driver does with the library: a page goes in, and four planes of dots come out.
#pragma once

#include <array>
#include <string>

#include "picture.h"

struct Method {
    const char* name;
    const char* description;
    uint16_t flags;
    uint32_t bits;
};

struct Dots {
    uint32_t width;
    uint32_t height;
    uint32_t bits;
    std::array<std::vector<uint8_t>, 4> planes = {};  // K, Y, M, C

    size_t rowBytes() const { return (size_t{width} * bits + 7) / 8; }
};

// Throws std::runtime_error.
Dots print(const Picture& page, const Method& method, const std::string& dataDirectory);
