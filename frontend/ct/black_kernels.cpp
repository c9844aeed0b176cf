// From gray to black ink, by complement or through a module's table, in both precisions.
#include <zoepcm/lowlevel/ct_context.h>

#include "base/bytes.h"
#include "frontend/ct/ink.h"
#include "frontend/ct/line.h"

namespace zoepcm::ct {
namespace {

// Type 2 entries carry two bits more than the curves are indexed by: an entry of 1023 becomes
// level 255.
constexpr int kFineLevelShift = 2;

// What one object class does to a gray.
class BlackRules {
public:
    // Gathers the tables of one class so that the rules need no further lookup in the context. The
    // pointers are borrowed, and neither they nor `objectClass` are checked here; a rule must only
    // be used when the tables it reads are present.
    BlackRules(const CtContext* context, uint32_t objectClass)
        : table_(reinterpret_cast<const uint8_t*>(context->blackTables[objectClass].table)),
          grayCurve_(context->grayCurves[objectClass]),
          outputCurve_(context->outputCurves[objectClass][CT_INK_K]),
          wideCurve_(context->wideCurves[objectClass][CT_INK_K]),
          bits_(context->outputBits[objectClass]) {}

    // White (255) reads index 0 and black reads index 255. Without a gray curve the complement
    // itself is the ink, so gray 200 gives 55.
    uint32_t complement(uint8_t gray) const { return grayCurve_ ? grayCurve_[255 - gray] : 255 - gray; }
    // Unlike the complement, this has no fallback: both the module's table and the K curve must be
    // there.
    uint32_t levels(uint8_t gray) const { return outputCurve_[curveIndex(entry(gray))]; }
    uint32_t fineLevels(uint8_t gray) const {
        return outputCurve_[curveIndex(entry(gray) >> kFineLevelShift)];
    }

    // The complement is scaled up to the range of table levels, so that the same wide curve serves
    // both. The gray curve plays no part in high precision.
    uint32_t complementHq(uint8_t gray) const { return widen((255 - gray) * kLevelsPerCode, kLevelBits); }
    uint32_t levelsHq(uint8_t gray) const { return widen(entry(gray), kLevelBits); }
    uint32_t fineLevelsHq(uint8_t gray) const {
        // The shift removes two bits, and `widen` is told so; otherwise the rescaled ink would
        // come out at about a quarter of its strength.
        return widen(entry(gray) >> kFineLevelShift, kLevelBits - kFineLevelShift);
    }

    // Without a curve, lines scale the whole entry, and keep the two low bits that single grays lose.
    uint32_t fineLevelsHqInLine(uint8_t gray) const {
        return wideCurve_ ? fineLevelsHq(gray) : levelsHq(gray);
    }

private:
    // Entries are two bytes each, so gray 10 is read from bytes 20 and 21. The table has no
    // promised alignment, hence the unaligned load.
    uint32_t entry(uint8_t gray) const { return loadUnaligned<uint16_t>(table_ + gray * sizeof(uint16_t)); }

    uint32_t widen(uint32_t level, uint32_t levelBits) const {
        // A wide curve must already hold values of the output's depth, because `bits_` counts only
        // when there is no curve and the level is rescaled directly.
        return wideCurve_ ? wideCurve_[curveIndex(level)] : rescaled(level, levelBits, bits_);
    }

    const uint8_t* table_;
    // May be null, and then the complement is used as it is.
    const uint8_t* grayCurve_;
    const uint8_t* outputCurve_;
    // May be null, as after a failed allocation in addWideCurves.
    const uint16_t* wideCurve_;
    uint32_t bits_;
};

// The rule is a template argument, so each export gets a loop of its own with the rule fixed at
// compile time. `Sample` must be wide enough for what the rule returns, since the result is cast
// to it: bytes for the normal rules, 16 bits for the HQ ones.
template <typename Sample, uint32_t (BlackRules::*kRule)(uint8_t) const>
int32_t convertLine(BlackRules rules, const uint8_t* source, void* destination, int32_t leftPad,
                    int32_t count, int32_t rightPad) {
    // The left padding is skipped in the source as well as in the destination: with a `leftPad` of
    // 3, the first gray converted is source[3].
    const uint8_t* grays = source + pixelCount(leftPad);
    writePadded(destination, sizeof(Sample), leftPad, count, rightPad, [=](uint8_t* output) {
        for (size_t i = 0; i < pixelCount(count); ++i) {
            // The destination may start at an odd address even for 16-bit samples.
            storeUnaligned(output + i * sizeof(Sample), static_cast<Sample>((rules.*kRule)(grays[i])));
        }
    });
    // No failure is reported; the answer is 1 even for an empty line.
    return 1;
}

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm::ct;

uint32_t gtok1C_NOT(CtContext* context, uint8_t gray, uint32_t objectClass) {
    return BlackRules(context, objectClass).complement(gray);
}

int32_t gtok1R_NOT(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                   int32_t count, int32_t rightPad, uint32_t objectClass) {
    return convertLine<uint8_t, &BlackRules::complement>({context, objectClass}, source, destination, leftPad,
                                                         count, rightPad);
}

uint32_t gtok1C_LUT_Type1(CtContext* context, uint8_t gray, uint32_t objectClass) {
    return BlackRules(context, objectClass).levels(gray);
}

int32_t gtok1R_LUT_Type1(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                         int32_t count, int32_t rightPad, uint32_t objectClass) {
    return convertLine<uint8_t, &BlackRules::levels>({context, objectClass}, source, destination, leftPad,
                                                     count, rightPad);
}

uint32_t gtok1C_LUT_Type2(CtContext* context, uint8_t gray, uint32_t objectClass) {
    return BlackRules(context, objectClass).fineLevels(gray);
}

int32_t gtok1R_LUT_Type2(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                         int32_t count, int32_t rightPad, uint32_t objectClass) {
    return convertLine<uint8_t, &BlackRules::fineLevels>({context, objectClass}, source, destination, leftPad,
                                                         count, rightPad);
}

uint32_t gtok1C_NOT_HQ(CtContext* context, uint8_t gray, uint32_t objectClass) {
    return BlackRules(context, objectClass).complementHq(gray);
}

int32_t gtok1R_NOT_HQ(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                      int32_t count, int32_t rightPad, uint32_t objectClass) {
    return convertLine<uint16_t, &BlackRules::complementHq>({context, objectClass}, source, destination,
                                                            leftPad, count, rightPad);
}

uint32_t gtok1C_LUT_Type1_HQ(CtContext* context, uint8_t gray, uint32_t objectClass) {
    return BlackRules(context, objectClass).levelsHq(gray);
}

int32_t gtok1R_LUT_Type1_HQ(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                            int32_t count, int32_t rightPad, uint32_t objectClass) {
    return convertLine<uint16_t, &BlackRules::levelsHq>({context, objectClass}, source, destination, leftPad,
                                                        count, rightPad);
}

uint32_t gtok1C_LUT_Type2_HQ(CtContext* context, uint8_t gray, uint32_t objectClass) {
    // For one gray the two low bits are lost with or without a wide curve, so without one the
    // result can differ slightly from what the line call gives for the same gray.
    return BlackRules(context, objectClass).fineLevelsHq(gray);
}

int32_t gtok1R_LUT_Type2_HQ(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                            int32_t count, int32_t rightPad, uint32_t objectClass) {
    return convertLine<uint16_t, &BlackRules::fineLevelsHqInLine>({context, objectClass}, source, destination,
                                                                  leftPad, count, rightPad);
}
