// The kernels that go through the wide curves: table types 6 to 8 in both precisions, and the simple rule in
// high precision.
#include <zoepcm/lowlevel/ct_tables.h>

#include "base/exported_table.h"
#include "frontend/ct/context.h"
#include "frontend/ct/kernel.h"

ZOEPCM_DEFINE_TABLE(AddRatioTbl, zoepcm::tabulate<uint16_t, 6129>([](int i) { return i * 34559 >> 21; }));

namespace zoepcm::ct {
namespace {

using WideCurves = PerInk<const uint16_t*>;

WideCurves wideCurvesOf(Selection at) {
    return perInk<const uint16_t*>(at.context.wideCurves[at.objectClass]);
}

// What a Finish answers, in each precision.
template <typename Sample>
auto finished(Inks inks) {
    if constexpr (sizeof(Sample) == 1) {
        return inkWordOf(inks);
    } else {
        return inks;
    }
}

template <typename Sample>
using FinishTo = FinishIn<std::conditional_t<sizeof(Sample) == 1, NormalPrecision, HighPrecision>>;

// More ink for a strong primary, as long as there is little of the others. All null: none.
struct Boosts {
    static constexpr uint32_t kFullRatio = 256;
    static constexpr uint32_t kRampStart = 3536;  // the total of entry 0 of AddRatioTbl
    static constexpr uint32_t kTotalWithoutBoost = 6128;

    const uint16_t *y = nullptr, *m = nullptr, *c = nullptr;

    static Boosts of(Selection at) {
        const CtContext& context = at.context;
        const bool pureColors = (context.params.flags & CT_FLAG_PURE_COLORS) && at.objectClass == 0;
        const CtBoosts& tables = context.boosts[at.objectClass];
        const bool present = context.boosts[0][CT_INK_Y] && noneIsNull(tables);
        if (!present || !(pureColors || at.set != CT_SET_NORMAL)) return {};
        return {tables[CT_INK_Y], tables[CT_INK_M], tables[CT_INK_C]};
    }

    Inks addTo(Inks curved, const Levels& levels) const {
        const uint32_t total = levels.y + levels.m + levels.c + levels.k;
        if (total >= kTotalWithoutBoost || std::max({levels.y, levels.m, levels.c}) <= CT_BOOST_START) {
            return curved;
        }

        // The ratio really does fall from 256 to 0 in one step, and then creeps up to 2.
        const uint32_t ratio = total <= CT_FULL_INK ? kFullRatio : AddRatioTbl[total - kRampStart] >> 4;
        const auto boosted = [ratio](uint32_t value, const uint16_t* table, uint32_t level) {
            if (level >= CT_BOOST_START) value += table[level - CT_BOOST_START] * ratio / kFullRatio;
            return static_cast<uint16_t>(value);  // a sum of 16 bits, so a table can also take ink away
        };
        return {boosted(curved.y, y, levels.y), boosted(curved.m, m, levels.m),
                boosted(curved.c, c, levels.c), curved.k};
    }
};

// Types 6 and 7.
template <typename Sample>
class LimitedCurves : public FinishTo<Sample> {
public:
    LimitedCurves(WideCurves curves, uint32_t mode, Boosts boosts, PerInk<const Sample*> finals,
                  uint32_t limitsYM, uint32_t limitsCK)
        : limits_(levelsOf(Inks{limitsYM, limitsYM >> 16, limitsCK, limitsCK >> 16})),
          curves_(curves),
          boosts_(mode == CT_MODE_ADD_RATIO ? boosts : Boosts()),
          finals_(finals) {}

    explicit LimitedCurves(Selection at)
        : limits_(perInk<uint16_t>(at.context.inkLimits)),
          curves_(wideCurvesOf(at)),
          boosts_(Boosts::of(at)),
          finals_(finalsOf(at)) {}

    Levels limits() const { return limits_; }

    auto operator()(uint32_t, const Levels& levels) const {
        Inks curved = lookUp(curves_, levels);
        if (boosts_.y) curved = boosts_.addTo(curved, levels);
        return finished<Sample>(lookUp(finals_, eachInk(curved, curveIndex)));
    }

private:
    static PerInk<const Sample*> finalsOf(Selection at) {
        using Block = Sample[CT_INK_COUNT][CT_CURVE_SIZE];
        return perInk<const Sample*>(*static_cast<const Block*>(at.context.finalCurves[at.objectClass]));
    }

    Levels limits_;
    WideCurves curves_;
    Boosts boosts_;
    PerInk<const Sample*> finals_;
};

// Type 8.
template <typename Sample>
class TenBitCurves : public FinishTo<Sample> {
public:
    explicit TenBitCurves(WideCurves curves) : curves_(curves) {}
    explicit TenBitCurves(Selection at) : curves_(wideCurvesOf(at)) {}

    auto operator()(uint32_t, const Levels& levels) const {
        constexpr int kShift = sizeof(Sample) == 1 ? 2 : 0;
        return finished<Sample>(eachInk(lookUp(curves_, levels), [](uint32_t ink) -> uint32_t {
            return static_cast<Sample>(ink >> kShift);
        }));
    }

private:
    WideCurves curves_;
};

// The simple rule in high precision.
class CurvesOrShift : public FinishIn<HighPrecision> {
public:
    CurvesOrShift(WideCurves curves, uint32_t bits)
        : curves_(curves), hasCurves_(curves.y && curves.m && curves.c && curves.k), bits_(bits) {}
    explicit CurvesOrShift(Selection at)
        : CurvesOrShift(wideCurvesOf(at), at.context.outputBits[at.objectClass]) {}

    Inks operator()(uint32_t, const Levels& levels) const {
        if (hasCurves_) return lookUp(curves_, levels);
        return eachInk(levels,
                       [this](uint32_t level) { return rescaled(level, kLevelBits, bits_) & 0xFFFF; });
    }

private:
    WideCurves curves_;
    bool hasCurves_;
    uint32_t bits_;
};

using Type6 = Kernel<Method::Bytes32To12Bits, LimitedCurves<uint8_t>>;
using Type7 = Kernel<Method::Bytes16To12Bits, LimitedCurves<uint8_t>>;
using Type8 = Kernel<Method::Bytes16To10Bits, TenBitCurves<uint8_t>>;
using Type6Hq = Kernel<Method::Bytes32To12Bits, LimitedCurves<uint16_t>>;
using Type7Hq = Kernel<Method::Bytes16To12Bits, LimitedCurves<uint16_t>>;
using Type8Hq = Kernel<Method::Bytes16To10Bits, TenBitCurves<uint16_t>>;
using SimpleHq = Kernel<Method::SimpleRule, CurvesOrShift>;

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

uint32_t ct1C_LUT_Type6(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return Type6(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type6(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                    uint32_t format, uint32_t set, uint32_t objectClass) {
    Type6(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type7(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return Type7(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type7(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                    uint32_t format, uint32_t set, uint32_t objectClass) {
    Type7(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct1C_LUT_Type8(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return Type8(context, set, objectClass).convertColor(color);
}

void ct1R_LUT_Type8(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                    uint32_t format, uint32_t set, uint32_t objectClass) {
    Type8(context, set, objectClass).convertLine(source, destination, count, format);
}

int32_t ct1C_LUT_Type6HQ(CtContext* context, uint8_t r, uint8_t g, uint8_t b, uint32_t* k, uint32_t* y,
                         uint32_t* m, uint32_t* c, uint32_t set, uint32_t objectClass) {
    storeInks(Type6Hq(context, set, objectClass).convertColor(colorWordOf({r, g, b})), y, m, c, k);
    return 1;
}

void ct1R_LUT_Type6HQ(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                      uint32_t format, uint32_t set, uint32_t objectClass) {
    Type6Hq(context, set, objectClass).convertLine(source, destination, count, format);
}

int32_t ct1C_LUT_Type7HQ(CtContext* context, uint8_t r, uint8_t g, uint8_t b, uint32_t* k, uint32_t* y,
                         uint32_t* m, uint32_t* c, uint32_t set, uint32_t objectClass) {
    storeInks(Type7Hq(context, set, objectClass).convertColor(colorWordOf({r, g, b})), y, m, c, k);
    return 1;
}

void ct1R_LUT_Type7HQ(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                      uint32_t format, uint32_t set, uint32_t objectClass) {
    Type7Hq(context, set, objectClass).convertLine(source, destination, count, format);
}

int32_t ct1C_LUT_Type8HQ(CtContext* context, uint8_t r, uint8_t g, uint8_t b, uint32_t* k, uint32_t* y,
                         uint32_t* m, uint32_t* c, uint32_t set, uint32_t objectClass) {
    storeInks(Type8Hq(context, set, objectClass).convertColor(colorWordOf({r, g, b})), y, m, c, k);
    return 1;
}

void ct1R_LUT_Type8HQ(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                      uint32_t format, uint32_t set, uint32_t objectClass) {
    Type8Hq(context, set, objectClass).convertLine(source, destination, count, format);
}

int32_t ct1C_SIMPLEHQ(CtContext* context, uint8_t r, uint8_t g, uint8_t b, uint32_t* k, uint32_t* y,
                      uint32_t* m, uint32_t* c, uint32_t set, uint32_t objectClass) {
    storeInks(SimpleHq(context, set, objectClass).convertColor(colorWordOf({r, g, b})), y, m, c, k);
    return 1;
}

void ct1R_SIMPLEHQ(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                   uint32_t format, uint32_t set, uint32_t objectClass) {
    SimpleHq(context, set, objectClass).convertLine(source, destination, count, format);
}

uint32_t ct_LUT6(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint16_t* curveY,
                 const uint16_t* curveM, const uint16_t* curveC, const uint16_t* curveK, uint32_t mode,
                 const uint16_t* addY, const uint16_t* addM, const uint16_t* addC, const uint8_t* finalY,
                 const uint8_t* finalM, const uint8_t* finalC, const uint8_t* finalK, uint32_t limitsYM,
                 uint32_t limitsCK) {
    const LimitedCurves<uint8_t> finish({curveY, curveM, curveC, curveK}, mode, {addY, addM, addC},
                                        {finalY, finalM, finalC, finalK}, limitsYM, limitsCK);
    return Type6::core(table, finish, {r, g, b});
}

uint32_t ct_LUT7(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint16_t* curveY,
                 const uint16_t* curveM, const uint16_t* curveC, const uint16_t* curveK, uint32_t mode,
                 const uint16_t* addY, const uint16_t* addM, const uint16_t* addC, const uint8_t* finalY,
                 const uint8_t* finalM, const uint8_t* finalC, const uint8_t* finalK, uint32_t limitsYM,
                 uint32_t limitsCK) {
    const LimitedCurves<uint8_t> finish({curveY, curveM, curveC, curveK}, mode, {addY, addM, addC},
                                        {finalY, finalM, finalC, finalK}, limitsYM, limitsCK);
    return Type7::core(table, finish, {r, g, b});
}

void ct_LUT6HQ(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint16_t* curveY,
               const uint16_t* curveM, const uint16_t* curveC, const uint16_t* curveK, uint32_t mode,
               const uint16_t* addY, const uint16_t* addM, const uint16_t* addC, const uint16_t* finalY,
               const uint16_t* finalM, const uint16_t* finalC, const uint16_t* finalK, uint32_t limitsYM,
               uint32_t limitsCK, uint16_t* y, uint16_t* m, uint16_t* c, uint16_t* k, uint32_t /*bits*/) {
    const LimitedCurves<uint16_t> finish({curveY, curveM, curveC, curveK}, mode, {addY, addM, addC},
                                         {finalY, finalM, finalC, finalK}, limitsYM, limitsCK);
    storeInks(Type6Hq::core(table, finish, {r, g, b}), y, m, c, k);
}

void ct_LUT7HQ(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint16_t* curveY,
               const uint16_t* curveM, const uint16_t* curveC, const uint16_t* curveK, uint32_t mode,
               const uint16_t* addY, const uint16_t* addM, const uint16_t* addC, const uint16_t* finalY,
               const uint16_t* finalM, const uint16_t* finalC, const uint16_t* finalK, uint32_t limitsYM,
               uint32_t limitsCK, uint16_t* y, uint16_t* m, uint16_t* c, uint16_t* k, uint32_t /*bits*/) {
    const LimitedCurves<uint16_t> finish({curveY, curveM, curveC, curveK}, mode, {addY, addM, addC},
                                         {finalY, finalM, finalC, finalK}, limitsYM, limitsCK);
    storeInks(Type7Hq::core(table, finish, {r, g, b}), y, m, c, k);
}

void ct_LUT8(const void* table, uint8_t r, uint8_t g, uint8_t b, uint8_t* y, uint8_t* m, uint8_t* c,
             uint8_t* k, const uint16_t* curveY, const uint16_t* curveM, const uint16_t* curveC,
             const uint16_t* curveK) {
    const TenBitCurves<uint8_t> finish({curveY, curveM, curveC, curveK});
    storeInks(inksOf(Type8::core(table, finish, {r, g, b})), y, m, c, k);
}

void ct_LUT8HQ(const void* table, uint8_t r, uint8_t g, uint8_t b, uint16_t* y, uint16_t* m, uint16_t* c,
               uint16_t* k, const uint16_t* curveY, const uint16_t* curveM, const uint16_t* curveC,
               const uint16_t* curveK) {
    const TenBitCurves<uint16_t> finish({curveY, curveM, curveC, curveK});
    storeInks(Type8Hq::core(table, finish, {r, g, b}), y, m, c, k);
}

void ct_SIMPLEHQ(uint8_t r, uint8_t g, uint8_t b, uint16_t* y, uint16_t* m, uint16_t* c, uint16_t* k,
                 const uint16_t* curveY, const uint16_t* curveM, const uint16_t* curveC,
                 const uint16_t* curveK, uint32_t bits) {
    const CurvesOrShift finish({curveY, curveM, curveC, curveK}, bits);
    storeInks(SimpleHq::core(nullptr, finish, {r, g, b}), y, m, c, k);
}
