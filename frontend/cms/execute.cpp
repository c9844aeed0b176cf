// Converting colours, lines and bitmaps: choose the object, match or apply its curve, convert the output.
#include <zoepcm/lowlevel/cms_steps.h>

#include "frontend/cms/color_module.h"
#include "frontend/cms/conversion_choice.h"
#include "frontend/cms/objects.h"
#include "frontend/cms/pixel_formats.h"
#include "frontend/common/sub_objects.h"

namespace zoepcm::cms {
namespace {

// The work buffer has room for the widest format, and its size must not wrap.
constexpr uint32_t kWorkBytesPerPixel = kBgrx.size;
// At 4 bytes a pixel the limit is 1,073,741,823 pixels, or 4,294,967,292 bytes. A count within it
// also fits in the int32_t that the line conversions take.
constexpr uint32_t kMaxPixels = UINT32_MAX / kWorkBytesPerPixel;

// Describes one interleaved line by three pointers into the same pixels, each moved by its
// channel's offset. The pixmap borrows the line, and rowBytes cannot wrap once isValidLine has
// bounded the count.
Pixmap linePixmap(const uint8_t* line, uint32_t count, PixelLayout layout) {
    auto* pixels = const_cast<uint8_t*>(line);  // one record type serves source and destination
    Pixmap pixmap{};
    pixmap.version = MOX_PIXMAP_VERSION;
    pixmap.channelCount = 3;
    pixmap.channel[0] = pixels + layout.red;
    pixmap.channel[1] = pixels + layout.green;
    pixmap.channel[2] = pixels + layout.blue;
    pixmap.pixelCount = count;
    std::fill_n(pixmap.bits, pixmap.channelCount, 8);
    pixmap.pixelStride = static_cast<uint16_t>(layout.size);
    pixmap.rowBytes = count * pixmap.pixelStride;
    return pixmap;
}

// Writes the transform into the object's match settings, so the object must hold those and not a
// curve. prepareOnce asks needsXform first.
bool makeXformWithEngine(CmContext& context, uint32_t objectClass) {
    CmMatchSettings& match = context.objects[objectClass].as.match;
    return context.engine.createXform(&match.source, &match.destination, nullptr, &match.xform, nullptr, 0,
                                      XFORM_COMPOSE, match.intent) == MOX_OK;
}

// The prepared flag means that the attempt was made, not that it succeeded. A failed transform
// turns the object into an identity curve, and later calls do not try again.
void prepareOnce(CmContext& context, uint32_t objectClass, bool (*makeXform)(CmContext&, uint32_t)) {
    CmObject& object = context.objects[objectClass];
    if (object.prepared) return;
    if (needsXform(object) && !makeXform(context, objectClass)) fallBackToCurve(context, objectClass);
    object.prepared = true;
}

// The prepared object that serves an object argument, in the main or the sub-object context.
struct Target {
    CmContext& context;
    uint32_t objectClass;

    // SetSubObjParamCM rewrites the object argument, so the index is right only after it has
    // returned. The transform maker follows the main context's layout even when the sub-object
    // context is chosen.
    static Target choose(CmContext& main, uint32_t object) {
        CmContext& context = *SetSubObjParamCM(&main, &object);
        const auto makeXform = main.layout >= CM_LAYOUT_LARGER ? makeXformWithModule : makeXformWithEngine;
        prepareOnce(context, object, makeXform);
        return {context, object};
    }

    const CmObject& object() const { return context.objects[objectClass]; }
    Xform* xform() const { return object().as.match.xform; }

    bool changesNothing() const {
        // Compares table addresses, not contents: another table that happens to be the identity is
        // applied like a real curve.
        return isMatched(object()) ? object().passes : object().as.curve.table == identityCurve();
    }

    auto curveRule() const {
        // One table serves the three channels and needs an entry for each of the 256 codes. The
        // lambda keeps the table's pointer and not the Target.
        return [curve = object().as.curve.table](Rgb c) { return Rgb{curve[c.r], curve[c.g], curve[c.b]}; };
    }

    std::optional<Rgb> matchColor(Rgb color) const {
        if (changesNothing()) return color;
        if (!isMatched(object())) return curveRule()(color);

        // The engine takes 16-bit values: 0x80 goes in as 0x8000, and a result of 0x81C0 comes
        // back as 0x81, because the low byte is dropped.
        const auto widen = [](uint8_t code) { return static_cast<uint16_t>(code << 8); };
        const Color input{{widen(color.r), widen(color.g), widen(color.b)}};
        Color output{};
        if (context.engine.matchColors(xform(), &input, &output, 1) != MOX_OK) return std::nullopt;
        const auto narrow = [&](int channel) { return static_cast<uint8_t>(output.value[channel] >> 8); };
        return Rgb{narrow(0), narrow(1), narrow(2)};
    }

    // `format` is one of the three that stay RGB.
    bool matchLine(const uint8_t* source, uint8_t* destination, uint32_t count, uint32_t format) const {
        if (needsXform(object())) {
            const Pixmap from = linePixmap(source, count, layoutOf(format));
            const Pixmap to = linePixmap(destination, count, layoutOf(format));
            return context.engine.matchPixmap(xform(), &from, &to, nullptr, 0) == MOX_OK;
        }
        // The destination has to be filled even if nothing changes, since ExecuteCMLine runs the
        // output conversion on it.
        if (changesNothing()) {
            copyLine(source, destination, count, format);
        } else {
            convertWholePixels(source, destination, static_cast<int32_t>(count), format, curveRule());
        }
        return true;
    }
};

bool isValidLine(const CmContext* context, const uint8_t* source, const uint8_t* destination,
                 uint32_t count) {
    return context && source && destination && count <= kMaxPixels;
}

// A null conversion leaves the matched colour.
uint32_t executeColor(const Target& target, uint32_t word, PixelLayout layout, uint32_t format,
                      CmColorConversion* conversion) {
    // Matching comes first, because the installed conversion expects the colours that it leaves.
    // The word is packed again in the same layout, since the conversion reads it by format.
    const std::optional<Rgb> matched = target.matchColor(unpackColor(word, layout));
    if (!matched) return CM_COLOR_FAILED;
    word = packColor(*matched, layout);
    return conversion ? conversion(&target.context, word, target.objectClass, format) : word;
}

bool isBlackOrWhite(uint32_t word) {
    // The whole word is compared, so black with a set fourth byte, such as 0xFF000000, counts as
    // an ordinary colour.
    return word == 0 || word == kWhiteWord;
}

size_t paddedRowBytes(uint32_t width, PixelLayout layout) {
    constexpr size_t kAlignment = 4;
    // Rounds up to four bytes: 5 pixels of 3 bytes take 15 and get 16, while 4 pixels take 12 and
    // get 12.
    return (width * layout.size + kAlignment - 1) / kAlignment * kAlignment;
}

}  // namespace
}  // namespace zoepcm::cms

using namespace zoepcm;
using namespace zoepcm::cms;

uint32_t GetBaseObjectID(uint32_t object) {
    return objectClassOf(object);
}

// Rewrites the argument and returns the context it belongs to; the two must be used together.
// Without an enabled entry the argument becomes the base class and the context stays, a null one
// included.
CmContext* SetSubObjParamCM(CmContext* context, uint32_t* object) {
    const SubObjEntry* entry = nullptr;
    if (context && namesSubObject(*object)) {
        entry = findSubObject(entriesOf(context->subObjects), *object,
                              columnFor(context->state.thresholdResolution));
    }
    const bool hasOwnSettings = entry && isEnabled(*entry);
    *object = hasOwnSettings ? slotOf(*entry) : objectClassOf(*object);
    return hasOwnSettings ? context->subContext : context;
}

CmContext* SetSubObjParamCM2(CmContext* context, uint32_t* object) {
    return SetSubObjParamCM(context, object);
}

// Returns 0 whatever happens, a null context and a failed transform included. Sub-objects are not
// prepared here; Target::choose does that at first use.
uint32_t prepare(CmContext* context, uint32_t objectClass) {
    if (context) prepareOnce(*context, objectClassOf(objectClass), makeXformWithEngine);
    return 0;
}

uint32_t prepare2(CmContext* context, uint32_t objectClass) {
    if (context) prepareOnce(*context, objectClassOf(objectClass), makeXformWithModule);
    return 0;
}

uint32_t ExecuteCMLine(CmContext* context, const uint8_t* source, uint8_t* destination, uint32_t count,
                       uint32_t object, uint32_t format) {
    if (format > CM_FORMAT_BGRX) {
        return ExecuteCMLine_1channel(context, source, destination, count, object, format);
    }
    if (!isValidLine(context, source, destination, count)) return false;

    const Target target = Target::choose(*context, object);
    if (!target.matchLine(source, destination, count, format)) return false;
    // The slot is read after choose, because preparing the object may have replaced it. The
    // conversion runs in place on the matched line; without one the matched colours are the
    // result.
    if (CmLineConversion* conversion = target.context.rgbLine[target.objectClass]) {
        conversion(&target.context, destination, destination, static_cast<int32_t>(count), target.objectClass,
                   format);
    }
    return true;
}

uint32_t ExecuteCMLine_1channel(CmContext* context, const uint8_t* source, uint8_t* destination,
                                uint32_t count, uint32_t object, uint32_t format) {
    if (!isGrayFormat(format) || !isValidLine(context, source, destination, count)) return false;
    // Even an empty line needs an address to be matched into.
    if (!reserveWork(*context, std::max(count, 1u) * kWorkBytesPerPixel)) return false;

    const Target target = Target::choose(*context, object);
    // An object that changes nothing lets the gray conversion read the caller's line directly.
    // Otherwise the line is matched as RGB in the work buffer, since the destination is meant for
    // gray.
    if (!target.changesNothing()) {
        if (!target.matchLine(source, context->work, count, withoutGray(format))) return false;
        source = context->work;
    }
    CmLineConversion* conversion = target.context.grayLine[target.objectClass];
    if (!conversion) return false;
    conversion(&target.context, source, destination, static_cast<int32_t>(count), target.objectClass, format);
    return true;
}

uint32_t ExecuteCM(CmContext* context, uint32_t color, uint32_t object, uint32_t format) {
    if (format > CM_FORMAT_BGRX) return ExecuteCM_1channel(context, color, object, format);
    // Black and white skip matching and conversion and come back as they are, even with a null
    // context.
    if (isBlackOrWhite(color)) return color;
    if (!context) return CM_COLOR_FAILED;
    const Target target = Target::choose(*context, object);
    return executeColor(target, color, layoutOf(format), format, target.context.rgbColor[target.objectClass]);
}

uint32_t ExecuteCM_1channel(CmContext* context, uint32_t color, uint32_t object, uint32_t format) {
    if (isBlackOrWhite(color)) return color & 0xFF;
    if (!context) return CM_COLOR_FAILED;
    const Target target = Target::choose(*context, object);
    return executeColor(target, color, layoutOf(format), format,
                        target.context.grayColor[target.objectClass]);
}

// The gray step alone, for a colour that is matched already. It neither looks for sub-objects nor
// prepares the class, so a class whose transform may fail has to be prepared first: the fallback
// is what swaps in the conversions from sRGB.
uint32_t ExecuteGT(CmContext* context, uint32_t color, uint32_t object, uint32_t format) {
    if (isBlackOrWhite(color)) return color & 0xFF;
    if (!context || !isGrayFormat(format)) return CM_COLOR_FAILED;
    CmColorConversion* conversion = context->grayColor[objectClassOf(object)];
    return conversion ? conversion(context, color, objectClassOf(object), format) : CM_COLOR_FAILED;
}

uint32_t ExecuteGTLine(CmContext* context, const uint8_t* source, uint8_t* destination, uint32_t count,
                       uint32_t object, uint32_t format) {
    if (!isGrayFormat(format) || !isValidLine(context, source, destination, count)) return false;
    CmLineConversion* conversion = context->grayLine[objectClassOf(object)];
    if (!conversion) return false;
    conversion(context, source, destination, static_cast<int32_t>(count), objectClassOf(object), format);
    return true;
}

uint32_t ExecuteCM_1Plane_S2D_DIB(CmContext* context, const uint8_t* source, uint8_t* destination,
                                  int32_t width, int32_t height, uint32_t object, uint32_t format) {
    // A negative width turns into a count beyond kMaxPixels and is refused: -1 becomes
    // 4,294,967,295. A height of 0 or less converts nothing and counts as success.
    const auto count = static_cast<uint32_t>(width);
    if (!isValidLine(context, source, destination, count)) return false;
    const size_t rowBytes = paddedRowBytes(count, layoutOf(format));

    bool convertedAll = true;
    for (int32_t row = 0; row < height; ++row) {
        const size_t offset = row * rowBytes;
        // A failed row does not stop the rest, but makes the result 0. Source and destination rows
        // start at the same offsets, for gray output too.
        convertedAll &=
            ExecuteCMLine(context, source + offset, destination + offset, count, object, format) != 0;
    }
    return convertedAll;
}

uint32_t ExecuteCM_1Plane_S2S_DIB(CmContext* context, uint8_t* bitmap, int32_t width, int32_t height,
                                  uint32_t object, uint32_t format) {
    return ExecuteCM_1Plane_S2D_DIB(context, bitmap, bitmap, width, height, object, format);
}
