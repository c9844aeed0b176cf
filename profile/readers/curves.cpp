// Reading 'curv' and 'para' elements.
#include "profile/readers/curves.h"

#include "base/abi.h"
#include "profile/layout.h"
#include "profile/readers/source.h"

// Turns 'curv' and 'para' elements into a CurveSet, which holds either one table of samples or a
// formula for each curve. Tone curves come in as separate tags, the curves of a lookup table as
// elements packed one after another, and both ways meet in readElements, which picks the reader by
// the type they share. How far an element reaches is worked out by elementSize from its head
// alone. Where a C entry point hands out formulas and a table, the formulas are copied first,
// because the copying depends on whether the set still has its table.
static_assert(sizeof(LutCurves) == zoepcm::perTarget(312, 320));

namespace zoepcm::profile {
namespace {

using layout::curve::kNumbersByFunction;

constexpr size_t kValuesOffset = layout::curve::kEntries;
constexpr size_t kToneCurves = kToneCurveTags.size();

using Elements = std::span<const ByteView>;
using ToneTags = std::array<Block<uint8_t>, kToneCurves>;

ICSignature typeOf(ByteView element) {
    return element.u32(0);
}

// The count of a 'curv' and the function type of a 'para' start at the same offset, so the
// element's type decides which of the two may be read.
uint32_t entryCount(ByteView element) {
    return element.u32(layout::curve::kCount);
}

uint16_t functionType(ByteView element) {
    return element.u16(layout::curve::kCount);
}

bool isCurve(ByteView element) {
    return typeOf(element) == IC_TYPE_CURVE || typeOf(element) == IC_TYPE_PARAMETRIC_CURVE;
}

// An unknown function is refused when it is read. To be stepped over, it counts one more for each type.
unsigned numbersOf(uint16_t function) {
    // With the five functions of the ICC standard, of 1, 3, 4, 5 and 7 numbers, function 6 is
    // clamped to 4 and counts 7 + 2 = 9.
    const unsigned known = std::min<unsigned>(function, kNumbersByFunction.size() - 1);
    return kNumbersByFunction[known] + (function - known);
}

// What the element's head announces.
uint64_t elementSize(ByteView element) {
    // The sum needs 64 bits, as the count may be any 32-bit number: 0x80000000 entries would wrap
    // to no bytes at all, and a cut element would look whole.
    if (typeOf(element) == IC_TYPE_CURVE) return kValuesOffset + uint64_t{2} * entryCount(element);
    return kValuesOffset + uint64_t{4} * numbersOf(functionType(element));
}

Result<CurveSet> readParametric(Elements elements) {
    CurveSet set;
    for (const ByteView element : elements) {
        if (functionType(element) >= kNumbersByFunction.size()) return MOX_ERR_CONFIGURATION;
        // The slice ends with this element's own numbers. A function with few of them would
        // otherwise take the bytes of the next element for its parameters.
        const auto whole = element.slice(0, elementSize(element));
        if (!whole) return MOX_ERR_TAG_TRUNCATED;
        set.formulas[set.count++] = {.gamma = readFixed<1>(*whole, kValuesOffset)[0],
                                     .type = functionType(element),
                                     .parameters = readFixed<MOX_CURVE_PARAMS>(*whole, kValuesOffset + 4)};
    }
    return set;
}

CurveSet readGammas(Elements elements) {
    CurveSet set;
    for (const ByteView element : elements) {
        const float gamma = fromShortFixed(element.u16(kValuesOffset));
        // A 'curv' without entries is the identity, hence gamma 1. With one entry, that entry is
        // the gamma in 8.8 fixed point: 0x0240 gives 2.25.
        set.formulas[set.count++].gamma = entryCount(element) == 0 ? 1 : gamma;
    }
    return set;
}

Result<CurveSet> readSampled(const EngineContext* context, Elements elements) {
    // This has to come before the counts are used, since the copying below relies on each element
    // holding the entries it announces.
    const auto isWhole = [](ByteView element) { return element.holds(0, elementSize(element)); };
    if (!std::ranges::all_of(elements, isWhole)) return MOX_ERR_TAG_TRUNCATED;
    // Counts of 0 and 1 may be mixed here. An empty span also passes and gives an empty set, so
    // elements[0] below exists.
    if (std::ranges::all_of(elements, [](ByteView element) { return entryCount(element) <= 1; })) {
        return readGammas(elements);
    }

    const uint32_t entries = entryCount(elements[0]);
    // The table has one length for all channels. A gamma beside a curve of 256 entries is
    // therefore refused, not expanded. Past this check there are at least two entries.
    if (std::ranges::any_of(elements, [&](ByteView element) { return entryCount(element) != entries; })) {
        return MOX_ERR_LAYOUT;
    }
    // CurveSet keeps the length in 16 bits, where 65536 would become 0.
    if (entries > UINT16_MAX) return MOX_ERR_CONFIGURATION;

    CurveSet set;
    set.entries = static_cast<uint16_t>(entries);
    set.table = allocateForOverwrite<uint16_t>(context, elements.size() * entries);
    if (!set.table) return MOX_ERR_NO_MEMORY;
    for (const ByteView element : elements) {
        // The bytes are copied as they lie, so the table keeps the byte order of the profile. With
        // 256 entries, the third curve starts at index 512.
        std::memcpy(&set.table[set.count++ * entries], element.data() + kValuesOffset, 2 * entries);
    }
    return set;
}

// There must be at least one element, because the first sets the type for the rest: readCurveSet
// returns early for a count of zero, and readToneCurves passes three.
Result<CurveSet> readElements(const EngineContext* context, Elements elements) {
    const ICSignature type = typeOf(elements[0]);
    if (std::ranges::any_of(elements, [&](ByteView element) { return typeOf(element) != type; })) {
        return MOX_ERR_CONFIGURATION;
    }
    if (type == IC_TYPE_CURVE) return readSampled(context, elements);
    if (type == IC_TYPE_PARAMETRIC_CURVE) return readParametric(elements);
    // Curves inside a lookup table were already checked by CurveElements::locate; a tone tag of
    // some other type is first noticed here.
    return MOX_ERR_INVALID_PROFILE;
}

// A gray profile fills only the first place.
Result<ToneTags> readToneTags(EngineContext* context, ProfileRecord* profile) {
    TRY_ASSIGN(const ProfileHeader header, readHeader(context, profile));
    ToneTags tags;
    if (header.dataSpace == IC_SPACE_GRAY) {
        TRY_ASSIGN(tags[0], readTag(context, profile, IC_TAG_GRAY_TRC));
        return tags;
    }
    for (unsigned i = 0; i < kToneCurves; ++i) {
        TRY_ASSIGN(tags[i], readTag(context, profile, kToneCurveTags[i]));
    }
    return tags;
}

// The caller gives no lengths, so each element is trusted to be as long as its head says.
std::array<ByteView, MOX_MAX_CHANNELS> trustElements(const uint8_t* const* pointers, unsigned count) {
    std::array<ByteView, MOX_MAX_CHANNELS> elements;
    for (unsigned i = 0; i < count; ++i) {
        // A view of just the head is enough to work out the size. The later check for whole
        // elements then holds by construction, so it can't detect a cut element here. The callers
        // check the count against the array beforehand.
        elements[i] = {pointers[i], static_cast<size_t>(elementSize({pointers[i], kValuesOffset}))};
    }
    return elements;
}

// Without a table, the caller's `entries` and `bytesPerEntry` stay as they are.
void handOutTable(CurveSet& set, uint16_t** table, uint16_t* entries, uint16_t* bytesPerEntry) {
    // Ownership passes to the caller with the release, so the length is taken and the table tested
    // before it.
    if (set.table) {
        *entries = set.entries;
        *bytesPerEntry = sizeof(uint16_t);
    }
    *table = set.table.release();
}

}  // namespace

// A sampled set fails because its formulas keep the default gamma of 0. A set without curves
// passes, here and in isIdentity.
bool CurveSet::hasPositiveGammas() const {
    return std::ranges::all_of(std::span(formulas).first(count),
                               [](const CurveFormula& formula) { return formula.gamma > 0; });
}

bool CurveSet::isIdentity() const {
    return std::ranges::all_of(std::span(formulas).first(count), [](const CurveFormula& formula) {
        // Just the plain power function counts. A formula of another type is not recognised, even
        // if its parameters amount to the identity.
        return formula.gamma == 1 && formula.type == 0;
    });
}

void CurveSet::copyFormulas(float* gamma, uint16_t* types, float (*parameters)[MOX_CURVE_PARAMS]) const {
    for (unsigned i = 0; i < count; ++i) {
        // For a sampled set the caller's gammas stay untouched, while types and parameters are
        // still written, as zeros.
        if (!table) gamma[i] = formulas[i].gamma;
        types[i] = formulas[i].type;
        std::ranges::copy(formulas[i].parameters, parameters[i]);
    }
}

Result<CurveElements> CurveElements::locate(ByteView bytes, unsigned count) {
    if (count > MOX_MAX_CHANNELS) return MOX_ERR_CONFIGURATION;
    CurveElements set;
    while (set.count_ < count) {
        // The size is worked out before the type is known; anything but a 'curv' is measured as a
        // 'para', and the next line then refuses it if it is neither.
        const auto element = bytes.slice(0, elementSize(bytes));
        if (!isCurve(bytes) || !element) return MOX_ERR_TAG_TRUNCATED;
        set.elements_[set.count_++] = *element;
        // Elements start at padded offsets: after one of 18 bytes, the next is looked for at byte
        // 20.
        bytes = bytes.from(layout::padded(element->size()));
    }
    return set;
}

Result<CurveSet> readCurveSet(const EngineContext* context, ByteView bytes, unsigned count) {
    if (bytes.empty() || count == 0) return CurveSet();
    TRY_ASSIGN(const CurveElements elements, CurveElements::locate(bytes, count));
    return readElements(context, elements.span());
}

Result<CurveSet> readToneCurves(EngineContext* context, ProfileRecord* profile) {
    TRY_ASSIGN(const ToneTags tags, readToneTags(context, profile));
    std::array<ByteView, kToneCurves> elements;
    // The views point into `tags`, which lives until the curves have been read into a set of their
    // own.
    for (unsigned i = 0; i < kToneCurves; ++i) elements[i] = viewOf(tags[i] ? tags[i] : tags[0]);
    return readElements(context, elements);
}

}  // namespace zoepcm::profile

using namespace zoepcm;
using namespace zoepcm::profile;

// All tags are read before the first is released, so a failure leaves the caller's array as it
// was. On success the caller owns them.
EngineError GetTRCsFromICProfile(EngineContext* context, ProfileRecord* profile, uint8_t** tags) {
    TRY_ASSIGN(ToneTags read, readToneTags(context, profile));
    for (unsigned i = 0; i < kToneCurves; ++i) tags[i] = read[i].release();
    return MOX_OK;
}

EngineError GetTRCs(EngineContext* context, ProfileRecord* profile, uint16_t** table, float* gamma,
                    uint16_t* entries, uint16_t* bytesPerEntry, uint16_t* curveType,
                    float (*curveParams)[MOX_CURVE_PARAMS]) {
    TRY_ASSIGN(CurveSet set, readToneCurves(context, profile));
    set.copyFormulas(gamma, curveType, curveParams);
    handOutTable(set, table, entries, bytesPerEntry);
    return MOX_OK;
}

EngineError GetCurves(EngineContext* context, const uint8_t* const* elements, uint8_t count, uint16_t** table,
                      float* gamma, uint16_t* entries, uint16_t* bytesPerEntry) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (count > MOX_MAX_CHANNELS) return MOX_ERR_CONFIGURATION;
    const auto views = trustElements(elements, count);
    TRY_ASSIGN(CurveSet set, readSampled(context, std::span(views).first(count)));
    // Gammas are written just for a set without a table. This must run before handOutTable, which
    // takes the table out of the set.
    for (unsigned i = 0; i < count && !set.table; ++i) gamma[i] = set.formulas[i].gamma;
    handOutTable(set, table, entries, bytesPerEntry);
    return MOX_OK;
}

// Formulas need no allocation, which is why this works without a context.
EngineError GetParams(const uint8_t* const* elements, uint8_t count, float* gamma, const void* /*ignored*/,
                      uint16_t* curveType, float (*curveParams)[MOX_CURVE_PARAMS]) {
    if (count > MOX_MAX_CHANNELS) return MOX_ERR_CONFIGURATION;
    const auto views = trustElements(elements, count);
    TRY_ASSIGN(const CurveSet set, readParametric(std::span(views).first(count)));
    set.copyFormulas(gamma, curveType, curveParams);
    return MOX_OK;
}

EngineError GetTRCsFromLut(EngineContext* context, const uint8_t* tag, uint32_t offset, uint32_t available,
                           uint8_t count, LutCurves* curves) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    *curves = {};
    // `available` counts from the offset, not from the start of the tag. If reading fails, the
    // record stays cleared.
    TRY_ASSIGN(CurveSet set, readCurveSet(context, {tag + offset, available}, count));
    set.copyFormulas(curves->gamma, curves->curveType, curves->curveParams);
    handOutTable(set, &curves->table, &curves->entries, &curves->bytesPerEntry);
    curves->count = static_cast<uint16_t>(set.count);
    return MOX_OK;
}
