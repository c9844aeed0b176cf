// An imaginary printer with random tables and curves, which differ for every class, set and ink, and a plain
// model of what the library should make of them.
#pragma once

#include <array>

#include "tests/frontend/ct/ct_module.h"

namespace zoepcm::test {

using Color = std::array<uint8_t, 3>;  // R, G, B
using Ymck = std::array<uint32_t, 4>;

inline constexpr uint16_t kColor = CT_FLAG_COLOR;
inline constexpr uint16_t kPure = CT_FLAG_COLOR | CT_FLAG_PURE_COLORS;
inline constexpr uint16_t kHq = CT_FLAG_COLOR | CT_FLAG_HIGH_PRECISION;

struct Printer {
    // Every block has its exact size, so that the sanitizer sees a read past its end.
    struct Class {
        std::vector<uint8_t> tables[2];
        std::vector<uint8_t> outputCurves[4];
        std::vector<uint16_t> wideCurves[4];
        std::vector<uint16_t> boosts[3];
        std::vector<uint8_t> finalBytes;
        std::vector<uint16_t> finalWords;
    };

    Printer(uint32_t tableType, uint16_t jobFlags, uint32_t pureColorType = CT_PURE_NONE);

    // Fills in whatever the level asks for.
    void answer(const Question& question) const;
    Job start() const { return startJob(flags, &calibration); }

    Ymck inks(Color color, uint32_t set, uint32_t objectClass) const {
        return inksAs(type, color, set, objectClass);
    }
    Ymck inksAs(uint32_t tableType, Color color, uint32_t set, uint32_t objectClass) const;

    uint32_t type;
    uint16_t flags;
    uint32_t pure;
    CalibRecord2 calibration = {{}, {100, 90, 85, 60}, {}};
    std::vector<uint8_t> sharedCurves[4];
    Class classes[3];
};

// The inks of density masking, from its coefficients and the library's under-colour curves.
Ymck maskedInks(Color color);

// Corners, grays, nodes, runs, near repeats and noise. Neither white nor the colour that shares its cache
// entry.
std::vector<Color> testColors();

Ymck convertColor(CtContext* context, Color color, uint32_t set, uint32_t object);

template <typename Sample = uint8_t>
std::vector<Ymck> convertLine(CtContext* context, const std::vector<Color>& colors, uint32_t set,
                              uint32_t object, uint32_t format = CT_FORMAT_RGB);

}  // namespace zoepcm::test
