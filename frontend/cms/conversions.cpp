// The output conversions under their exported names: each pairs a pixel rule with a way to run it.
#include <zoepcm/lowlevel/cms_conversions.h>

#include "frontend/cms/device_table.h"
#include "frontend/cms/gray_and_tzr.h"
#include "frontend/cms/objects.h"
#include "frontend/cms/pixel_formats.h"

namespace zoepcm::cms {
namespace {

// A matched class has neither a device table nor a cache.
CmCurveSettings deviceSettingsOf(const CmContext* context, uint32_t objectClass) {
    // A null context gives a null table and a null cache. DeviceRgb then returns the colour
    // unchanged.
    if (!context) return {};
    const CmObject& object = context->objects[objectClassOf(objectClass)];
    // as.curve may be read only for a class that is not matched; a matched one keeps its settings
    // in as.match.
    return isMatched(object) ? CmCurveSettings{} : object.as.curve;
}

// Copies the table's address and not the table, which therefore has to outlive the conversion.
DeviceGray deviceGrayOf(const CmContext* context, uint32_t objectClass) {
    return {deviceSettingsOf(context, objectClass).deviceTable};
}

// The cache is written during conversion although the context is const here. Its entries are
// checked by colour and not by table, so a class that gets another table needs a fresh cache, or
// colours from the old table come back.
DeviceRgb deviceRgbOf(const CmContext* context, uint32_t objectClass) {
    const CmCurveSettings settings = deviceSettingsOf(context, objectClass);
    return {settings.deviceTable, settings.cache};
}

}  // namespace
}  // namespace zoepcm::cms

using namespace zoepcm;
using namespace zoepcm::cms;

// The context and the class go unused, since the rule needs no settings. The parameters stay
// because the function's address goes into the same slots as the device conversions.
uint32_t CmsConv_1C_1ch_sRGBtoTZRGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return srgbToTzrGray(unpackForGray(color, format));
}

// Stored in grayLine. ExecuteCMLine_1channel hands it the work buffer as source if the object
// changes colours, and the caller's own line otherwise.
void CmsConv_1R_1ch_sRGBtoTZRGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                  uint32_t, uint32_t format) {
    convertLineToGray(source, destination, count, format, srgbToTzrGray);
}

// Same rule as the one-channel form, but the gray goes back into a colour word, because ExecuteCM
// returns it in place of an RGB result.
uint32_t CmsConv_1C_3ch_sRGBtoTZRGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return convertColor(color, format, srgbToTzrGray);
}

// Stored in rgbLine, where ExecuteCMLine passes the destination as source too, so a pixel must be
// read before it is overwritten.
void CmsConv_1R_3ch_sRGBtoTZRGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                  uint32_t, uint32_t format) {
    convertLine(source, destination, count, format, srgbToTzrGray);
}

// Chosen for matched classes, whose colours have left sRGB. Applying srgbToTzrGray to them would
// convert them twice.
uint32_t CmsConv_1C_1ch_TZRRGBtoTZRGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return tzrToTzrGray(unpackForGray(color, format));
}

void CmsConv_1R_1ch_TZRRGBtoTZRGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                    uint32_t, uint32_t format) {
    convertLineToGray(source, destination, count, format, tzrToTzrGray);
}

uint32_t CmsConv_1C_3ch_TZRRGBtoTZRGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return convertColor(color, format, tzrToTzrGray);
}

void CmsConv_1R_3ch_TZRRGBtoTZRGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                    uint32_t, uint32_t format) {
    convertLine(source, destination, count, format, tzrToTzrGray);
}

// The default of grayConversion: a class gets it, matched or not, when its gray type has no case
// of its own.
uint32_t CmsConv_1C_1ch_sRGBtoGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return weightedSrgbGray(unpackForGray(color, format));
}

void CmsConv_1R_1ch_sRGBtoGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                               uint32_t, uint32_t format) {
    convertLineToGray(source, destination, count, format, weightedSrgbGray);
}

// grayConversion picks this rule without asking whether the class is matched, so it can also
// receive colours in the printer's RGB.
uint32_t CmsConv_1C_1ch_NTSCPCLtoGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return ntscPclGray(unpackForGray(color, format));
}

void CmsConv_1R_1ch_NTSCPCLtoGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                  uint32_t, uint32_t format) {
    convertLineToGray(source, destination, count, format, ntscPclGray);
}

uint32_t CmsConv_1C_1ch_NTSCMORVtoGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return ntscMorvGray(unpackForGray(color, format));
}

void CmsConv_1R_1ch_NTSCMORVtoGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                   uint32_t, uint32_t format) {
    convertLineToGray(source, destination, count, format, ntscMorvGray);
}

// The colour is already in the printer's RGB, so the device table is not consulted and the context
// can go unused.
uint32_t CmsConv_1C_1ch_dRGBtodGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return srgbGray(unpackForGray(color, format));
}

void CmsConv_1R_1ch_dRGBtodGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                uint32_t, uint32_t format) {
    convertLineToGray(source, destination, count, format, srgbGray);
}

uint32_t CmsConv_1C_3ch_dRGBtodGray(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return convertColor(color, format, srgbGray);
}

void CmsConv_1R_3ch_dRGBtodGray(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                uint32_t, uint32_t format) {
    convertLine(source, destination, count, format, srgbGray);
}

// The table comes from the given context's class, which is why executeColor passes the target's
// context and not the main one.
uint32_t CmsConv_1C_1ch_sRGBtodGray(CmContext* context, uint32_t color, uint32_t objectClass,
                                    uint32_t format) {
    return deviceGrayOf(context, objectClass)(unpackForGray(color, format));
}

// The rule is built once, before the first pixel, and serves the whole line.
void CmsConv_1R_1ch_sRGBtodGray(CmContext* context, const uint8_t* source, uint8_t* destination,
                                int32_t count, uint32_t objectClass, uint32_t format) {
    convertLineToGray(source, destination, count, format, deviceGrayOf(context, objectClass));
}

uint32_t CmsConv_1C_3ch_sRGBtodGray(CmContext* context, uint32_t color, uint32_t objectClass,
                                    uint32_t format) {
    return convertColor(color, format, deviceGrayOf(context, objectClass));
}

void CmsConv_1R_3ch_sRGBtodGray(CmContext* context, const uint8_t* source, uint8_t* destination,
                                int32_t count, uint32_t objectClass, uint32_t format) {
    convertLine(source, destination, count, format, deviceGrayOf(context, objectClass));
}

// A name of its own for the larger layout's table. It adds nothing, so a change to the function it
// calls reaches both layouts.
uint32_t CmsConv_1C_1ch_sRGBtodGray_2(CmContext* context, uint32_t color, uint32_t objectClass,
                                      uint32_t format) {
    return CmsConv_1C_1ch_sRGBtodGray(context, color, objectClass, format);
}

void CmsConv_1R_1ch_sRGBtodGray_2(CmContext* context, const uint8_t* source, uint8_t* destination,
                                  int32_t count, uint32_t objectClass, uint32_t format) {
    CmsConv_1R_1ch_sRGBtodGray(context, source, destination, count, objectClass, format);
}

uint32_t CmsConv_1C_3ch_sRGBtodGray_2(CmContext* context, uint32_t color, uint32_t objectClass,
                                      uint32_t format) {
    return CmsConv_1C_3ch_sRGBtodGray(context, color, objectClass, format);
}

void CmsConv_1R_3ch_sRGBtodGray_2(CmContext* context, const uint8_t* source, uint8_t* destination,
                                  int32_t count, uint32_t objectClass, uint32_t format) {
    CmsConv_1R_3ch_sRGBtodGray(context, source, destination, count, objectClass, format);
}

// Serves classes that are not matched on colour output; a matched class gets no RGB conversion
// there.
uint32_t CmsConv_1C_3ch_sRGBtoTZRRGB(CmContext*, uint32_t color, uint32_t, uint32_t format) {
    return convertColor(color, format, srgbToTzr);
}

void CmsConv_1R_3ch_sRGBtoTZRRGB(CmContext*, const uint8_t* source, uint8_t* destination, int32_t count,
                                 uint32_t, uint32_t format) {
    convertWholePixels(source, destination, count, format, srgbToTzr);
}

uint32_t CmsConv_1C_3ch_sRGBtodRGB(CmContext* context, uint32_t color, uint32_t objectClass,
                                   uint32_t format) {
    // The key is the word as it came, whatever its arrangement.
    const DeviceRgb deviceRgb = deviceRgbOf(context, objectClass);
    // DeviceRgb finds the entry by colour and compares this key; on a difference it interpolates
    // and replaces the entry. A null cache skips both steps.
    return convertColor(color, format, [&](Rgb input) { return deviceRgb(input, color); });
}

// Here the key is the colour's own word, with red in the low byte: r=1, g=2, b=3 gives 0x030201.
// With a cache, neighbouring pixels of one colour thus cost at most one interpolation.
void CmsConv_1R_3ch_sRGBtodRGB(CmContext* context, const uint8_t* source, uint8_t* destination, int32_t count,
                               uint32_t objectClass, uint32_t format) {
    convertLine(source, destination, count, format, deviceRgbOf(context, objectClass));
}

uint32_t CmsConv_1C_3ch_sRGBtodRGB_2(CmContext* context, uint32_t color, uint32_t objectClass,
                                     uint32_t format) {
    return CmsConv_1C_3ch_sRGBtodRGB(context, color, objectClass, format);
}

void CmsConv_1R_3ch_sRGBtodRGB_2(CmContext* context, const uint8_t* source, uint8_t* destination,
                                 int32_t count, uint32_t objectClass, uint32_t format) {
    CmsConv_1R_3ch_sRGBtodRGB(context, source, destination, count, objectClass, format);
}
