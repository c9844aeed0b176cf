// The kernels that end in one curve of bytes for each ink: the simple rule, and table types 1 to 5 with their
// pure-colour forms.
#include <zoepcm/lowlevel/ct_tables.h>

#include "base/exported_table.h"
#include "frontend/ct/kernel.h"

namespace zoepcm::ct {
namespace {

using ByteCurves = PerInk<const uint8_t*>;

// Red, green and blue mix two inks, and `second` is the amount of the weaker one.
constexpr std::array<uint32_t, 8> pureInkWords(uint32_t second) {
    // The position is the colour itself: bit 0 is red, bit 1 green and bit 2 blue. Yellow is red
    // and green, so it stands at 1 + 2 = 3. PureColors::fixedInks relies on this order.
    const Inks byColor[] = {
        // Y, M, C, K
        {0, 0, 0, 255},       // black
        {second, 255, 0, 0},  // red
        {second, 0, 255, 0},  // green
        {255, 0, 0, 0},       // yellow
        {0, second, 255, 0},  // blue
        {0, 255, 0, 0},       // magenta
        {0, 0, 255, 0},       // cyan
        {0, 0, 0, 0},         // white
    };
    return tabulate<uint32_t, 8>([&](int color) { return inkWordOf(byColor[color]); });
}

// A channel is 0 or 255 exactly when each of its bits equals the bit beside it.
constexpr bool isPure(uint32_t color) {
    // The mask drops the top bit of each channel, whose neighbour belongs to the next channel.
    // 0xFF00FF shifted is 0x7F807F, the difference is 0x808080, and the mask leaves 0, so it is
    // pure. A channel of 254 leaves bit 0 set and is not.
    return ((color ^ color >> 1) & 0x7F7F7F) == 0;
}

// The simple rule and types 3 to 5.
class OutputCurves : public FinishIn<NormalPrecision> {
public:
    // For the exported calls that are handed their curves and have no context.
    explicit OutputCurves(ByteCurves curves) : curves_(curves) {}
    // Takes the four curves of the object class; the set makes no difference to them.
    explicit OutputCurves(Selection at)
        : curves_(perInk<const uint8_t*>(at.context.outputCurves[at.objectClass])) {}

    // The colour is unused here but belongs to the signature, because derived finishes decide by
    // it. They hide this operator and do not override it, so a kernel must be given the concrete
    // finish type.
    uint32_t operator()(uint32_t, const Levels& levels) const { return inkWordOf(lookUp(curves_, levels)); }

private:
    // Borrowed from the context or the caller, and must outlive the kernel.
    ByteCurves curves_;
};

// The same, but the corners of the RGB cube get fixed inks whatever the table says.
template <const uint32_t (&kInkWords)[8]>
class PureColors : public OutputCurves {
public:
    using OutputCurves::OutputCurves;

    uint32_t operator()(uint32_t color, const Levels& levels) const {
        // For a pure colour the levels found in the grid are thrown away.
        return isPure(color) ? fixedInks(rgbOf(color)) : OutputCurves::operator()(color, levels);
    }

    // Expects a pure colour but does not test for it: a channel of 1 in red would count as full
    // red.
    uint32_t fixedInks(Rgb color) const {
        // All bits of a pure channel are equal, so one bit is taken from each at the place where
        // the index needs it, and no shifts are necessary. Cyan (0, 255, 255) gives 0 | 2 | 4 = 6.
        const PerInk<uint8_t> inks = inksOf(kInkWords[(color.r & 1) | (color.g & 2) | (color.b & 4)]);
        // The fixed inks are bytes, while the curves are indexed by levels. Scaling them up lets
        // the output curves still shape pure colours, so a full ink prints at whatever the curve
        // gives for its top level.
        const Levels levels = levelsOf(eachInk(inks, [](uint8_t ink) { return ink * kLevelsPerCode; }));
        // The base operator is named outright. An unqualified call would find the pure colour
        // again and recurse without end.
        return OutputCurves::operator()(colorWordOf(color), levels);
    }
};

using StrongPureColors = PureColors<dwCADKYMC>;
using WeakPureColors = PureColors<dwCADKYMC_Type2>;

// Type 2, whose levels are bytes.
class SharedCurves : public OutputCurves {
public:
    // One set of curves serves all object classes, in place of the per-class output curves.
    explicit SharedCurves(Selection at) : OutputCurves(perInk<const uint8_t*>(at.context.sharedCurves)) {}
};

// Type 1. In place of a keep-gray grid it has a ramp of black for the grays; other colours use the normal
// grid.
class GrayRamp : public SharedCurves {
public:
    // Answers with the normal grid whatever set was asked for. Under the keep-gray set the class's
    // table is the ramp, which has a different shape and cannot be interpolated as a grid.
    static const void* table(Selection at) {
        return Precision::table({at.context, at.objectClass, CT_SET_NORMAL});
    }

    explicit GrayRamp(Selection at)
        : SharedCurves(at),
          ramp_(at.set == CT_SET_KEEP_GRAY ? static_cast<const uint8_t*>(Precision::table(at)) : nullptr) {}

    // The levels are taken by value because a gray replaces them.
    uint32_t operator()(uint32_t color, Levels levels) const {
        // The ramp runs from white to black: gray 255 reads entry 0 and gray 0 reads entry 255.
        // Yellow, magenta and cyan become 0, so a gray is printed with black alone. The new level
        // still passes through the shared curves below.
        if (ramp_ && isGray(rgbOf(color))) levels = {0, 0, 0, ramp_[255 - rgbOf(color).r]};
        return SharedCurves::operator()(color, levels);
    }

private:
    // Null unless the set is keep-gray. One byte for each gray, borrowed from the context.
    const uint8_t* ramp_;
};

using Simple = Kernel<Method::SimpleRule, OutputCurves>;
using Type1 = Kernel<Method::Bytes16To8Bits, GrayRamp>;
using Type2 = Kernel<Method::Bytes16To8Bits, SharedCurves>;
using Type3 = Kernel<Method::Words16To12Bits, OutputCurves>;
using Type4 = Kernel<Method::Words32To12Bits, OutputCurves>;
using Type5 = Kernel<Method::Bytes16To12Bits, OutputCurves>;
using Type3Strong = Kernel<Method::Words16To12Bits, StrongPureColors>;
using Type4Strong = Kernel<Method::Words32To12Bits, StrongPureColors>;
using Type5Strong = Kernel<Method::Bytes16To12Bits, StrongPureColors>;
using Type3Weak = Kernel<Method::Words16To12Bits, WeakPureColors>;
using Type4Weak = Kernel<Method::Words32To12Bits, WeakPureColors>;
using Type5Weak = Kernel<Method::Bytes16To12Bits, WeakPureColors>;

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

// The weaker ink of red, green and blue is 204 of 255, or 80 percent. PureColors is bound to this
// table by reference, so a changed value here reaches all the kernels of the strong form.
ZOEPCM_DEFINE_TABLE(dwCADKYMC, pureInkWords(204));
// Here the weaker ink is 179 of 255, about 70 percent; the other corners are the same as in the
// table above.
ZOEPCM_DEFINE_TABLE(dwCADKYMC_Type2, pureInkWords(179));

uint32_t ct1C_SIMPLE(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    // The kernel is set up anew for each call, so converting many pixels is cheaper through the
    // line call, which sets it up once. All the pairs below follow this pattern and differ only in
    // the kernel type.
    return Simple(context, set, objectClass).convertColor(color);
}

void ct1R_SIMPLE(CtContext* context, const uint8_t* source, void* destination, int32_t count, uint32_t format,
                 uint32_t set, uint32_t objectClass) {
    Simple(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type1(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    // With the keep-gray set, a gray skips the grid's result and takes its black from the ramp.
    return Type1(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type1(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                    uint32_t format, uint32_t set, uint32_t objectClass) {
    Type1(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type2(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    // The object class does not affect the final curves here, because SharedCurves ignores it.
    return Type2(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type2(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                    uint32_t format, uint32_t set, uint32_t objectClass) {
    Type2(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type3(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    // From here on the final curves are those of the object class, so one colour can print
    // differently in text and in images.
    return Type3(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type3(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                    uint32_t format, uint32_t set, uint32_t objectClass) {
    Type3(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type4(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    // Differs from type 3 only in the layout of the grid, which the method names; the finish is
    // the same.
    return Type4(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type4(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                    uint32_t format, uint32_t set, uint32_t objectClass) {
    Type4(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type5(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return Type5(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type5(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                    uint32_t format, uint32_t set, uint32_t objectClass) {
    Type5(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type3_CAD(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    // Pure colours get the inks of dwCADKYMC, and other colours come out exactly as from type 3.
    return Type3Strong(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type3_CAD(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                        uint32_t format, uint32_t set, uint32_t objectClass) {
    Type3Strong(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type4_CAD(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return Type4Strong(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type4_CAD(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                        uint32_t format, uint32_t set, uint32_t objectClass) {
    Type4Strong(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type5_CAD(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return Type5Strong(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type5_CAD(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                        uint32_t format, uint32_t set, uint32_t objectClass) {
    Type5Strong(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type3_CAD_Type2(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    // As the strong form, but with the table whose weaker ink is 179.
    return Type3Weak(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type3_CAD_Type2(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                              uint32_t format, uint32_t set, uint32_t objectClass) {
    Type3Weak(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type4_CAD_Type2(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return Type4Weak(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type4_CAD_Type2(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                              uint32_t format, uint32_t set, uint32_t objectClass) {
    Type4Weak(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type5_CAD_Type2(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return Type5Weak(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type5_CAD_Type2(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                              uint32_t format, uint32_t set, uint32_t objectClass) {
    Type5Weak(context, set, objectClass).convertLine(source, destination, count, format);
}

void ct_LUT(const void* table, const uint8_t* rgb, uint8_t* inks) {
    // Writes a whole 32-bit ink word, so `inks` needs room for four bytes, at any alignment. `rgb`
    // is read in the order red, green, blue.
    storeUnaligned(inks, ct_LUT2(table, rgb[0], rgb[1], rgb[2]));
}

uint32_t ct_LUT2(const void* table, uint8_t r, uint8_t g, uint8_t b) {
    // No curve is applied: the interpolated levels are already bytes and are packed as they are.
    return inkWordOf(separate({Method::Bytes16To8Bits, table}, {r, g, b}));
}

uint32_t ct_LUT3(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                 const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    // `core` works without a context, from the caller's grid and curves. The curves go into the
    // braces in the order Y, M, C, K, which PerInk expects; a swap would compile and exchange
    // inks.
    return Type3::core(table, OutputCurves({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_LUT4(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                 const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    return Type4::core(table, OutputCurves({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_LUT5(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                 const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    return Type5::core(table, OutputCurves({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_LUT3_CAD(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                     const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    // The finish passed in must be the one the kernel type was built with, or the fixed inks would
    // not be applied.
    return Type3Strong::core(table, StrongPureColors({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_LUT4_CAD(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                     const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    return Type4Strong::core(table, StrongPureColors({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_LUT5_CAD(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                     const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    return Type5Strong::core(table, StrongPureColors({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_LUT3_CAD_Type2(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                           const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    // Only the choice of fixed inks separates this from ct_LUT3_CAD.
    return Type3Weak::core(table, WeakPureColors({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_LUT4_CAD_Type2(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                           const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    return Type4Weak::core(table, WeakPureColors({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_LUT5_CAD_Type2(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                           const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK) {
    return Type5Weak::core(table, WeakPureColors({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_SIMPLE(uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY, const uint8_t* curveM,
                   const uint8_t* curveC, const uint8_t* curveK) {
    // The simple rule works out its levels from the colour alone, so there is no grid to pass.
    return Simple::core(nullptr, OutputCurves({curveY, curveM, curveC, curveK}), {r, g, b});
}

uint32_t ct_CAD(uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY, const uint8_t* curveM,
                const uint8_t* curveC, const uint8_t* curveK) {
    // Goes straight to the fixed inks without testing the colour, so the caller must first make
    // sure that it is pure, for which IsCADRGB serves. Red gives yellow 204 and magenta 255, each
    // then sent through its curve.
    return StrongPureColors({curveY, curveM, curveC, curveK}).fixedInks({r, g, b});
}

uint32_t ct_CAD_Type2(uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY, const uint8_t* curveM,
                      const uint8_t* curveC, const uint8_t* curveK) {
    // The same precondition holds here; red gives yellow 179 and magenta 255 before the curves.
    return WeakPureColors({curveY, curveM, curveC, curveK}).fixedInks({r, g, b});
}

int32_t IsCADRGB(uint8_t r, uint8_t g, uint8_t b) {
    // Answers 1 for the eight corners of the RGB cube and 0 for other colours: (255, 0, 255) is
    // one, (254, 0, 255) is not.
    return isPure(colorWordOf({r, g, b}));
}
