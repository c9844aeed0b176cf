// An 8-bit RGB picture, and PNG files of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct Picture {
    Picture(uint32_t columns, uint32_t rows)
        : width(columns), height(rows), pixels(size_t{3} * columns * rows, 255) {}

    uint8_t* at(uint32_t x, uint32_t y) { return &pixels[3 * (size_t{y} * width + x)]; }
    const uint8_t* at(uint32_t x, uint32_t y) const { return &pixels[3 * (size_t{y} * width + x)]; }

    uint32_t width;
    uint32_t height;
    std::vector<uint8_t> pixels;
};

// Both throw std::runtime_error. Transparent parts are read as white paper.
Picture readPng(const std::filesystem::path& file);
void writePng(const Picture& picture, const std::filesystem::path& file);

// Ramps, a colour wheel, patches and fine lines.
Picture drawTestPage();
