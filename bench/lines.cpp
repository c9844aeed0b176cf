/*
 * Fills the lines from one generator with a fixed seed, which runs on from line to line: the lines
 * differ, but each run gets the same ones.
 */
#include "bench/lines.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace zoepcm::bench {
namespace {

// Smooth waves with noise of eight codes, so that repeats are rare.
void drawPhoto(uint8_t* line, uint32_t y, uint32_t channels, std::mt19937& random) {
    for (uint32_t x = 0; x < kWidth; ++x) {
        for (uint32_t c = 0; c < channels; ++c) {
            // The wave spans 9 to 245 and the noise adds -8 to 8, so values stay within 1 to 253
            // and cannot wrap.
            const double wave = 127 + 118 * std::sin(x * (0.004 + 0.0017 * c) + 0.2 * y + 2 * c);
            *line++ = static_cast<uint8_t>(wave + static_cast<double>(random() % 17) - 8);
        }
    }
}

// Mostly paper, with the short runs of black text and now and then a bar of colour.
void drawOffice(uint8_t* line, uint32_t channels, uint8_t paper, std::mt19937& random) {
    std::fill_n(line, kWidth * channels, paper);
    // The margin keeps the longest run inside the line: a bar that starts at 4,259 ends before
    // 4,559.
    for (uint32_t x = 400; x < kWidth - 700; x += 20 + random() % 100) {
        const bool isBar = random() % 32 == 0;
        // Text is 0 in every RGB channel and 255 in every ink.
        const uint32_t color = isBar ? random() : 0x01010101U * (255 - paper);
        for (const uint32_t end = x + (isBar ? 300 : 4 + random() % 12); x < end; ++x) {
            for (uint32_t c = 0; c < channels; ++c)
                line[x * channels + c] = static_cast<uint8_t>(color >> 8 * c);
        }
    }
}

}  // namespace

std::vector<uint8_t> makeLines(Input input, uint32_t channels, uint8_t paper) {
    std::mt19937 random(1);
    std::vector<uint8_t> lines(kLineCount * kWidth * channels);
    for (uint32_t y = 0; y < kLineCount; ++y) {
        uint8_t* line = &lines[y * kWidth * channels];
        switch (input) {
        case Input::Photo: drawPhoto(line, y, channels, random); break;
        // Without `std::ref` the generator would be copied, and each line of noise would be the
        // same.
        case Input::Noise: std::generate_n(line, kWidth * channels, std::ref(random)); break;
        case Input::Office: drawOffice(line, channels, paper, random); break;
        }
    }
    return lines;
}

}  // namespace zoepcm::bench
