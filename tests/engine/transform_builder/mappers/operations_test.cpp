// The entries of private sequences, and the operations that must not become any.
#include "tests/engine/transform_builder/mappers/listing.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

// The number of values is given apart from rows and columns, so a test can declare 3 by 3 and
// supply only 8.
Bytes matrixOperation(uint32_t variant, uint32_t rows, uint32_t columns, size_t values) {
    return inlineOperation(1, variant, Writer().u32(rows).u32(columns).fixed(Values(values, -0.5)));
}

// A sound size is channels times 2^inBits entries, of two bytes each once outBits exceeds 8. For 3
// channels, 4>12 needs 3 * 16 * 2 = 96 bytes and 8>8 needs 768.
Bytes curveOperation(int channels, int inBits, int outBits, size_t bytes, uint32_t type = 2) {
    return inlineOperation(type, 0, Writer().u8(channels).u8(inBits).u8(outBits).zeros(bytes));
}

Bytes gridOperation(uint32_t id) {
    return inlineOperation(7, 0, Writer().u32(id));
}

// The first three ids are always good, so the last one alone decides the outcome.
Bytes ucrOperation(uint32_t lastId) {
    return inlineOperation(9, 0, Writer().u32(3).u32(4).u32(5).u32(lastId));
}

Bytes plainOperation(uint32_t type, uint32_t variant) {
    return inlineOperation(type, variant, Bytes(4));
}

// Fixed point with eight fractional bits: 0x100 is 1 and 0x480 is 4.5, as the warp entry shows
// below.
const Bytes kWarp = inlineOperation(5, 0, Writer().u16(0x100).u16(0x200).u16(0x300).u16(0x480));

// Ids up to 11 are for the working operations, except 7, which like 20 to 29 must be refused. A
// table gives its kind, a tag to borrow from, inputs, outputs, grid points, bits and data.
BlocksById piTables() {
    BlocksById tables;
    const auto add = [&](uint32_t id, const PiTable& table) { tables.emplace_back(id, piTableBlock(table)); };
    // Filled with their own kind, so a test can tell which table ended up in which place.
    for (const uint32_t kind : {3, 4, 5, 6}) add(kind, {kind, "", 1, 1, 0, 8, Bytes(256, kind)});
    // The right kind for the last UCR table, but with 1024 bytes at 9 bits instead of 256 at 8.
    add(7, {6, "", 1, 1, 0, 9, Bytes(1024)});
    // A grid of 9^3 = 729 nodes followed by 8^3 = 512 cell centres, three bytes each. Table 20 is
    // the same with one byte missing.
    add(10, {1, "", 3, 3, 9, 8, Bytes((729 + 512) * 3)});
    // Borrows its nodes from A2B0 and stores just the centres: 2^3 cells, 3 channels, 2 bytes.
    // Table 22 lacks the last two bytes.
    add(11, {1, "A2B0", 3, 3, 3, 16, Bytes(8 * 3 * 2, 7)});
    add(20, {1, "", 3, 3, 9, 8, Bytes((729 + 512) * 3 - 1)});
    add(21, {0, "", 3, 3, 9, 8, Bytes(729 * 3 + 1)});
    add(22, {1, "A2B0", 3, 3, 3, 16, Bytes(8 * 3 * 2 - 2)});
    add(23, {0, "A2B0", 3, 3, 3, 8});
    add(24, {0, "", 3, 3, 1, 8, Bytes(3)});
    // Tables 25 to 28 hold exactly the bytes that their dimensions call for, so they must fail for
    // their channels or bits and not for their size.
    add(25, {0, "", 11, 1, 2, 8, Bytes(2048)});
    add(26, {0, "", 1, 2, 2, 8, Bytes(4)});
    add(27, {0, "", 1, 11, 2, 8, Bytes(22)});
    add(28, {0, "", 1, 1, 2, 17, Bytes(6)});
    // With a node count wrapped to 0, a table without data would seem complete.
    add(29, {0, "", 8, 1, 16});  // 16^8 is 0 in 32 bits
    return tables;
}

// Word 9 selects sequence 5 for output at the relative intent, which is the one that Listing asks
// for. The A2B0 table has two-byte values, 3 points a side and 100-entry curves, for operations
// that borrow from it.
ProfileBuilder printerWith(const std::vector<Bytes>& operations, uint32_t version = 0x02000000) {
    return ProfileBuilder("prtr", "CMYK", "Lab ")
        .tag("A2B0", lutTag({3, 3, [](const Values& color) { return color; }, 2, 100}))
        .tag("qxmI", privateInfoTag(version, {{9, 5}}))
        .tag("qxmP", privateSequencesTag({{5, "XYZ ", operations}}))
        .tag("qxmT", piTablesTag(piTables()));
}

TEST(Operations, EachBecomesItsEntries) {
    TestContext context;
    const OpenedProfile printer(
        context,
        printerWith({matrixOperation(0, 3, 3, 9), matrixOperation(2, 3, 5, 15), curveOperation(3, 4, 12, 96),
                     curveOperation(3, 8, 8, 768, 6), referringOperation(2, 1, "A2B0"), gridOperation(10),
                     gridOperation(11), plainOperation(4, 4), kWarp, plainOperation(8, 0), ucrOperation(6),
                     plainOperation(9, 1), plainOperation(9, 2)}));
    sweepAllocations(context, [&] { return Listing(context, {{printer, 3}}).error(); });

    // Thirteen operations give fifteen entries, because type 4 with variant 4 expands into two
    // joints and "to Lab". Indexes after that point are two ahead of the operations.
    const Listing list(context, {{printer, 3}});
    ASSERT_EQ(list.text(),
              "matrix 8>8, kind 11, curves 8>8, fudge 8>8, curves 8>8, grid 8>8, grid 8>8, joint 11>11, "
              "joint 11>11, to Lab 11>8, kind 19, kind 14, kind 15, kind 16, kind 17");
    EXPECT_EQ(std::tuple(list[0].matrix.matrix[8], list[0].matrix.scaleCode, list[0].matrix.sequenceMark),
              std::tuple(-0.5, 3, 1));
    EXPECT_EQ(
        std::tuple(list[1].masking.matrix[2][4], list[1].masking.crossKind, list[1].masking.formatVersion),
        std::tuple(-0.5, 11, 0x02000000));
    // Four input bits make 2^4 = 16 entries, and twelve output bits need two bytes each.
    EXPECT_EQ(std::tuple(list[2].curves.storedEntries, list[2].curves.storedBytes), std::tuple(16, 2));
    // The 100 entries prove that this curve came from A2B0 and not from the sequence.
    EXPECT_EQ(list[4].curves.storedEntries, 100U);
    // Mixed from two sources: the last of the 27 nodes is A2B0's white, 0xFFFF, while the centres
    // come from table 11, whose bytes of 7 read as 0x0707.
    const GridEntry& borrowed = list[6].grid;
    EXPECT_EQ(static_cast<const uint16_t*>(borrowed.grid)[27 * 3 - 1], 0xFFFF);
    EXPECT_EQ(static_cast<const uint16_t*>(borrowed.centers)[8 * 3 - 1], 0x0707);
    const ColorWarpParams& warp = list[10].warp;
    EXPECT_EQ(std::tuple(warp.start, warp.end, warp.target, warp.pivot), std::tuple(1, 2, 3, 4.5));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list[12].ucr.tables[i][255], 3 + i);
}

TEST(Operations, ThatAreMalformedFailTheSequenceAndLeakNothing) {
    // A table id that does not exist gives 1160, and one that exists but is unusable 1020. As the
    // last UCR table, 5 is of the wrong kind and gives 1100, while 7 has the right kind and the
    // wrong size.
    std::vector<std::pair<Bytes, uint32_t>> cases = {
        {plainOperation(10, 0), 1180},
        {matrixOperation(0, 3, 5, 15), 1180},
        {matrixOperation(1, 3, 3, 9), 1020},
        {matrixOperation(3, 3, 3, 9), 1020},
        {matrixOperation(0, 3, 3, 8), 1020},
        {plainOperation(1, 0), 1020},
        {curveOperation(2, 8, 8, 512), 1020},
        {curveOperation(11, 1, 8, 22), 1020},
        {curveOperation(3, 0, 8, 3), 1020},
        {curveOperation(3, 32, 8, 768), 1020},
        {curveOperation(3, 8, 17, 2304), 1020},
        {curveOperation(3, 8, 9, 1535), 1020},
        {inlineOperation(7, 0, {}), 1020},
        {gridOperation(99), 1160},
        {plainOperation(4, 6), 1180},
        {plainOperation(5, 0), 1020},
        {plainOperation(8, 1), 1020},
        {plainOperation(9, 0), 1020},
        {plainOperation(9, 3), 1020},
        {ucrOperation(5), 1100},
        {ucrOperation(7), 1020},
    };
    for (uint32_t id = 20; id <= 29; ++id) cases.emplace_back(gridOperation(id), 1020);

    TestContext context;
    const auto errorOf = [&](const ProfileBuilder& printer) {
        return Listing(context, {{OpenedProfile(context, printer), 3}}).error();
    };
    for (const auto& test : cases) {
        // The faulty operation comes third, after two that have already made tables, so a failure
        // has something to clean up.
        EXPECT_EQ(errorOf(printerWith({ucrOperation(6), gridOperation(10), test.first})), test.second)
            << &test - cases.data();
    }
    EXPECT_EQ(errorOf(printerWith({})), MOX_ERR_INVALID_PROFILE);
    EXPECT_EQ(errorOf(printerWith({kWarp}, 0x01060000)), MOX_ERR_CONFIGURATION);
    // A UCR operation takes one entry, so 21 of them are one more than a list can hold.
    EXPECT_EQ(errorOf(printerWith(std::vector(21, ucrOperation(6)))), MOX_ERR_XFORM_FULL);
}

TEST(Operations, CanBeAppendedOneByOne) {
    TestContext context;
    const OpenedProfile printer(
        context, printerWith({matrixOperation(1, 3, 5, 15), curveOperation(1, 8, 8, 256), gridOperation(10),
                              kWarp, ucrOperation(6)}));
    OperationInfo info[5];
    uint32_t offset = 0;
    // The offset is carried from one call to the next, so the operations are asked for in order.
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_EQ(MOX_GetOperationInfo(context, printer, 5, i, &info[i], &offset), MOX_OK);

    const TagSelector selector = {MOX_ROLE_GAMUT_CHECK, 1, 5, MOX_MAPPING_SEQUENCE, 0, 0, 0x02000000};
    XformList list = {};
    uint32_t count = 0;
    // The creators share their leading arguments and append at the same count; only what follows
    // the selector differs between them.
    const auto create = [&](auto creator, auto... arguments) {
        EXPECT_EQ(creator(context, list.entries, &count, printer, selector, arguments...), MOX_OK);
    };
    create(privCreateMtrx, 5, IC_SPACE_LAB, 0, &info[0]);
    create(privCreate1DLUT, 5, 1, &info[1], nullptr);
    create(privCreate3DLUT, 5, 2, &info[2], nullptr);
    create(privCreateColorWarp, 5, 3, &info[3]);
    create(privCreateBgUcr, 5, 4, &info[4]);
    create(privCreateKGen, 5, &info[4]);
    create(privCreateXform, nullptr, 5, 2);
    EXPECT_EQ(spell(list.entries, count),
              "kind 10, curves 8>8, grid 8>8, kind 19, kind 15, kind 14, kind 20");
    // The selector has the gamut-check role, and the curves entry must come out marked for it.
    EXPECT_EQ(list.entries[1].block.curves.gamutOutput, MOX_MARKED);

    // Only tables from the given entry on are released.
    std::fill_n(list.active, list.count = count, MOX_ALL_ONES);
    const size_t before = context.liveBlocks();
    disposeXformList(context, &list, 3);
    // The four blocks are the UCR entry's tables. The curves and the grid at indexes 1 and 2 lie
    // before the start and keep theirs until the second call.
    EXPECT_EQ(before - context.liveBlocks(), 4U);
    disposeXformList(context, &list, 0);
}

// A caller who appends a sequence's operations one by one frees what they made if a later one fails.
TEST(Operations, CurvesAndGridsRegisterTheTablesThatTheyMake) {
    TestContext context;
    const OpenedProfile printer(context, printerWith({curveOperation(1, 8, 8, 256), gridOperation(10)}));
    OperationInfo info[2];
    uint32_t offset = 0;
    for (uint32_t i = 0; i < 2; ++i)
        ASSERT_EQ(MOX_GetOperationInfo(context, printer, 5, i, &info[i], &offset), MOX_OK);
    const TagSelector selector = {MOX_ROLE_INPUT, 1, 5, MOX_MAPPING_SEQUENCE, 0, 0, 0x02000000};
    XformListEntry entries[MOX_MAX_ENTRIES] = {};
    uint32_t count = 0;
    SequenceTables tables = {};
    const size_t before = context.liveBlocks();

    ASSERT_EQ(privCreate1DLUT(context, entries, &count, printer, selector, 5, 0, &info[0], &tables), MOX_OK);
    ASSERT_EQ(privCreate3DLUT(context, entries, &count, printer, selector, 5, 1, &info[1], &tables), MOX_OK);
    ASSERT_EQ(count, 2U);
    // Three blocks from two entries, in the order of their making: a grid with centres registers
    // two tables.
    const std::vector<void*> made = {entries[0].block.curves.table, entries[1].block.grid.grid,
                                     entries[1].block.grid.centers};
    EXPECT_EQ(std::vector<void*>(tables.table, tables.table + tables.count), made);
    EXPECT_EQ(context.liveBlocks() - before, made.size());

    // A full register takes no more, and the creator leaves nothing behind.
    SequenceTables full = {};
    // One place is left, but the grid needs two, so the creator must give back its tables and
    // append nothing.
    full.count = MOX_SEQUENCE_TABLES - 1;
    EXPECT_EQ(privCreate3DLUT(context, entries, &count, printer, selector, 5, 1, &info[1], &full),
              MOX_ERR_XFORM_FULL);
    // Without a register the curves are still appended, but their table is known only to the
    // entry. That makes three entries and four live blocks.
    EXPECT_EQ(privCreate1DLUT(context, entries, &count, printer, selector, 5, 0, &info[0], nullptr), MOX_OK);
    EXPECT_EQ(std::tuple(count, full.count, context.liveBlocks() - before), std::tuple(3U, full.count, 4U));

    for (uint32_t i = 0; i < tables.count; ++i) context.free(tables.table[i]);
    // The third entry's table is in no register, so the loop above does not reach it.
    context.free(entries[2].block.curves.table);
    EXPECT_EQ(context.liveBlocks(), before);
}

TEST(Operations, AFailedSequenceCountsTheEntriesThatItFinished) {
    TestContext context;
    const OpenedProfile printer(context, printerWith({gridOperation(10), gridOperation(20)}));
    XformListEntry entries[MOX_MAX_ENTRIES] = {};
    // Starts at 2 to show that the sequence appends to what is there. Grid 10 succeeds and raises
    // the count to 3; grid 20 is a byte short and fails.
    uint32_t count = 2;
    EXPECT_EQ(mappingSequenceModel(context, entries, &count, printer, {}, printer, 5),
              MOX_ERR_INVALID_PROFILE);
    EXPECT_EQ(count, 3U);
    // The finished entry stays counted, but its table is gone and the pointer is cleared, so a
    // caller who disposes of the counted entries does not free it twice.
    EXPECT_EQ(entries[2].block.grid.grid, nullptr);
}

}  // namespace
}  // namespace zoepcm::test
