// From lists to operators, and the grids on which chains are sampled.
#include <zoepcm/lowlevel/factories.h>
#include <zoepcm/lowlevel/sampling.h>
#include <zoepcm/match.h>

#include "tests/engine/transform_builder/transforms/entries.h"
#include "tests/engine/transform_builder/transforms/transform.h"
#include "tests/support/fenced.h"

namespace zoepcm::test {
namespace {

using Factories = HandMadeList;
using Words = std::vector<uint16_t>;

using EntryBlock = decltype(XformListEntry::block);

// The id of the operator that the factory installs, or its error. The factory sees the block at the start of
// a page that follows one it may not read, as a caller's block that is not inside an entry may be.
uint32_t outcome(EngineContext* context, ModelFactory* factory, void* block, XformFlags flags,
                 uint32_t slot = 0) {
    // Runs one factory on an empty transform. A null block is passed on as null, for the factories
    // that take no parameters.
    Xform xform = {};
    const Fenced<EntryBlock> alone({block ? *static_cast<EntryBlock*>(block) : EntryBlock{}}, Fence::Before);
    const EngineError error = factory(context, block ? alone.data() : nullptr, &slot, &xform, flags);
    // What the factory took over is no longer the list's.
    if (block) *static_cast<EntryBlock*>(block) = *alone.data();
    // The comparison turns success into 1 and failure into 0, so it demands exactly one operator
    // after a success and none after an error.
    EXPECT_EQ(xform.operCount, error == MOX_OK);
    disposeXformOper(context, &xform);
    // Ids and errors share one number, which lets a table of expectations hold either in the same
    // column.
    return error == MOX_OK ? xform.operId[0] : static_cast<uint32_t>(error);
}

TEST_F(Factories, TheShapeOfAGridAndTheFlagsChooseItsOperator) {
    constexpr uint32_t kRefused = MOX_ERR_NOT_SUPPORTED;
    // The order of the routes is the order of the columns in byRoute below.
    const std::pair<ModelFactory*, XformFlags> routes[] = {{createIntrpModel, 0},
                                                           {createIntrpModel, XFORM_COMPOSE},
                                                           {createIntrpModel, XFORM_FLOAT},
                                                           {createIntrp16PrecModel, 0},
                                                           {createIntrpHQModel, XFORM_COMPOSE}};
    struct Case {
        Words points;
        bool centers;
        std::vector<uint32_t> byRoute;
    };
    // Unequal axes narrow the choice: {9, 9, 9} has operators for composing and for floats, 43 and
    // 7, while {17, 17, 9} is refused by both routes and keeps only 48 and 104.
    std::vector<Case> cases = {
        {{33}, false, {110, 111, kRefused, 112, 112}},
        {{9, 9, 9}, false, {48, 43, 7, 104, 104}},
        {{9, 9, 9}, true, {31, 32, kRefused, kRefused, 103}},
        {{17, 17, 9}, false, {48, kRefused, kRefused, 104, 104}},
        {{3, 3, 3, 3}, false, {107, 108, 6, 109, 109}},
        {{3, 3, 3, 2}, false, {107, kRefused, kRefused, 109, 109}},
        {{9, 9, 9, 9}, true, {kRefused, kRefused, kRefused, kRefused, kRefused}},
    };
    // Five to ten inputs follow a pattern of ids. With five they are 113, 115, 149 and 114; with
    // ten they are 128, 130, 154 and 129.
    for (uint32_t more = 0; more < 6; ++more) {
        Words points(5 + more, 2);
        cases.push_back(
            {points, false, {113 + 3 * more, 115 + 3 * more, kRefused, 149 + more, 114 + 3 * more}});
        // One longer axis makes the grid unequal. Composing is then refused, and the high-quality
        // factory gives the same operator as the 16-bit one, 149 + more.
        points.back() = 3;
        cases.push_back({points, false, {113 + 3 * more, kRefused, kRefused, 149 + more, 149 + more}});
    }
    for (const Case& c : cases) {
        std::vector<uint32_t> outcomes;
        for (const auto& [factory, flags] : routes) {
            // A new grid for each route, because a successful factory may have taken over the
            // table of the last one.
            GridEntry& grid = addGrid(c.points);
            // Nine points enclose eight cells on an axis, so the centers of three axes are 8 * 8 *
            // 8 nodes of three outputs.
            if (c.centers) grid.centers = context.table(Words(8 * 8 * 8 * 3));
            outcomes.push_back(outcome(context, factory, &grid, flags));
            clear();
        }
        EXPECT_EQ(outcomes, c.byRoute) << testing::PrintToString(c.points);
    }
}

TEST_F(Factories, OperatorsWithoutAFloatFormRefuseFloatsAndAllRefuseAFullTransform) {
    const auto lab = [&](uint16_t bits) {
        // The assignment yields the block inside the list, so the address stays valid until
        // clear().
        return &(add(MOX_ENTRY_XYZ_TO_LAB).lab = {{96, 100, 82}, bits, bits});
    };
    const auto curves = [&](uint16_t outBits) { return &addCurves(8, outBits, std::identity()); };
    struct Case {
        ModelFactory* factory;
        // A function and not a pointer, since each call of outcome() needs a block whose tables
        // have not been taken over yet.
        std::function<void*()> block;
        uint32_t id;
        // Refusal is the default; the four rows that name a fourth value have an operator of their
        // own for floats.
        uint32_t withFloats = MOX_ERR_NOT_SUPPORTED;
    };
    // The precision of the output can matter as well: createUpdt16PrecModel gives 34 for curves
    // that write 8 bits and 37 for those that write 11.
    const Case cases[] = {
        {createMtrx16GamutModel, [&] { return &addMatrix(1); }, 162},
        {createMtrxModel, [&] { return &addMatrix(1); }, 30, 8},
        {createMtrxGamutModel, [&] { return &addMatrix(1); }, 53},
        {createMaskModel,
         [&] {
             return &(add(MOX_ENTRY_MASK_PRODUCT).masking = {{}, 8, 8, 10, 0});
         },
         29},
        {createGammaModel, [&] { return &addGamma(8, 8); }, 34, 4},
        {createUpdt16PrecModel, [&] { return curves(8); }, 34},
        {createUpdt16PrecModel, [&] { return curves(11); }, 37},
        {createFUDGEModel, [&] { return curves(8); }, 3},
        {createXYZ2LabModel, [&] { return lab(8); }, 39, 12},
        {createLab2XYZModel, [&] { return lab(8); }, 13, 5},
        {createGrayModel,
         [&] {
             return &(add(MOX_ENTRY_GRAY).gray = {11, 8, 3, 1, 0, 0, {}, 2});
         },
         24},
        {createCMY2HLSModel, [] { return nullptr; }, 40},
        {createHLS2RGBModel, [] { return nullptr; }, 41},
        {createKGenModel, [&] { return &add(MOX_ENTRY_K_GENERATION); }, 28},
        {createBgUcrModel, [&] { return &addRemovalTables(MOX_ENTRY_UCR_TABLES); }, 16},
        {createBlackModel, [&] { return &add(MOX_ENTRY_BLACK); }, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(outcome(context, c.factory, c.block(), 0), c.id);
        EXPECT_EQ(outcome(context, c.factory, c.block(), XFORM_FLOAT), c.withFloats);
        // Slots count from 0, so MOX_MAX_OPERATORS is the first one past the end.
        EXPECT_EQ(outcome(context, c.factory, c.block(), 0, MOX_MAX_OPERATORS), MOX_ERR_XFORM_FULL);
        // The block is still built with the real context; only the factory gets none, so no other
        // argument can explain the error.
        EXPECT_EQ(outcome(nullptr, c.factory, c.block(), 0), MOX_ERR_NO_CONTEXT);
        clear();
    }
}

TEST_F(Factories, TheKindOfARemovalEntryChoosesItsOperatorAndABareBlockNeedsTables) {
    // The kind is stored in the entry and not in its block, so this test has to go through the
    // list to reach operators 17 and 18.
    for (const auto& [kind, id] :
         {std::pair{MOX_ENTRY_UCR_TABLES, 16}, {MOX_ENTRY_UCR_BLACK, 17}, {MOX_ENTRY_UCR_MINIMUM, 18}}) {
        // Only the first kind gets tables here. The other two must be accepted with null tables
        // and a count of zero.
        if (kind == MOX_ENTRY_UCR_TABLES)
            addRemovalTables(kind);
        else
            add(kind).ucr = {8, 8, {}, 0, 0};
        Xform* xform = nullptr;
        uint32_t consumed = 0;
        ASSERT_EQ(createXformList(context, &list, &xform, nullptr, 0, 0, &consumed), MOX_OK);
        EXPECT_EQ(xform->operId[0], id);
        MOX_DisposeXform(context, xform);
        clear();
    }
    // The same empty block, handed straight to the factory, has no kind to excuse it and is
    // refused for its missing tables.
    UcrEntry bare = {8, 8, {}, 0, 0};
    EXPECT_EQ(outcome(context, createBgUcrModel, &bare, 0), MOX_ERR_MISSING_ARGUMENT);
}

TEST_F(Factories, AFailedListSaysHowManyEntriesWereConsumed) {
    addCurves(8, 8, std::identity());
    addMatrix(1);
    // The matrix is switched off but keeps its place, so that the count below can show whether
    // inactive entries are included.
    list.active[1] = 0;
    add(MOX_ENTRY_RGB_TO_HLS);
    addCurves(8, 8, std::identity());
    Xform* xform = nullptr;
    // No count in a list of four entries can be 99. Finding it unchanged after the first call
    // shows that success does not write the count.
    uint32_t consumed = 99;
    EXPECT_EQ(createXformList(context, &list, &xform, nullptr, 0, XFORM_HQ, &consumed), MOX_OK);
    EXPECT_EQ(consumed, 99);
    EXPECT_EQ(createXformListHQ(context, &list, &xform, nullptr, 0, XFORM_HQ, &consumed),
              MOX_ERR_NOT_SUPPORTED);
    // The curves at 0 and the inactive matrix at 1 are counted; the entry at 2, which has no
    // high-precision operator, is not.
    EXPECT_EQ(consumed, 2);
    EXPECT_EQ(xform, nullptr);
    EXPECT_EQ(context.liveBlocks(), 1);

    list.outSpace = signature("2CLR");
    EXPECT_EQ(createXformList(context, &list, &xform, nullptr, 0, 0, &consumed), MOX_ERR_UNKNOWN_SPACE);
}

TEST(Sampling, NodesAndCentersLieOnEvenSteps) {
    PixmapExt source;
    PixmapExt destination;
    std::vector<uint8_t> bytes(5 * 5 * 5 * 3);
    ASSERT_EQ(genGridImage(&source, &destination, 3, 4, bytes.data(), 5, 125, 4, 0), MOX_OK);
    // Pixels 3 to 5 of the image. The last channel steps fastest by 256 / 4 = 64, giving 192 and
    // then 256, held to 255; after that it starts again and the channel before it moves to 64.
    EXPECT_EQ(Words(&bytes[9], &bytes[18]), (Words{0, 0, 192, 0, 0, 255, 0, 64, 0}));
    EXPECT_EQ((Words{source.pixelStride, destination.pixelStride, destination.bits[3]}), (Words{3, 4, 8}));
    // Centers: four cells on an axis make 4 * 4 * 4 = 64 pixels, shifted by half a step. The last
    // channel runs 32, 96, 160, 224, so pixel 3 ends in 224 and pixel 4 begins the next row.
    ASSERT_EQ(genGridImage(&source, &destination, 3, 3, bytes.data(), 5, 64, 3, 32), MOX_OK);
    EXPECT_EQ(Words(&bytes[9], &bytes[15]), (Words{32, 32, 224, 32, 96, 32}));

    Words words(5);
    ASSERT_EQ(genGridImageHQ(&source, &destination, 1, 1, words.data(), 5, 5, 0, 11), MOX_OK);
    // In 11 bits the step is 2048 / 4 = 512, and the last node is held to 2047.
    EXPECT_EQ(words, (Words{0, 512, 1024, 1536, 2047}));
    ASSERT_EQ(genGridImageHQ(&source, &destination, 1, 1, words.data(), 4, 4, 1, 11), MOX_OK);
    // Four centers are written, from 256 in steps of 512. The fifth word is left from the call
    // before, which shows that nothing is written past the count.
    EXPECT_EQ(words, (Words{256, 768, 1280, 1792, 2047}));
}

TEST(Sampling, AFoldIsExactAtTheNodesOfItsGrid) {
    TestContext context;
    const Bytes srgb = installed("ghostscript/srgb.icc");
    const Bytes cmyk = installed("ghostscript/default_cmyk.icc");
    struct Case {
        Profiles profiles;
        XformFlags flags;
        double step;
    };
    // The step is the distance between nodes in 8-bit codes: 16 means 256 / 16 + 1 = 17 points on
    // an axis, 8 means 33 and 32 means 9.
    for (const Case& c : {Case{{srgb, cmyk}, 0, 16}, Case{{srgb, cmyk}, XFORM_FINE_GRID, 8},
                          Case{{cmyk, srgb}, 0, 32}, Case{{cmyk, srgb}, XFORM_FINE_GRID, 16}}) {
        const Transform chain(context, c.profiles);
        const Transform folded(context, c.profiles, c.flags | XFORM_COMPOSE);
        // Nodes from both ends and the inside of the grid. For a step of 16 they are 0, 16, 48,
        // 240 and 255, the last standing for 256.
        const Colors nodes = lattice(chain->inChannels, {0, c.step, 3 * c.step, 256 - c.step, 255});
        EXPECT_EQ(folded.convert(nodes), chain.convert(nodes));
        // Half way between nodes, at 8 and 40 for a step of 16, the fold has to interpolate. A
        // difference here proves that the chain really was replaced by a grid.
        const Colors between = lattice(chain->inChannels, {c.step / 2, 2.5 * c.step});
        EXPECT_NE(folded.convert(between), chain.convert(between));
    }
}

// The high-precision fold has no draft table: it samples the chain, lets it go, and only then refuses.
TEST(Sampling, TheHighPrecisionFoldRefusesADraftAfterSampling) {
    TestContext context;
    const Bytes srgb = installed("ghostscript/srgb.icc");
    for (const bool shortOfMemory : {false, true}) {
        const Transform chain(context, {srgb, srgb}, XFORM_HQ);
        Xform* xform = chain.get();
        const uint16_t operators = xform->operCount;
        // A chain without operators would make the zero expected at the end meaningless.
        ASSERT_GT(operators, 0);
        if (shortOfMemory) context.failAllocation(0);
        EXPECT_EQ(createComposeOperationHQ(context, &xform, MOX_ALL_ONES, XFORM_HQ | XFORM_DRAFT),
                  shortOfMemory ? MOX_ERR_NO_MEMORY : MOX_ERR_NOT_SUPPORTED);
        EXPECT_EQ(context.stopFailing(), shortOfMemory);
        // Running out of memory must leave the chain as it was, while the refusal of the draft
        // comes when its operators are already gone.
        EXPECT_EQ(xform->operCount, shortOfMemory ? operators : 0);
    }
}

}  // namespace
}  // namespace zoepcm::test
