// The conversion calls: each finds the object's kernel and calls it.
#include "frontend/ct/context.h"
#include "frontend/ct/ink.h"
#include "frontend/ct/line.h"
#include "frontend/ct/sub_objects.h"

namespace zoepcm::ct {
namespace {

// Takes one colour or one line, refuses contexts that cannot serve the call, and lets resolve()
// turn the object into a Target: the context whose kernels run and the object class that indexes
// them. The kernel slots are called without a null test, so ct_LoopInitEx must have filled them
// first. Colour mode and precision are read from the caller's context, even where the target is
// another one.
constexpr int32_t kFailure = -1;

// The class's curve is optional: without one, the kernel's black is the answer as it stands.
uint32_t monochromeColor(Target target, uint32_t color) {
    const auto black = static_cast<uint8_t>(target.context->grayColorKernel(color));
    const uint8_t* curve = target.context->grayCurves[target.objectClass];
    return curve ? curve[black] : black;
}

void monochromeLine(Target target, const uint8_t* source, uint8_t* output, int32_t count, uint32_t format) {
    target.context->grayLineKernel(target.context, source, output, count, format);
    if (const uint8_t* curve = target.context->grayCurves[target.objectClass]) {
        // The curve is applied in place, after the kernel has written the line. pixelCount turns a
        // negative count into 0, which would otherwise become a huge span.
        for (uint8_t& black : std::span(output, pixelCount(count))) black = curve[black];
    }
}

size_t outputPixelSize(const CtContext& context) {
    if (!hasColor(context)) return 1;
    return CT_INK_COUNT * (hasHighPrecision(context) ? sizeof(uint16_t) : 1);
}

// Colour works in both precisions, monochrome in 8 bits only.
bool convertsRgb(const CtContext* context) {
    return context && (hasColor(*context) || !hasHighPrecision(*context));
}

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

int32_t CT_1RasterEx(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                     int32_t count, int32_t rightPad, uint32_t format, uint32_t set, uint32_t object) {
    if (!convertsRgb(context)) return kFailure;
    const Target target = resolve(*context, object);
    // The source has pixels under the left pad too, so they are skipped: a pad of 2 in BGRX starts
    // reading at byte 8. In 8-bit colour the output then gets 8 zero bytes before the first
    // converted pixel.
    const uint8_t* pixels = RgbLine(source, format).from(pixelCount(leftPad)).data();
    writePadded(destination, outputPixelSize(*context), leftPad, count, rightPad, [&](uint8_t* output) {
        if (hasColor(*context)) {
            target.context->lineKernels[target.objectClass](target.context, pixels, output, count, format,
                                                            set, target.objectClass);
        } else {
            monochromeLine(target, pixels, output, count, format);
        }
    });
    return 0;
}

int32_t ct_1RasterExHQ(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                       int32_t count, int32_t rightPad, uint32_t format, uint32_t set, uint32_t object) {
    // Precision is not tested: an 8-bit colour context passes and gets 4 bytes a pixel, not 8.
    if (!context || !hasColor(*context)) return kFailure;
    return CT_1RasterEx(context, source, destination, leftPad, count, rightPad, format, set, object);
}

int32_t CT_GrayToK1RasterEx(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                            int32_t count, int32_t rightPad, uint32_t object) {
    if (!context) return 0;
    const auto [owner, objectClass] = resolve(*context, object);
    // The pads go to the kernel, which has to deal with them itself, as writePadded is not used
    // here.
    return owner->blackLineKernels[objectClass](owner, source, destination, leftPad, count, rightPad,
                                                objectClass);
}

int32_t CT_1colorEx(CtContext* context, uint32_t color, uint32_t set, uint32_t object) {
    // In high precision ct_LoopInitEx fills hqColorKernels and leaves colorKernels alone, so there
    // is no kernel to call here.
    if (!context || hasHighPrecision(*context)) return kFailure;
    const auto [owner, objectClass] = resolve(*context, object);
    return static_cast<int32_t>(hasColor(*context)
                                    ? owner->colorKernels[objectClass](owner, color, set, objectClass)
                                    : monochromeColor({owner, objectClass}, color));
}

int32_t CT_1colorEx2(CtContext* context, uint8_t r, uint8_t g, uint8_t b, uint32_t* k, uint32_t* y,
                     uint32_t* m, uint32_t* c, uint32_t set, uint32_t object) {
    // Returns 0 for failure and 1 for success, unlike the calls that answer kFailure. Monochrome
    // needs just k; the other three may be null.
    if (!convertsRgb(context) || !k || (hasColor(*context) && !(y && m && c))) return 0;
    if (hasHighPrecision(*context)) {
        const auto [owner, objectClass] = resolve(*context, object);
        return owner->hqColorKernels[objectClass](owner, r, g, b, k, y, m, c, set, objectClass);
    }

    // This cannot be kFailure, since a null context and high precision have been dealt with above.
    const auto answer = static_cast<uint32_t>(CT_1colorEx(context, colorWordOf({r, g, b}), set, object));
    if (hasColor(*context)) {
        // The word 0x10203040 gives k 0x10, y 0x20, m 0x30 and c 0x40.
        storeInks(inksOf(answer), y, m, c, k);
    } else {
        *k = answer;
        for (uint32_t* other : {y, m, c}) {
            if (other) *other = 0;
        }
    }
    return 1;
}

int32_t CT_GrayToK1colorEx(CtContext* context, uint8_t gray, uint32_t object) {
    if (!context) return kFailure;
    const auto [owner, objectClass] = resolve(*context, object);
    return static_cast<int32_t>(owner->blackColorKernels[objectClass](owner, gray, objectClass));
}
