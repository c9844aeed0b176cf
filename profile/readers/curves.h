// Sets of 'curv' or 'para' curves: the tone curves of a profile, and the curves inside a lookup table.
#pragma once

#include <zoepcm/lowlevel/tag_readers.h>

#include <array>

#include "base/bytes.h"
#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm::profile {

inline constexpr std::array kToneCurveTags = {IC_TAG_RED_TRC, IC_TAG_GREEN_TRC, IC_TAG_BLUE_TRC};

struct CurveFormula {
    float gamma = 0;
    uint16_t type = 0;  // the ICC function type
    std::array<float, MOX_CURVE_PARAMS> parameters = {};
};

// Sampled if there is a table, else given by the formulas.
struct CurveSet {
    unsigned count = 0;
    Block<uint16_t> table;  // channel after channel
    uint16_t entries = 0;   // per channel
    std::array<CurveFormula, MOX_MAX_CHANNELS> formulas = {};

    // Both are false for a sampled set.
    bool hasPositiveGammas() const;
    bool isIdentity() const;

    // Fills the three parallel arrays by which the C records describe formulas.
    void copyFormulas(float* gamma, uint16_t* types, float (*parameters)[MOX_CURVE_PARAMS]) const;
};

// The elements of a set that starts at the first of these bytes, each known to be whole.
class CurveElements {
public:
    static Result<CurveElements> locate(ByteView bytes, unsigned count);

    std::span<const ByteView> span() const { return std::span(elements_).first(count_); }

private:
    std::array<ByteView, MOX_MAX_CHANNELS> elements_;
    unsigned count_ = 0;
};

// The same elements, read. No bytes or no curves give an empty set.
Result<CurveSet> readCurveSet(const EngineContext* context, ByteView bytes, unsigned count);

// Always three curves: a gray profile's one stands for all of them.
Result<CurveSet> readToneCurves(EngineContext* context, ProfileRecord* profile);

}  // namespace zoepcm::profile
