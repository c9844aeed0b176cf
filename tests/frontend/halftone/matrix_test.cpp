/*
 * Installs threshold matrices in halftoning jobs and reads them back through the current and the
 * legacy export. The matrices are tiny and hold small distinct numbers, so the expected order
 * shows which plane was taken and how it was turned. Converted lines and the chosen line routine
 * confirm that a job really uses what it exports, and that a refused description leaves both as
 * they were.
 */
#include <zoepcm/wincompat.h>

#include "tests/frontend/halftone/job.h"

namespace zoepcm::test {
namespace {

constexpr uint8_t kCells[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

HtLineRoutine* routineOf(const Job& job) {
    HtLinePair pair;
    HT_LoopInitEx(&pair, job, 0, 0, 16, 0, 0, 0);
    return pair.routine;
}

TEST(Matrices, EveryKindOfDescriptionInstallsItsPlanesTurned) {
    // A height of 0 stands for a square matrix, so {2, 0} is 2 by 2. The bit counts 3, 0 and 99
    // still install one threshold per cell, as the four-entry results below show.
    const HtDither descriptions[] = {{.kind1 = {1, 4, 2, 2, 1, HT_ROTATE_90, kCells}},
                                     {.kind2 = {2,
                                                {{2, 0}, {2, 0}, {2, 0}, {2, 0}},
                                                1,
                                                HT_ROTATE_90,
                                                {kCells, kCells + 4, kCells + 8, kCells + 12}}},
                                     {.kind3 = {3, 4, 2, 2, 3, HT_ROTATE_90, 12, kCells}},
                                     {.kind4 = {4,
                                                {{2, 0}, {2, 0}, {2, 0}, {2, 0}},
                                                0,
                                                HT_ROTATE_90,
                                                0,
                                                {kCells, kCells + 4, kCells + 8, kCells + 12}}},
                                     {.kind5 = {5, 4, 2, 2, 99, HT_ROTATE_90, 1, 99, 0, kCells}},
                                     {.kind6 = {6,
                                                {{2, 0, {}}, {2, 0, {}}, {2, 0, {}}, {2, 0, {}}},
                                                1,
                                                HT_ROTATE_90,
                                                0,
                                                {kCells, kCells + 4, kCells + 8, kCells + 12}}}};
    for (const HtDither& description : descriptions) {
        SCOPED_TRACE(description.kind);
        const Job job(kMono, HT_4_BIT);
        ASSERT_EQ(HT_SetMatrixEx(job, &description, 0), 1);
        ASSERT_EQ(job.matrices().size(), 4U);
        // Plane 3 is 13 14 over 15 16, and a clockwise quarter turn makes it 15 13 over 16 14. The
        // rotation passed to the export comes on top of the installed one: another 90 degrees
        // makes a half turn, and 270 brings plane 0 back to its given order.
        EXPECT_EQ(job.matrices()[3].thresholds, (Levels{15, 13, 16, 14}));
        EXPECT_EQ(job.matrices(HT_ROTATE_90)[0].thresholds, (Levels{4, 3, 2, 1}));
        EXPECT_EQ(job.matrices(HT_ROTATE_270)[0].thresholds, (Levels{1, 2, 3, 4}));
        EXPECT_EQ(job.line(Bytes(64, 14), 2, 3), Bytes(2, 0x55)) << "the routine follows at once";

        const Job unturned(kMono, HT_NO_ROTATION);
        HT_SetMatrixEx(unturned, &description, 0);
        EXPECT_EQ(unturned.matrices()[1].thresholds, (Levels{5, 6, 7, 8}));
    }
}

TEST(Matrices, ABadDescriptionChangesNothing) {
    // The refusals cover an unknown kind, no planes, empty and unequal sides, and null cells.
    // 0x10000 squared is 2^32, which wraps to 0 in 32 bits, so a size check on the product alone
    // would miss it.
    const HtDither descriptions[] = {
        {.kind1 = {7, 1, 2, 2, 1, 0, kCells}},
        {.kind1 = {1, 0, 2, 2, 1, 0, kCells}},
        {.kind1 = {1, 1, 0, 0, 1, 0, kCells}},
        {.kind1 = {1, 1, 4, 2, 1, 0, kCells}},
        {.kind1 = {1, 1, 2, 2, 1, 0, nullptr}},
        {.kind3 = {3, 4, 0x10000, 0x10000, 1, 0, 0, kCells}},
        {.kind2 = {2, {{2, 2}, {0, 0}, {2, 2}, {2, 2}}, 1, 0, {kCells, kCells, kCells, kCells}}},
        {.kind2 = {2, {{2, 2}, {2, 2}, {2, 2}, {0x10000, 2}}, 1, 0, {kCells, kCells, kCells, kCells}}}};
    const Job job(kColor, HT_2_BIT);
    for (const HtDither& description : descriptions) EXPECT_EQ(HT_SetMatrixEx(job, &description, 0), 0);
    EXPECT_EQ(HT_SetMatrixEx(job, nullptr, 0), 0);
    EXPECT_EQ(routineOf(job), ht1R_2bit_16x16);
    EXPECT_EQ(job.matrices()[0].thresholds, Levels(Dither_Color_2bit, Dither_Color_2bit + 768));

    const HtDither1 sound = {1, 1, 2, 2, 1, 0, kCells};
    const Job diffusion(kColor, HT_ERROR_DIFFUSION);
    EXPECT_EQ(HT_SetMatrixEx(diffusion, &sound, 0), 0);
    EXPECT_EQ(routineOf(diffusion), ht1R_1bit_ED);
    EXPECT_EQ(zohtGetDither(diffusion, nullptr, 0, 0), -1);
}

TEST(Matrices, OnePlaneServesAColorJobAndBytesExportAsBytes) {
    const Job job(kColor, 0);
    const HtDither3 onePlane = {3, 1, 2, 2, 1, 0, 16, kCells};
    ASSERT_EQ(HT_SetMatrixEx(job, &onePlane, 0), 1);
    EXPECT_EQ(job.matrices()[3].thresholds, (Levels{1, 2, 3, 4}));
    EXPECT_EQ(job.line(Bytes(64, 2), 2, 3), Bytes(2, 0xAA));

    const Job wide(HT_PLANES_HQ, 0);
    EXPECT_EQ(wide.matrices()[0].header.depth, 10U);
    const HtDither1 bytes = {1, 1, 2, 2, 1, 0, kCells};
    ASSERT_EQ(HT_SetMatrixEx(wide, &bytes, 0), 1);
    EXPECT_EQ(wide.matrices()[0].thresholds, (Levels{1, 2, 3, 4}));
}

TEST(Matrices, ExportLengths) {
    EXPECT_EQ(zohtGetDither(Job(kMono, 0), nullptr, 0, 0), 300);
    EXPECT_EQ(zohtGetDither(Job(kColor, HT_4_BIT), nullptr, 0, 0), 3968);
    // Without dither the matrix is 16 by 16 cells of 15 zero thresholds, which matches any nonzero
    // sample being solid.
    EXPECT_EQ(Job(kMono, HT_4_BIT | HT_NO_DITHER).matrices()[0].thresholds, Levels(16 * 16 * 15));
    EXPECT_EQ(zohtGetDither(nullptr, nullptr, 0, 0), -1);
}

Bytes legacyExport(const Job& job, uint32_t mode) {
    Bytes record(HT_GetMatrixEx(job, nullptr, mode, 0));
    EXPECT_EQ(HT_GetMatrixEx(job, record.data(), mode, 0), 0);
    return record;
}

TEST(Matrices, LegacyExportFillsACommonTileAndStaysWithinItsLength) {
    const Job job(kColor, 0);
    const HtDither2 description = {
        2, {{1, 1}, {2, 2}, {1, 1}, {2, 2}}, 1, 0, {kCells + 8, kCells, kCells, kCells + 4}};
    HT_SetMatrixEx(job, &description, 0);
    // Three 16-bit words, low byte first, give planes, width and height. Planes of side 1 and 2
    // share a 2 by 2 tile, so the single 9 is repeated four times. Mode 0 below instead gives
    // three copies of plane 0 with each threshold t stored as 254 - t, so 9 becomes 245.
    EXPECT_EQ(legacyExport(job, 1),
              (Bytes{4, 0, 2, 0, 2, 0, 9, 9, 9, 9, 1, 2, 3, 4, 1, 1, 1, 1, 5, 6, 7, 8}));
    EXPECT_EQ(legacyExport(job, 0),
              (Bytes{3, 0, 2, 0, 2, 0, 245, 245, 245, 245, 245, 245, 245, 245, 245, 245, 245, 245}));

    EXPECT_EQ(legacyExport(Job(HT_PLANES_HQ, 0), 1), legacyExport(Job(kMono, 0), 1));

    const Job undithered(kMono, HT_NO_DITHER);
    const Bytes cells(20 * 20);
    const HtDither1 large = {1, 1, 20, 20, 1, 0, cells.data()};
    HT_SetMatrixEx(undithered, &large, 0);
    // The matrix just set has 400 cells, yet the record must keep to 256 after its six header
    // bytes.
    const Bytes record = legacyExport(undithered, 0);
    EXPECT_EQ(Bytes(record.begin() + 6, record.end()), Bytes(256, 254));
}

TEST(Matrices, ToolsTurnAndExpand) {
    uint16_t twoPlanes[] = {1, 2, 3, 4, 500, 600, 700, 800};
    // Each plane is turned within its own four entries; reversing the buffer as a whole would put
    // 800 first.
    ht_RotateDither2HQ(twoPlanes, 2, 1, 2, HT_ROTATE_180);
    EXPECT_EQ(Levels(twoPlanes, twoPlanes + 8), (Levels{4, 3, 2, 1, 800, 700, 600, 500}));

    uint8_t* block =
        ht_expandWithRotate2(nullptr, HT_ROTATE_90, 1, kCells, 2, kCells, 4, kCells, 1, kCells + 1, 1);
    ASSERT_NE(block, nullptr);
    // Sides 2, 4, 1 and 1 expand to a common 4 by 4, so each plane takes 16 bytes. Plane 0 turns
    // to 3 1 over 4 2 and is repeated across, and plane 3 starts at 48 as sixteen copies of its
    // only threshold. The caller frees the block.
    EXPECT_EQ(Bytes(block, block + 8), (Bytes{3, 1, 3, 1, 4, 2, 4, 2}));
    EXPECT_EQ(Bytes(block + 48, block + 64), Bytes(16, 2));
    zoWclHeapFree(nullptr, 0, block);
}

}  // namespace
}  // namespace zoepcm::test
