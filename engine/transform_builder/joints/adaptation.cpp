// The entry that adapts CRGB from one white and set of viewing conditions to another.
#include <zoepcm/lowlevel/matrix.h>

#include "engine/core/cones.h"
#include "engine/transform_builder/entries.h"
#include "engine/transform_builder/joints/joint.h"

namespace zoepcm {
namespace {

// Builds the one list entry that carries CRGB colours from one white and set of viewing conditions
// to another. appendAdaptation settles on a method from both sides, and adaptationEntry then
// either multiplies out a single matrix, for the two cone-scaling methods, or fills a parameter
// record for an appearance model. The exported functions at the end wrap these builders for
// callers that hold an entry array and a counter. No state is kept between calls.
XformListEntry plainMatrixEntry(const float* matrix) {
    return matrixEntry(matrix, kNormalToNormal, MOX_RESCALE_NEVER, MOX_ENGINE_VERSION);
}

// Scales each cone's response by the ratio of its responses to the two whites.
Result<XformListEntry> coneScalingEntry(const ConeSpace& cones, White from, White to) {
    // Both CRGB matrices have to be built before the next two calls, which overwrite the local
    // copies of the whites with their cone responses.
    const Matrix toXyz = crgbToXyz(from.data());
    Matrix product = xyzToCrgb(to.data());
    compute3x3M3x1(cones.fromXyz.data(), from.data());
    compute3x3M3x1(cones.fromXyz.data(), to.data());
    // A cone that responds with 90 to the old white and 108 to the new one gets a gain of 1.2, so
    // the old white lands on the new one.
    const Matrix gains = {to[0] / from[0], 0, 0, 0, to[1] / from[1], 0, 0, 0, to[2] / from[2]};
    // Each factor is multiplied onto the right of the product, so the list reads backwards: a
    // colour first goes from CRGB to XYZ, then to cones, is scaled, returns to XYZ and ends in the
    // target's CRGB.
    for (const Matrix& factor : {cones.toXyz, gains, cones.fromXyz, toXyz}) {
        compute3x3M3x3(product.data(), factor.data());
    }
    // A white that gives a zero cone response makes a gain infinite or NaN, which spreads through
    // the product. It is reported here as a fault of the profile.
    if (!profile::isFinite(product)) return MOX_ERR_INVALID_PROFILE;
    return plainMatrixEntry(product.data());
}

// What the parameter records of all three models have in common.
template <typename Params>
void describeSides(Params& params, const Viewing& from, const Viewing& to, const float* rgbToXyz,
                   const float* xyzToRgb) {
    // The function is a template because the records for CAT and CAM are separate types that
    // merely share these field names. Everything is copied, so the record does not point into
    // either Viewing.
    std::ranges::copy(from.white, params.srcWhite);
    std::ranges::copy(to.white, params.dstWhite);
    params.srcAdaptingLuminance = from.conditions.adaptingLuminance;
    params.dstAdaptingLuminance = to.conditions.adaptingLuminance;
    copyMtrx(params.rgbToXyz, rgbToXyz);
    copyMtrx(params.xyzToRgb, xyzToRgb);
    // One side asking for it is enough: 0 and 1 give 1. This is why forceCie1994 sets the field on
    // the source alone.
    params.neutralPreservation =
        std::max(from.conditions.neutralPreservation, to.conditions.neutralPreservation);
}

// MOX_ENTRY_CAT fills the cat record and any other kind the cam record. CIECAM97s and CIECAM02
// therefore share one layout, and only the entry's kind tells them apart.
XformListEntry modelEntry(uint32_t kind, const Viewing& from, const Viewing& to, const float* rgbToXyz,
                          const float* xyzToRgb) {
    XformListEntry entry = blankEntry(kind);
    if (kind == MOX_ENTRY_CAT) {
        CATParams& cat = entry.block.cat;
        describeSides(cat, from, to, rgbToXyz, xyzToRgb);
        // This record has a single background, taken from the source. In a joint agreeForCie1994
        // has already given both sides the same value; a direct caller of addCATMapping must see
        // to that itself.
        cat.background = from.conditions.background;
        cat.inPrecision = cat.outPrecision = kNormalBits;
        return entry;
    }
    CAMParams& cam = entry.block.cam;
    describeSides(cam, from, to, rgbToXyz, xyzToRgb);
    cam.mode = std::max(from.conditions.mode, to.conditions.mode);
    cam.srcWhiteWeight = from.conditions.whiteWeight;
    cam.srcBackground = from.conditions.background;
    cam.srcSurround = from.conditions.surround;
    cam.dstWhiteWeight = to.conditions.whiteWeight;
    cam.dstBackground = to.conditions.background;
    cam.dstSurround = to.conditions.surround;
    // The cam record works at the high bit depth on both ends, unlike the cat record above, which
    // takes and gives normal bits.
    cam.inPrecision = cam.outPrecision = kHighBits;
    return entry;
}

Result<XformListEntry> adaptationEntry(uint32_t method, const Viewing& from, const Viewing& to) {
    // The temporary matrices live until the return expression ends, and modelEntry copies them
    // before that, so passing their data pointers is sound.
    const auto model = [&](uint32_t kind) {
        return modelEntry(kind, from, to, crgbToXyz(from.white.data()).data(),
                          xyzToCrgb(to.white.data()).data());
    };
    // The first two methods need only the whites and differ only in their cone space. The other
    // three read the viewing conditions too, so those must be filled in beforehand.
    switch (method) {
    case MOX_ADAPT_VON_KRIES: return coneScalingEntry(kHuntPointerEstevezCones, from.white, to.white);
    case MOX_ADAPT_BRADFORD: return coneScalingEntry(kBradfordCones, from.white, to.white);
    case MOX_ADAPT_CIE1994: return model(MOX_ENTRY_CAT);
    case MOX_ADAPT_CIECAM97S: return model(MOX_ENTRY_CAM);
    case MOX_ADAPT_CIECAM02: return model(MOX_ENTRY_CAM02);
    default: return MOX_ERR_NOT_SUPPORTED;
    }
}

// Unlike adaptationEntry, this takes the kind and both matrices from the caller and ignores the
// method named in the conditions.
EngineError appendModel(XformListEntry* entries, uint32_t* count, uint32_t kind, const Viewing& from,
                        const Viewing& to, const float* rgbToXyz, const float* xyzToRgb) {
    return appendEntries(nullptr, entries, count, [&](EntryWriter& out) {
        return out.append(modelEntry(kind, from, to, rgbToXyz, xyzToRgb));
    });
}

}  // namespace

EngineError appendAdaptation(EntryWriter& out, const Viewing& from, const Viewing& to) {
    // IsIdenticalCAMInfo takes the same maximum. The two must stay alike, or conditions completed
    // for one model would be handed to another.
    const uint32_t method = std::max(from.conditions.method, to.conditions.method);
    // Having no method is not an error: nothing is appended and the count stays as it was.
    if (method == MOX_ADAPT_NONE) return MOX_OK;
    TRY_ASSIGN(const XformListEntry entry, adaptationEntry(method, from, to));
    return out.append(entry);
}

}  // namespace zoepcm

using namespace zoepcm;

// Neither compares the sides nor completes their conditions, so an entry is appended even for
// equal whites once a method is named.
EngineError mappingCRGB(XformListEntry* entries, uint32_t* count, const float* fromWhite,
                        const float* toWhite, const CAMInfo* from, const CAMInfo* to) {
    return appendEntries(nullptr, entries, count, [&](EntryWriter& out) {
        return appendAdaptation(out, viewingAt(fromWhite, from), viewingAt(toWhite, to));
    });
}

// Writes to the very entry it is given and not to a slot worked out from the count, so the caller
// must point at the free slot. A full list leaves both the entry and the count untouched.
EngineError addMtrxMapping(XformListEntry* entry, const float* matrix, uint32_t* count) {
    if (*count >= MOX_MAX_ENTRIES) return MOX_ERR_XFORM_FULL;
    *entry = plainMatrixEntry(matrix);
    ++*count;
    return MOX_OK;
}

// The conditions are copied by viewingAt, so the caller's CAMInfo records are read but not
// changed.
EngineError addCATMapping(XformListEntry* entries, uint32_t* count, const float* fromWhite,
                          const float* toWhite, const float* rgbToXyz, const float* xyzToRgb,
                          const CAMInfo* from, const CAMInfo* to) {
    return appendModel(entries, count, MOX_ENTRY_CAT, viewingAt(fromWhite, from), viewingAt(toWhite, to),
                       rgbToXyz, xyzToRgb);
}

EngineError addCAMMapping(XformListEntry* entries, uint32_t* count, const float* fromWhite,
                          const float* toWhite, const float* rgbToXyz, const float* xyzToRgb,
                          const CAMInfo* from, const CAMInfo* to) {
    return appendModel(entries, count, MOX_ENTRY_CAM, viewingAt(fromWhite, from), viewingAt(toWhite, to),
                       rgbToXyz, xyzToRgb);
}

// Fills the same record as addCAMMapping, under the CIECAM02 kind.
EngineError addCAM02Mapping(XformListEntry* entries, uint32_t* count, const float* fromWhite,
                            const float* toWhite, const float* rgbToXyz, const float* xyzToRgb,
                            const CAMInfo* from, const CAMInfo* to) {
    return appendModel(entries, count, MOX_ENTRY_CAM02, viewingAt(fromWhite, from), viewingAt(toWhite, to),
                       rgbToXyz, xyzToRgb);
}
