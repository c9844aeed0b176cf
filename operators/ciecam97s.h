// The CIECAM97s colour appearance model (CIE 131-1998), forward and inverse, under fixed viewing conditions.
//
// Each direction caches its response compression in a table that it fills as it goes. An entry keeps the
// result of the first value that fell into it, so a model is not const, and its results depend a little on
// its past.
#pragma once

#include "operators/appearance.h"

namespace zoepcm::operators::ciecam97s {

inline constexpr size_t kResponseEntries = 16384;

// Whether the value that fills a table entry gets its own result, or the rounded one that is stored.
enum class FirstUse { Exact, Stored };

// The model's constants, under their published names where they have one.
struct Constants {
    float fl;   // luminance-level adaptation
    float p;    // the exponent of the blue cone
    float nbb;  // background induction
    float c;    // impact of the surround
    float cz;   // the exponent of lightness
    float saturationScale;
    float chromaScale;
    float chromaExponent;
    float colorfulnessScale;
    Vector3 adaptation;  // the gains of the three cones
    Vector3 whiteCones;  // the adapted white, before compression
};

class Forward {
public:
    // Errors: MOX_ERR_NOT_SUPPORTED for the surround, MOX_ERR_CONFIGURATION, MOX_ERR_NO_MEMORY.
    static Result<Forward> make(const EngineContext* context, const ViewingConditions& conditions,
                                FirstUse firstUse);

    Correlates lightnessAndChroma(const Vector3& xyz);
    Correlates toBrightnessAndColorfulness(const Correlates& correlates) const;

private:
    float compress(float cone, FirstUse firstUse);

    Constants model_ = {};
    float inverseAw_ = 0;
    float brightnessScale_ = 0;
    FirstUse firstUse_ = FirstUse::Exact;
    Block<uint16_t> responses_;  // 0 where not computed yet
};

class Inverse {
public:
    static Result<Inverse> make(const EngineContext* context, const ViewingConditions& conditions,
                                FirstUse firstUse);

    Correlates fromBrightnessAndColorfulness(const Correlates& correlates) const;

    // From lightness and chroma. No component is negative or NaN.
    Vector3 xyz(const Correlates& correlates);

private:
    Vector3 responses(const Correlates& correlates) const;
    float expand(float response);
    Vector3 unadapt(const Vector3& cones) const;

    Constants model_ = {};
    float aw_ = 0;
    float inverseFl_ = 0;
    float inverseP_ = 0;
    float inverseNbb_ = 0;
    float inverseCz_ = 0;
    float inverseBrightnessScale_ = 0;
    float inverseColorfulnessScale_ = 0;
    Vector3 inverseAdaptation_ = {};
    FirstUse firstUse_ = FirstUse::Exact;
    Block<int16_t> cones_;  // 0 where not computed yet
};

}  // namespace zoepcm::operators::ciecam97s
