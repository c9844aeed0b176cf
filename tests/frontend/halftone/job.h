// A halftoning job for tests, and plain ways to make, pack and read its lines.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/driver.h>
#include <zoepcm/lowlevel/halftone.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <random>

#include "tests/support/files.h"

namespace zoepcm::test {

using Levels = std::vector<int>;

constexpr uint16_t kMono = 0;
constexpr uint16_t kColor = HT_PLANES_COLOR;

constexpr uint16_t flagsForBits(int bits) {
    return bits == 4 ? HT_4_BIT : bits == 2 ? HT_2_BIT : 0;
}

// The range includes `max`. The standard fixes this generator's sequence, so a seed gives the same
// values on every platform.
inline Levels randomValues(size_t count, int max, unsigned seed) {
    std::minstd_rand random(seed);
    Levels values(count);
    for (int& value : values) value = static_cast<int>(random() % (max + 1));
    return values;
}

// Wide samples take two bytes, low byte first: 256 becomes 0, 1.
inline Bytes asSamples(const Levels& values, bool wide = false) {
    Bytes bytes;
    for (int value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
        if (wide) bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return bytes;
}

// Pixels fill each byte from its top bits, and the pads stay at level 0. With 2 bits and a left
// pad of 1, levels {3, 1} give 00 11 01 00, the byte 0x34. Levels are ORed in unmasked, so each
// must fit in `bits`.
inline Bytes packed(const Levels& levels, int bits, size_t leftPad = 0, size_t rightPad = 0) {
    Bytes bytes(((leftPad + levels.size() + rightPad) * bits + 7) / 8);
    for (size_t i = 0; i < levels.size(); ++i) {
        const size_t bit = (leftPad + i) * bits;
        bytes[bit / 8] |= levels[i] << (8 - bits - bit % 8);
    }
    return bytes;
}

// What `packed` undoes, padding and all.
inline Levels unpacked(const Bytes& line, int bits) {
    Levels levels;
    for (size_t bit = 0; bit < 8 * line.size(); bit += bits)
        levels.push_back(line[bit / 8] >> (8 - bits - bit % 8) & ((1 << bits) - 1));
    return levels;
}

inline int levelSum(const Bytes& line, int bits) {
    const Levels levels = unpacked(line, bits);
    return std::accumulate(levels.begin(), levels.end(), 0);
}

// One plane of the export record.
struct ExportedMatrix {
    HtExportPlane header;
    Levels thresholds;

    // The matrix repeats in both directions, and the level is the number of the cell's thresholds
    // strictly below the sample. With thresholds 10, 90 and 170, a sample of 90 gives 1 and 91
    // gives 2.
    int level(int sample, size_t x, size_t y) const {
        const size_t perCell = (1U << header.bits) - 1;
        const int* cell = &thresholds[(y % header.height * header.width + x % header.width) * perCell];
        return static_cast<int>(
            std::count_if(cell, cell + perCell, [&](int threshold) { return sample > threshold; }));
    }
};

class Job {
public:
    Job(uint16_t planeFlags, uint16_t methodFlags, int32_t xOrigin = 0, int32_t count = 16)
        : handle_(zohtInitialize("Test", planeFlags, 22, 11, methodFlags, xOrigin, count, 0, "/data"),
                  zohtTerminate) {}

    // Creation can fail and leave a null handle; this conversion also lets a caller test for that.
    operator HtHandle*() const { return handle_.get(); }

    // The `size` bytes that the line is expected to take; writing more fails the test.
    Bytes line(const Bytes& source, size_t size, uint32_t plane = 0, int32_t number = 0,
               uint32_t object = 0) const {
        // Prefilling tells bytes the library skipped from bytes it wrote as blank, and the one
        // extra byte serves as a guard.
        Bytes output(size + 1, kUntouched);
        zohtConvertLine(*this, source.empty() ? nullptr : source.data(), output.data(), plane, number,
                        object);
        EXPECT_EQ(output.back(), kUntouched) << "wrote past the line";
        output.pop_back();
        return output;
    }

    std::vector<ExportedMatrix> matrices(uint32_t rotation = 0, uint32_t object = 0) const {
        // The first call has no buffer and returns the record's length; the second fills the
        // record. An error diffusion job answers -1 instead, so call this only on jobs that have
        // matrices.
        Bytes record(zohtGetDither(*this, nullptr, rotation, object));
        EXPECT_EQ(zohtGetDither(*this, record.data(), rotation, object), 0);
        HtExportHeader header;
        std::memcpy(&header, record.data(), sizeof header);
        std::vector<ExportedMatrix> planes(header.planes);
        // The record is a chain: header.length leads to the first plane and each plane.length to
        // the next, and the last one must end exactly where the record does.
        size_t offset = header.length;
        for (auto& [plane, thresholds] : planes) {
            std::memcpy(&plane, &record.at(offset), sizeof plane);
            const size_t width = plane.depth > 8 ? 2 : 1;
            for (size_t at = 0; at < plane.width * plane.height * plane.bytesPerCell; at += width) {
                const uint8_t* threshold = &record.at(offset + sizeof plane + at);
                thresholds.push_back(threshold[0] | (width == 2 ? threshold[1] << 8 : 0));
            }
            offset += plane.length;
        }
        EXPECT_EQ(offset, record.size());
        return planes;
    }

    static constexpr uint8_t kUntouched = 0xA5;

private:
    std::unique_ptr<HtHandle, void (*)(HtHandle*)> handle_;
};

}  // namespace zoepcm::test
