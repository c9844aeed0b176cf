// Installing the output conversions in a context.
#include "frontend/cms/conversion_choice.h"

#include <zoepcm/lowlevel/cms_conversions.h>
#include <zoepcm/lowlevel/cms_steps.h>

#include "frontend/cms/objects.h"
#include "frontend/common/sub_objects.h"

namespace zoepcm::cms {
namespace {

// Must be a multiple of the step. The size is unsigned, so a remainder would make the subtraction
// wrap past zero and the loop ask for huge buffers.
constexpr uint32_t kFirstWorkSize = 4000;
constexpr uint32_t kWorkSizeStep = 1000;

// Both members are set or both are null; install tests the line member on behalf of the two.
struct Conversion {
    CmColorConversion* color;
    CmLineConversion* line;
};

// The conversions that read the device table have a name of their own in each context layout.
struct DeviceConversions {
    Conversion toRgb, toNeutralRgb, toGray;
};

constexpr DeviceConversions kFirstLayout = {
    .toRgb = {CmsConv_1C_3ch_sRGBtodRGB, CmsConv_1R_3ch_sRGBtodRGB},
    .toNeutralRgb = {CmsConv_1C_3ch_sRGBtodGray, CmsConv_1R_3ch_sRGBtodGray},
    .toGray = {CmsConv_1C_1ch_sRGBtodGray, CmsConv_1R_1ch_sRGBtodGray}};

// These names forward to those of the first layout, so the choice of table changes the address
// stored and not the resulting colour.
constexpr DeviceConversions kLargerLayout = {
    .toRgb = {CmsConv_1C_3ch_sRGBtodRGB_2, CmsConv_1R_3ch_sRGBtodRGB_2},
    .toNeutralRgb = {CmsConv_1C_3ch_sRGBtodGray_2, CmsConv_1R_3ch_sRGBtodGray_2},
    .toGray = {CmsConv_1C_1ch_sRGBtodGray_2, CmsConv_1R_1ch_sRGBtodGray_2}};

// A matched class is in the printer's RGB already, whichever that is; the others are still in sRGB.
Conversion colorOutputConversion(uint32_t type, bool matched, const DeviceConversions& device) {
    // An empty pair makes install leave the class's RGB slots as they were.
    if (matched) return {};
    switch (type) {
    case CM_RGB_TZR: return {CmsConv_1C_3ch_sRGBtoTZRRGB, CmsConv_1R_3ch_sRGBtoTZRRGB};
    case CM_RGB_DEVICE: return device.toRgb;
    default: return {};
    }
}

// A matched class still needs a conversion here, because its colours have yet to become gray; they
// start from the printer's RGB instead of sRGB.
Conversion monochromeOutputConversion(uint32_t type, bool matched, const DeviceConversions& device) {
    switch (type) {
    case CM_RGB_TZR:
        if (matched) return {CmsConv_1C_3ch_TZRRGBtoTZRGray, CmsConv_1R_3ch_TZRRGBtoTZRGray};
        return {CmsConv_1C_3ch_sRGBtoTZRGray, CmsConv_1R_3ch_sRGBtoTZRGray};
    case CM_RGB_DEVICE:
        if (matched) return {CmsConv_1C_3ch_dRGBtodGray, CmsConv_1R_3ch_dRGBtodGray};
        return device.toNeutralRgb;
    default: return {};
    }
}

Conversion grayConversion(uint32_t type, bool matched, const DeviceConversions& device) {
    switch (type) {
    case CM_GRAY_TZR:
        if (matched) return {CmsConv_1C_1ch_TZRRGBtoTZRGray, CmsConv_1R_1ch_TZRRGBtoTZRGray};
        return {CmsConv_1C_1ch_sRGBtoTZRGray, CmsConv_1R_1ch_sRGBtoTZRGray};
    case CM_GRAY_DEVICE:
        if (matched) return {CmsConv_1C_1ch_dRGBtodGray, CmsConv_1R_1ch_dRGBtodGray};
        return device.toGray;
    case CM_GRAY_NTSC_PCL: return {CmsConv_1C_1ch_NTSCPCLtoGray, CmsConv_1R_1ch_NTSCPCLtoGray};
    case CM_GRAY_NTSC_MORV: return {CmsConv_1C_1ch_NTSCMORVtoGray, CmsConv_1R_1ch_NTSCMORVtoGray};
    default: return {CmsConv_1C_1ch_sRGBtoGray, CmsConv_1R_1ch_sRGBtoGray};
    }
}

// Gray slots are overwritten on each call, RGB slots only when there is a pair. An RGB type with a
// pair for a matched class has one for an unmatched class too, so a fallback replaces what the
// matched class had.
void install(CmContext& context, uint32_t objectClass, bool matched, const DeviceConversions& device) {
    const Conversion rgb = context.outputType == CM_OUTPUT_MONOCHROME
                               ? monochromeOutputConversion(context.rgbConversion, matched, device)
                               : colorOutputConversion(context.rgbConversion, matched, device);
    if (rgb.line) {
        context.rgbColor[objectClass] = rgb.color;
        context.rgbLine[objectClass] = rgb.line;
    }
    const Conversion gray = grayConversion(context.grayConversion, matched, device);
    context.grayColor[objectClass] = gray.color;
    context.grayLine[objectClass] = gray.line;
}

// Needs main's slots to be filled. The pointers are copied, so a later fallback in one context
// leaves the other's slots alone.
void inheritConversions(const CmContext& main, CmContext& sub) {
    for (const SubObjEntry& entry : entriesOf(main.subObjects)) {
        if (!isEnabled(entry)) continue;
        sub.grayColor[slotOf(entry)] = main.grayColor[entry.baseClass];
        sub.grayLine[slotOf(entry)] = main.grayLine[entry.baseClass];
        sub.rgbColor[slotOf(entry)] = main.rgbColor[entry.baseClass];
        sub.rgbLine[slotOf(entry)] = main.rgbLine[entry.baseClass];
    }
}

// The sub-object context borrows the buffer. This has to run again after a reallocation, or that
// context would keep a pointer to freed memory.
void lendWork(const CmContext& context) {
    if (!context.subContext) return;
    context.subContext->work = context.work;
    context.subContext->workSize = context.workSize;
}

// Settles for less when memory is short: a line that needs more asks again.
void reserveFirstWork(CmContext& context) {
    // Tries 4000, 3000, 2000 and 1000 bytes. A context that has a buffer already keeps it.
    for (uint32_t size = kFirstWorkSize; size > 0 && !context.work; size -= kWorkSizeStep) {
        reserveWork(context, size);
    }
}

void installAll(CmContext& context, uint32_t layout) {
    const bool larger = layout == CM_LAYOUT_LARGER;
    reserveFirstWork(context);
    for (uint32_t objectClass = 0; objectClass < kObjectClassCount; ++objectClass) {
        const CmObject& object = context.objects[objectClass];
        // The first layout does not know the colour module's kind.
        const bool matched = larger ? isMatched(object) : object.kind == CM_KIND_ENGINE;
        install(context, objectClass, matched, larger ? kLargerLayout : kFirstLayout);
    }
    if (context.subContext) inheritConversions(context, *context.subContext);
    // Needed even after reserveFirstWork: if the buffer was there already, no reserveWork ran to
    // lend it.
    lendWork(context);
}

}  // namespace

void fallBackToCurve(CmContext& context, uint32_t objectClass) {
    // The identity curve leaves colours in sRGB, so the conversions installed next must not expect
    // the printer's RGB.
    useCurve(context.objects[objectClass], identityCurve());
    install(context, objectClass, /*matched=*/false, kFirstLayout);
}

bool reserveWork(CmContext& context, uint32_t size) {
    if (context.workSize >= size) return true;
    // The old buffer goes before the new one comes, so its bytes are lost. A failure leaves size
    // 0, and the next request tries again.
    heapDispose(context.work);
    context.work = heapArray<uint8_t>(size).release();
    context.workSize = context.work ? size : 0;
    lendWork(context);
    return context.work != nullptr;
}

}  // namespace zoepcm::cms

using namespace zoepcm::cms;

// Reads the output type, the conversion types, the object kinds and the sub-object entries, so
// these must be set before.
void CmsConv_LoopInit(CmContext* context) {
    if (context) installAll(*context, CM_LAYOUT_FIRST);
}

void CmsConv_LoopInit2(CmContext* context) {
    if (context) installAll(*context, CM_LAYOUT_LARGER);
}
