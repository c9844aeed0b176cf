// A job of ink conversion.
#include <zoepcm/driver.h>
#include <zoepcm/info_module_ct.h>

#include <cstring>

#include "tests/fuzz/frontend.h"

namespace zoepcm::test {
namespace {

using Module = FuzzedModule;

// Answers how many bytes the library may read from a table of this type in this set. The side of
// the cube is 32 or 16, and the node is wide for the two word types: CT_TABLE_32_WORDS gives 32 *
// 32 * 32 = 32768 nodes of CtWordNode. A type not named here, CT_TABLE_NONE included, counts as 16
// points of CtByteNode.
size_t tableSize(uint32_t type, size_t set) {
    // The ramp is a plain list of 256 bytes in this one set; in the other sets its type falls
    // through to the cube below.
    if (type == CT_TABLE_GRAY_RAMP && set == CT_SET_KEEP_GRAY) return 256;
    const size_t points = type == CT_TABLE_32_WORDS || type == CT_TABLE_32_LIMITED ? 32 : 16;
    const bool hasWords = type == CT_TABLE_16_WORDS || type == CT_TABLE_32_WORDS;
    return points * points * points * (hasWords ? sizeof(CtWordNode) : sizeof(CtByteNode));
}

void maybeFill(void* table, size_t size) {
    Choices& choose = Module::current().choose;
    // A null table is skipped before a choice is drawn, so it uses up no input. When the draw
    // fails, the table keeps what the library had put there.
    if (table && choose.oneIn(2)) std::memcpy(table, choose.noise(size).data(), size);
}

// All classes get the same answers, which keeps a job's tables few.
void answerTables(uint32_t* types, CtConversion* conversions, CtHqConversion* hqConversions = nullptr) {
    Module& module = Module::current();
    const uint32_t type = module.choose.oneIn(10) ? CT_TABLE_NONE : module.choose.mostlyBelow(9);
    // One pick in three fills two entries and leaves the third as the caller had it.
    std::fill_n(types, module.choose.among({3, 3, 2}), type);
    // A null conversions ends the loop at once, which is how getParams1 gets a type without making
    // tables.
    for (size_t set = 0; set < CT_SET_COUNT && conversions; ++set) {
        // One buffer per set is shared by the classes, and by the two kinds of conversion where
        // both are asked for. Its size follows type and set, so the type told to the library and
        // the buffer behind it must come from the same draw.
        const uint8_t* table = module.noiseOrNull(tableSize(type, set));
        for (size_t i = 0; i < OBJECT_CLASS_COUNT; ++i) {
            conversions[i].tables[set] = table;
            if (hqConversions) hqConversions[i].tables[set] = table;
        }
    }
}

void answerNumber(uint32_t* number) {
    *number = Module::current().choose.mostlyBelow(4);
}

// The slot of level 1 has no place for tables, so the null passed here stops answerTables after
// the types.
int32_t getParams1(InfoInstanceWord*, const char*, uint16_t, uint32_t* types, uint32_t* grayType,
                   CtMaskingCache*) {
    answerTables(types, nullptr);
    answerNumber(grayType);
    return 1;
}

int32_t getParams2(InfoInstanceWord*, const char*, uint16_t, uint32_t, int32_t, int32_t, CalibRecord0*,
                   uint32_t* types, uint32_t* grayType, CtConversion* conversions, CtSharedCurve* curves) {
    answerTables(types, conversions);
    answerNumber(grayType);
    // Here curves points to the first of CT_INK_COUNT records, whereas getParams3To5 gets one
    // record that holds the whole set. The two sizes are not interchangeable.
    maybeFill(curves, CT_INK_COUNT * sizeof *curves);
    return 1;
}

// Ends the case of an empty pack: getParams3To5 expands more... into a call without arguments,
// which must still compile.
void answerMore() {}

// The default argument lets this one overload take a pack of one or of two. With grayCurves, the
// classes share a single buffer or a single null.
void answerMore(uint32_t* pureColorType, const uint8_t** grayCurves = nullptr) {
    answerNumber(pureColorType);
    if (grayCurves)
        std::fill_n(grayCurves, OBJECT_CLASS_COUNT, Module::current().noiseOrNull(CT_GRAY_CURVE_SIZE));
}

// One template fills the slots of three levels, whose signatures differ only in their tail. More
// is deduced from the type of the slot that takes the address, and overload resolution on
// answerMore then picks the matching answers.
template <typename... More>
int32_t getParams3To5(InfoInstanceWord*, const char*, uint16_t, uint32_t, int32_t, int32_t, CalibRecord1*,
                      uint16_t*, uint32_t* types, uint32_t* grayType, CtConversion* conversions,
                      CtOutputCurves* curves, More... more) {
    answerTables(types, conversions);
    answerNumber(grayType);
    maybeFill(curves, sizeof *curves);
    answerMore(more...);
    return 1;
}

// Fills the library's tables, or takes one away.
void answerInPlace(std::span<uint16_t*> tables, size_t entries) {
    Choices& choose = Module::current().choose;
    for (uint16_t* table : tables) maybeFill(table, entries * sizeof *table);
    // This clears the pointer in the caller's own array, not the table behind it, so the library
    // sees the table gone when the call returns. It comes after the filling, which has to reach
    // the table through that pointer. The span must not be empty.
    if (choose.oneIn(8)) tables[choose.below(tables.size())] = nullptr;
}

int32_t getParams6(InfoInstanceWord*, const char*, uint16_t, uint32_t, int32_t flags, CalibRecord2*,
                   uint16_t*, uint32_t* types, CtConversion* conversions, CtOutputCurves* curves,
                   uint32_t* pureColorType, CtWideCurves* wideCurves, uint32_t* blackTypes,
                   CtBlackTables* blackTables, CtHqConversion* hqConversions, uint32_t* outputBits,
                   CtBoosts* boosts, const void** finalCurves) {
    Module& module = Module::current();
    // The hq conversions get the very pointers the plain ones get, so both views of a set agree in
    // type and size.
    answerTables(types, conversions, hqConversions);
    maybeFill(curves, sizeof *curves);
    answerNumber(pureColorType);
    *outputBits = module.choose.mostlyBelow(18);
    // High precision doubles the curves, so the buffer must follow the flags of this call: without
    // the flag it holds one CtOutputCurves, with it the room of two.
    const size_t finalSize = sizeof(CtOutputCurves) * (flags & CT_FLAG_HIGH_PRECISION ? 2 : 1);
    std::fill_n(finalCurves, OBJECT_CLASS_COUNT, module.noiseOrNull(finalSize));

    // One class per call gets black tables, wide curves and boosts; for the other classes these
    // fields stay as the library set them before the call.
    const size_t object = module.choose.below(OBJECT_CLASS_COUNT);
    answerNumber(&blackTypes[object]);
    blackTables[object].table = reinterpret_cast<const uint16_t*>(module.noiseOrNull(256 * sizeof(uint16_t)));
    answerInPlace(wideCurves[object], CT_CURVE_SIZE);
    answerInPlace(boosts[object], CT_BOOST_SIZE);
    return 1;
}

// The slots of each level in the order the library expects them. A job builds its own copy,
// because FuzzedModule::offer may zero a slot in place and then keeps a pointer to the struct,
// which must therefore live until the context is terminated.
struct Tables {
    InfoCtLevel1 level1 = {Module::end, Module::init, getParams1};
    InfoCtLevel2 level2 = {Module::end, Module::init, getParams2};
    InfoCtLevel3 level3 = {Module::end, Module::init, getParams3To5};
    InfoCtLevel4 level4 = {Module::end, Module::init, getParams3To5};
    InfoCtLevel5 level5 = {Module::end, Module::init, getParams3To5};
    InfoCtLevel6 level6 = {Module::end, Module::init,        Module::end,
                           getParams6,  Module::smallNumber, Module::subObject};
};

// Starts a context from a chosen printer and calibration record. The answer is handed on
// unchecked, so the calls that follow also run on whatever a refused start returns.
CtContext* start(Choices& choose, uint16_t flags) {
    const Printer printer = choosePrinter(choose);
    const int16_t kind = choose.among({2, 2, 1, 0, 3, -1});
    CalibRecord2 record{};
    for (uint32_t& limit : record.inkLimits) limit = choose.oneIn(3) ? choose.mostlyBelow(256) : 100;
    // The buffer is exactly as long as the record that kind announces, so a read past that record
    // leaves the allocation. Kinds 2, 3 and -1 get the full CalibRecord2. The copy takes the head
    // of that record, which requires the two other records to be no longer than it.
    Bytes calibration(kind == 0 ? sizeof(CalibRecord0) : kind == 1 ? sizeof(CalibRecord1) : sizeof record);
    std::memcpy(calibration.data(), &record, calibration.size());
    const uint16_t classFlags = choose.byte();
    // The record may be null while kind still names one. Otherwise its buffer lives until start
    // returns, so it serves the initialization alone.
    return zoctInitialize2(printer.model, flags, 0, 0, classFlags, classFlags, 0, kind,
                           choose.oneIn(4) ? nullptr : calibration.data(), 0, printer.pdl, "/data");
}

void convertLines(Choices& choose, CtContext* context, uint16_t flags, uint32_t set, uint32_t object) {
    const int32_t count = choose.oneIn(32) ? -1 : chooseWidth(choose);
    const int32_t leftPad = choose.oneIn(4) ? choose.between(-1, 9) : 0;
    const int32_t rightPad = choose.oneIn(4) ? choose.between(-1, 9) : 0;
    const uint32_t format = choose.mostlyBelow(3);
    // Negative pads and counts add nothing to the buffers, though the calls still receive them as
    // drawn. With leftPad -1, count 100 and rightPad 5 there are 100 source pixels and room for
    // 105 pixels of ink.
    const size_t sourcePixels = std::max(leftPad, 0) + std::max(count, 0);
    const size_t inkSize =
        (flags & CT_FLAG_COLOR ? CT_INK_COUNT : 1) * (flags & CT_FLAG_HIGH_PRECISION ? 2 : 1);

    const Bytes colors = choose.noise(sourcePixels * (format == CT_FORMAT_BGRX ? 4 : 3));
    const Bytes grays = choose.noise(sourcePixels);
    // Both conversions write to this buffer. Pixels that the second leaves alone still show the
    // first one's ink, so the order of the calls is part of what is observed.
    Bytes inks((sourcePixels + std::max(rightPad, 0)) * inkSize);
    observe(CT_1RasterEx(context, colors.data(), inks.data(), leftPad, count, rightPad, format, set, object));
    observe(inks);
    observe(CT_GrayToK1RasterEx(context, grays.data(), inks.data(), leftPad, count, rightPad, object));
    observe(inks);
}

void askAboutOneColor(Choices& choose, CtContext* context, uint32_t set, uint32_t object) {
    const uint32_t color = choose.extremeWord();
    // The zeros give the observation at the end a defined value where a call fails without writing
    // its answer.
    uint32_t k = 0, y = 0, m = 0, c = 0, keepGray = 0;
    uint16_t threshold = 0;
    observe(CT_1colorEx(context, color, set, object));
    // One word supplies the three components, through shifts of 0, 8 and 16.
    observe(CT_1colorEx2(context, color, color >> 8, color >> 16, &k, &y, &m, &c, set, object));
    observe(CT_GrayToK1colorEx(context, color, object));
    observe(CT_GetKeepGray(context, object, choose.below(11), &keepGray));
    observe(CT_GetSubObjThreshold(context, object, choose.among({300, 600, 1200, 1}), &threshold));
    for (const uint32_t answer : {k, y, m, c, keepGray, uint32_t{threshold}}) observe(answer);
}

}  // namespace

// Runs a context from start to end over one to four lines, which share its state. The module must
// exist before start, since its constructor makes it the current one that the slots ask for
// answers.
void runInkJob(Choices& choose) {
    Module module(choose, INFO_KIND_CT, choose.between(0, 9));
    Tables tables;
    // Level 0 offers no table at all, and levels 6 to 9 share the newest one.
    if (module.level == 1) module.offer(tables.level1);
    if (module.level == 2) module.offer(tables.level2);
    if (module.level == 3) module.offer(tables.level3);
    if (module.level == 4) module.offer(tables.level4);
    if (module.level == 5) module.offer(tables.level5);
    if (module.level >= 6) module.offer(tables.level6);

    // The exclusive or turns colour on for a byte that lacks the bit: a byte of 0 gives
    // CT_FLAG_COLOR. The same flags go to start and to the ink size in convertLines, which must
    // agree.
    const uint16_t flags = choose.byte() ^ CT_FLAG_COLOR;
    CtContext* context = start(choose, flags);
    for (int lines = choose.between(1, 4); lines > 0; --lines) {
        const uint32_t set = choose.mostlyBelow(CT_SET_COUNT);
        const uint32_t object = chooseObject(choose);
        convertLines(choose, context, flags, set, object);
        askAboutOneColor(choose, context, set, object);
    }
    zoctTerminate(context);
    // Termination has to release the module, so this check belongs after it.
    EXPECT_FALSE(module.isLoaded());
}

}  // namespace zoepcm::test
