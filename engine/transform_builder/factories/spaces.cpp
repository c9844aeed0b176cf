// Factories of the operators that change the colour space or the viewing conditions.
#include <zoepcm/lowlevel/appearance.h>
#include <zoepcm/lowlevel/float_operators.h>
#include <zoepcm/lowlevel/gray.h>
#include <zoepcm/lowlevel/hls.h>

#include "engine/transform_builder/factories/slot.h"

namespace zoepcm {
namespace {

// The six operators between XYZ and Lab take the same record, so a factory can pick the ordinary
// or the floating-point form without converting the block.
constexpr Operator<LabHQParams> kXyzToLab = {39, MOX_InitXYZ2Lab, MOX_XYZ2Lab, MOX_KillXYZ2Lab};
constexpr Operator<LabHQParams> kXyzToLabHigh = {105, MOX_InitXYZ2LabHQ, MOX_XYZ2LabHQ, MOX_KillXYZ2LabHQ};
constexpr Operator<LabHQParams> kXyzToLabFloat = {12, MOX_InitFloatXYZ2Lab, MOX_FloatXYZ2Lab,
                                                  MOX_KillFloatXYZ2Lab};
constexpr Operator<LabHQParams> kLabToXyz = {13, MOX_InitLab2XYZ, MOX_Lab2XYZ, MOX_KillLab2XYZ};
constexpr Operator<LabHQParams> kLabToXyzHigh = {106, MOX_InitLab2XYZHQ, MOX_Lab2XYZHQ, MOX_KillLab2XYZHQ};
constexpr Operator<LabHQParams> kLabToXyzFloat = {5, MOX_InitFloatLab2XYZ, MOX_FloatLab2XYZ,
                                                  MOX_KillFloatLab2XYZ};

// These four take a record of their own, though their factories receive a LabHQParams block;
// fillRelative converts it.
constexpr Operator<XnYnZnParams> kRelativeToLab = {158, MOX_InitXnYnZn2Lab, MOX_XnYnZn2Lab,
                                                   MOX_KillXnYnZn2Lab};
constexpr Operator<XnYnZnParams> kRelativeToLabHigh = {159, MOX_InitXnYnZn2LabHQ, MOX_XnYnZn2LabHQ,
                                                       MOX_KillXnYnZn2LabHQ};
constexpr Operator<XnYnZnParams> kLabToRelative = {157, MOX_InitLab2XnYnZn, MOX_Lab2XnYnZn,
                                                   MOX_KillLab2XnYnZn};
constexpr Operator<XnYnZnParams> kLabToRelativeHigh = {160, MOX_InitLab2XnYnZnHQ, MOX_Lab2XnYnZnHQ,
                                                       MOX_KillLab2XnYnZnHQ};

// The four gray operators share Init and Kill, and differ in run function and id. grayOperator has
// to pick the one that fits the mode, because Init receives that same mode in its record.
constexpr Operator<GrayParams> kGrayToXyz = {22, MOX_InitGray, MOX_gray2xyz, MOX_KillGray};
constexpr Operator<GrayParams> kGrayToLab = {23, MOX_InitGray, MOX_gray2lab, MOX_KillGray};
constexpr Operator<GrayParams> kXyzToGray = {24, MOX_InitGray, MOX_xyz2gray, MOX_KillGray};
constexpr Operator<GrayParams> kLabToGray = {25, MOX_InitGray, MOX_lab2gray, MOX_KillGray};

// With void as the record type the block goes to Init untyped. RGB and CMY share one Init and Kill
// on the way to HLS, and again on the way back, so only the run function tells them apart.
constexpr Operator<void> kRgbToHls = {0, MOX_InitRGB2HLS, MOX_RGB2HLS, MOX_KillRGB2HLS};
constexpr Operator<void> kCmyToHls = {40, MOX_InitRGB2HLS, MOX_CMY2HLS, MOX_KillRGB2HLS};
constexpr Operator<void> kHlsToCmy = {2, MOX_InitHLS2CMY, MOX_HLS2CMY, MOX_KillHLS2CMY};
constexpr Operator<void> kHlsToRgb = {41, MOX_InitHLS2CMY, MOX_HLS2RGB, MOX_KillHLS2CMY};
constexpr Operator<ColorWarpParams> kHueWarp = {42, MOX_InitColorWarp, MOX_ColorWarp, MOX_KillColorWarp};

constexpr Operator<CATParams> kCie1994 = {54, MOX_InitCAT, MOX_CAT, MOX_KillCAT};
// The forward and inverse operators take the same record but have separate Init and Kill
// functions, so the two rows cannot trade them.
constexpr Operator<FCAMParams> kCiecam97Forward = {55, MOX_InitFCAM, MOX_FCAM, MOX_KillFCAM};
constexpr Operator<FCAMParams> kCiecam97Inverse = {56, MOX_InitICAM, MOX_ICAM, MOX_KillICAM};
constexpr Operator<CAMParams> kCiecam97 = {57, MOX_InitCAM, MOX_CAM, MOX_KillCAM};
constexpr Operator<CAMParams> kCiecam02 = {59, MOX_InitCAM02, MOX_CAM02, MOX_KillCAM02};

// For the kinds whose block is the operator's own record.
template <typename Params>
EngineError fillFromBlock(const Slot& slot, const Operator<Params>& oper, const void* block) {
    // The block is cast, not read, so this function needs no check of its own: fillForCodes
    // examines the slot and then hands the pointer to Init. The cast from void cannot detect a
    // wrong record, so the operator passed in must match the kind of the block.
    return slot.fillForCodes(oper, static_cast<const Params*>(block));
}

EngineError fillRelative(const Slot& slot, const Operator<XnYnZnParams>& oper, const void* block) {
    // The block is read on the next lines, before fill makes its own checks, so the slot has to be
    // examined here.
    TRY(slot.checkFreeForCodes());
    const auto& lab = *static_cast<const LabHQParams*>(block);
    // Only the two widths and the three white values are carried over. The record is a local,
    // alive just for the call to Init inside fill.
    const XnYnZnParams params = {lab.inBits, lab.outBits, {lab.white[0], lab.white[1], lab.white[2]}};
    return slot.fill(oper, &params);
}

const Operator<GrayParams>& grayOperator(uint32_t mode) {
    switch (mode) {
    case MOX_GRAY_TO_XYZ: return kGrayToXyz;
    case MOX_GRAY_TO_LAB: return kGrayToLab;
    case MOX_LAB_TO_GRAY: return kLabToGray;
    // MOX_XYZ_TO_GRAY has no case of its own here: whatever is not one of the three modes above is
    // taken as XYZ to gray.
    default: return kXyzToGray;
    }
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

// ---- Lab and gray ----

EngineError createXYZ2LabModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                               XformFlags flags) {
    // The Slot is built without flags, which leaves them at 0. If XFORM_FLOAT were passed along,
    // fillForCodes would refuse the floating-point operator just selected.
    return fillFromBlock({context, slot, xform}, flags & XFORM_FLOAT ? kXyzToLabFloat : kXyzToLab, block);
}

EngineError createLab2XYZModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                               XformFlags flags) {
    // The flag is spent on the choice of operator and kept out of the Slot, for the same reason as
    // in createXYZ2LabModel.
    return fillFromBlock({context, slot, xform}, flags & XFORM_FLOAT ? kLabToXyzFloat : kLabToXyz, block);
}

EngineError createXnYnZn2LabModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                  XformFlags flags) {
    // Here the flags do go into the Slot: there is no floating-point form, so a request for floats
    // ends in MOX_ERR_NOT_SUPPORTED.
    return fillRelative({context, slot, xform, flags}, kRelativeToLab, block);
}

EngineError createLab2XnYnZnModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                  XformFlags flags) {
    return fillRelative({context, slot, xform, flags}, kLabToRelative, block);
}

EngineError createXYZ2LabHQModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform) {
    // The high-precision factories have no flags parameter, so the Slot keeps its default of 0 and
    // the test for floats passes.
    return fillFromBlock({context, slot, xform}, kXyzToLabHigh, block);
}

EngineError createLab2XYZHQModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform) {
    return fillFromBlock({context, slot, xform}, kLabToXyzHigh, block);
}

EngineError createXnYnZn2LabHQModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform) {
    // The block is a LabHQParams, as for the ordinary form; the precision lies in the operator and
    // in the widths copied from the block.
    return fillRelative({context, slot, xform}, kRelativeToLabHigh, block);
}

EngineError createLab2XnYnZnHQModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform) {
    return fillRelative({context, slot, xform}, kLabToRelativeHigh, block);
}

EngineError createGrayModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                            XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    // The mode is read from the block below to choose the operator, so the slot is checked before
    // that and not left to fill.
    TRY(place.checkFreeForCodes());
    const auto* gray = static_cast<const GrayParams*>(block);
    return place.fill(grayOperator(gray->mode), gray);
}

// ---- Hue, lightness and saturation ----

EngineError createRGB2HLSModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                               XformFlags flags) {
    // No conversion and no choice is needed, so the slot, the operator and the untouched block go
    // straight to fillFromBlock, which also refuses floats. The three factories that follow work
    // the same way.
    return fillFromBlock({context, slot, xform, flags}, kRgbToHls, block);
}

EngineError createCMY2HLSModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                               XformFlags flags) {
    return fillFromBlock({context, slot, xform, flags}, kCmyToHls, block);
}

EngineError createHLS2CMYModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                               XformFlags flags) {
    return fillFromBlock({context, slot, xform, flags}, kHlsToCmy, block);
}

EngineError createHLS2RGBModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                               XformFlags flags) {
    return fillFromBlock({context, slot, xform, flags}, kHlsToRgb, block);
}

EngineError createColorWarpModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                 XformFlags flags) {
    // The block must be a ColorWarpParams, unlike the HLS conversions above, whose record is
    // untyped.
    return fillFromBlock({context, slot, xform, flags}, kHueWarp, block);
}

// ---- Adaptation and appearance ----

EngineError createCATModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                           XformFlags flags) {
    // The block must be a CATParams; it reaches Init as it stands.
    return fillFromBlock({context, slot, xform, flags}, kCie1994, block);
}

EngineError createFCAMModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                            XformFlags flags) {
    return fillFromBlock({context, slot, xform, flags}, kCiecam97Forward, block);
}

EngineError createICAMModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                            XformFlags flags) {
    // Takes the same FCAMParams record as createFCAMModel, so the direction depends on which of
    // the two factories is called.
    return fillFromBlock({context, slot, xform, flags}, kCiecam97Inverse, block);
}

EngineError createCAMModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                           XformFlags flags) {
    // The CAMParams record is shared with createCAM02Model, so one block fits either model and the
    // choice of factory decides between them.
    return fillFromBlock({context, slot, xform, flags}, kCiecam97, block);
}

EngineError createCAM02Model(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                             XformFlags flags) {
    return fillFromBlock({context, slot, xform, flags}, kCiecam02, block);
}
