// The readers of lookup-table tags and PI tables: the right bytes from sound tags, an error from all others.
#include <zoepcm/lowlevel/tag_readers.h>

#include "engine/core/memory.h"
#include "tests/support/opened_profile.h"
#include "tests/support/private_tags.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

constexpr TagSelector kToLab = {MOX_ROLE_INPUT, MOX_INTENT_ABSOLUTE, IC_TAG_A2B0, 1, 0, 0, 0};

// Four inputs become three outputs, so a reader that confuses the two counts gives a wrong size.
Values dropBlack(const Values& cmyk) {
    return {cmyk[0], cmyk[1], cmyk[2]};
}

// The curves are neither straight nor alike and the matrix has nine different numbers, so
// exchanged parts or positions would show.
Lut legacyLut(int bytesEach) {
    return {.inputs = 4,
            .points = 3,
            .conversion = dropBlack,
            .bytesEach = bytesEach,
            .curveEntries = 5,
            .inputCurve = [](double x) { return x * x; },
            .outputCurve = [](double x) { return 1 - x; },
            .matrix = {1, 2, 3, 4, 5, 6, 7, 8, -0.5}};
}

// Each axis has its own number of points, 2 to 5, so a reader that takes the axes in the wrong
// order is noticed.
LutElements modularLut() {
    return {.inputs = 4,
            .outputs = 3,
            .aCurves = std::vector(4, curveTag(3, {})),
            .points = {2, 3, 4, 5},
            .conversion = dropBlack,
            .mCurves = std::vector(3, parametricTag(0, {2})),
            .matrix = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0.25, 0.5, -1},
            .bCurves = identityCurves(3)};
}

class LutReaders : public testing::Test {
protected:
    static ProfileBuilder printerWith(const Bytes& tag) {
        return ProfileBuilder("prtr", "CMYK", "Lab ").tag("A2B0", tag);
    }

    // Reads the tag through a whole profile and gives back the error. On the way it checks that
    // the size is that of the tag on success and 0 on failure.
    EngineError check(const Bytes& tag) {
        uint8_t* copy = nullptr;
        uint32_t size = 0;
        const EngineError error =
            GetLutFromICProfile(context, OpenedProfile(context, printerWith(tag)), kToLab, &copy, &size);
        EXPECT_EQ(size, error == MOX_OK ? tag.size() : 0);
        dispose(context, copy);
        return error;
    }

    // Frees the table.
    void expectCodes(uint8_t* codes, int width, const Values& expected) {
        ASSERT_NE(codes, nullptr);
        for (size_t i = 0; i < expected.size(); ++i) {
            const double value =
                width == 1 ? codes[i] / 255.0 : reinterpret_cast<uint16_t*>(codes)[i] / 65535.0;
            // Rounding to a byte is off by at most half of 1/255, about 0.00196, so 0.002 just
            // allows it for both widths.
            EXPECT_NEAR(value, expected[i], 0.002) << i;
        }
        context.free(codes);
    }

    TestContext context;
    uint8_t* table = nullptr;
    uint16_t channels = 0, outputs = 0, bytesEach = 0;
    // The 9 here and those in offsets are there to be overwritten: the tests expect zeros, which
    // zeroed members would show even if nothing had been written.
    uint32_t entries = 0, reserved = 9;
    std::array<uint16_t, 5> points = {};
    std::array<float, 9> matrix = {};
    std::array<float, 3> offsets = {9, 9, 9};
};

TEST_F(LutReaders, HandOutThePartsOfLegacyTags) {
    for (const int width : {1, 2}) {
        const Lut lut = legacyLut(width);
        const OpenedProfile profile(context, printerWith(lutTag(lut)));
        // Curves of bytes have 256 entries by their format, while those of two bytes keep the five
        // that legacyLut asks for.
        const int length = width == 1 ? 256 : 5;
        // The first axis counts the channels and the second runs along the curve, so using x[1]
        // alone repeats the same curve for each channel.
        const auto repeated = [&](const Curve& curve, int times) {
            return sampleGrid({times, length}, [&](const Values& x) { return Values{curve(x[1])}; });
        };

        ASSERT_EQ(GetInputTables(context, profile, kToLab, &table, &channels, &entries, &bytesEach), MOX_OK);
        EXPECT_EQ(std::tuple(channels, entries, bytesEach), std::tuple(4, length, width));
        expectCodes(table, width, repeated(lut.inputCurve, 4));
        ASSERT_EQ(GetOutputTables(context, profile, kToLab, &table, &channels, &entries, &bytesEach), MOX_OK);
        EXPECT_EQ(channels, 3);
        expectCodes(table, width, repeated(lut.outputCurve, 3));

        ASSERT_EQ(GetCLUTTables(context, profile, kToLab, &table, &reserved, points.data(), &channels,
                                &outputs, &bytesEach),
                  MOX_OK);
        // A legacy tag has one number of points for every axis, so it stands in the first place
        // alone and the next one stays 0.
        EXPECT_EQ(std::tuple(reserved, points[0], points[1], channels, outputs), std::tuple(0, 3, 0, 4, 3));
        uint32_t size = 0;
        ASSERT_EQ(GetCLUTParentTag(context, profile, IC_TAG_A2B0, nullptr, &size, &bytesEach), MOX_OK);
        // Three points on four axes make 3^4 = 81 grid points with three outputs each, which is
        // 243 bytes or 486 with two bytes per value.
        EXPECT_EQ(size, 81U * 3 * width);
        // The buffer gets the full size and size then drops by one, so the next call is offered
        // one byte too few. The call after it raises size again and must succeed, which relies on
        // the failure leaving size alone.
        Bytes borrowed(size--);
        EXPECT_EQ(GetCLUTParentTag(context, profile, IC_TAG_A2B0, borrowed.data(), &size, &bytesEach), 1100U);
        EXPECT_EQ(GetCLUTParentTag(context, profile, IC_TAG_A2B0, borrowed.data(), &++size, &bytesEach),
                  MOX_OK);
        // Has to come before expectCodes, which frees the table.
        EXPECT_EQ(borrowed, Bytes(table, table + size));
        expectCodes(table, width, sampleGrid({3, 3, 3, 3}, dropBlack));

        ASSERT_EQ(GetMatrix(context, profile, kToLab, matrix.data(), offsets.data(), 0), MOX_OK);
        EXPECT_EQ(Values(matrix.begin(), matrix.end()), lut.matrix);
        // Legacy tags carry a matrix without offsets, so the nines must have been replaced by
        // zeros.
        EXPECT_EQ(offsets, (std::array<float, 3>{}));
    }
}

TEST_F(LutReaders, LeaveOutStraightInputCurvesOfBytes) {
    const OpenedProfile profile(context, printerWith(lutTag({4, 2, dropBlack, 1})));
    // A pointer that is not null, so the null expected below has to be written by the call. The
    // number of channels is still reported.
    uint8_t unwritten = 0;
    table = &unwritten;
    ASSERT_EQ(GetInputTables(context, profile, kToLab, &table, &channels, &entries, &bytesEach), MOX_OK);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(channels, 4);
}

TEST_F(LutReaders, HandOutThePartsOfModularTags) {
    const OpenedProfile profile(context, printerWith(lutAToBTag(modularLut())));
    ICSignature type = 0;
    EXPECT_EQ(GetLutPrecision(context, profile, kToLab, &type), MOX_OK);
    EXPECT_EQ(type, IC_TYPE_LUT_A_TO_B);
    sweepAllocations(context, [&] {
        const EngineError error = GetCLUTTables(context, profile, kToLab, &table, &reserved, points.data(),
                                                &channels, &outputs, &bytesEach);
        // The table is checked and freed within the sweep because each successful run hands out a
        // new one.
        if (error == MOX_OK) expectCodes(table, bytesEach, sampleGrid({2, 3, 4, 5}, dropBlack));
        return error;
    });
    EXPECT_EQ(points, (std::array<uint16_t, 5>{2, 3, 4, 5, 0}));

    // Running out of memory must not pass for a profile without a table.
    sweepAllocations(context,
                     [&] { return GetMatrix(context, profile, kToLab, matrix.data(), offsets.data(), 0); });
    EXPECT_EQ(matrix[5], 6);
    EXPECT_EQ(offsets, (std::array<float, 3>{0.25, 0.5, -1}));
    // The reader of input tables serves the legacy layout, so it refuses a modular tag though that
    // has input curves.
    EXPECT_EQ(GetInputTables(context, profile, kToLab, &table, &channels, &entries, &bytesEach), 1020U);
}

TEST_F(LutReaders, RefuseATagCutAnywhere) {
    LutElements modular = modularLut();
    modular.aCurves = identityCurves(4);  // so that the tag does not end in padding
    for (Bytes tag : {lutTag(legacyLut(1)), lutTag(legacyLut(2)), lutAToBTag(modular)}) {
        ASSERT_EQ(check(tag), MOX_OK);
        std::set<size_t> curveSets;
        // The three words hold the offsets of the curve sets in a modular tag. They are read
        // before the cutting starts, since the shortest tags no longer contain them. Legacy types
        // have an f as their second letter.
        if (tag[1] == 'A') curveSets = {readWord(tag, 12), readWord(tag, 20), readWord(tag, 28)};
        // The tag loses one byte per round and each shorter form is read again, down to four
        // bytes, where just the type is left.
        while (tag.size() > 4) {
            tag.pop_back();
            const EngineError error = check(tag);
            // A set of curves that starts at the very end counts as a contradiction.
            if (error == MOX_ERR_INVALID_PROFILE && curveSets.contains(tag.size())) continue;
            ASSERT_EQ(error, MOX_ERR_TAG_TRUNCATED) << tag.size();
        }
    }
}

TEST_F(LutReaders, RefuseTagsThatContradictThemselvesOrTheProfile) {
    const Bytes legacy = lutTag(legacyLut(2));
    const Bytes modular = lutAToBTag(modularLut());
    const size_t grid = readWord(modular, 24);
    // Takes the tag by value, so each case damages its own copy of the sound one.
    const auto patched = [](Bytes tag, size_t offset, const Bytes& bytes) {
        std::ranges::copy(bytes, tag.begin() + offset);
        return tag;
    };
    // In legacy tags bytes 8, 9 and 10 count inputs, outputs and grid points. In modular ones the
    // words from 12 to 28 are the offsets of the parts, and the grid has its points first and its
    // bytes per value at 16. The large offsets are chosen to wrap: 0xFFFFFFE0 plus the 48 bytes of
    // a matrix is 16 in 32 bits, and 0xFFFFFFF0 plus the 20 bytes of a grid's head is 4.
    const std::pair<Bytes, uint32_t> cases[] = {
        {patched(legacy, 3, {'3'}), 1020},
        {patched(legacy, 8, {0}), 1020},
        {patched(legacy, 8, {3}), 1020},  // three inputs for CMYK
        {patched(legacy, 9, {1}), 1020},
        {patched(legacy, 9, {2}), 1430},
        {patched(legacy, 8, {11}), 1430},
        {patched(legacy, 10, {1}), 1020},
        {patched(legacy, 8, {8, 3, 16}), 1650},  // 16^8 is 0 in 32 bits
        {patched(legacy, 8, {10, 10, 255}), 1650},
        {patched(modular, 12, Bytes(20)), 1020},
        {patched(modular, 12, {0xFF, 0xFF, 0xFF, 0xFC}), 1650},
        {patched(modular, 16, {0xFF, 0xFF, 0xFF, 0xE0}), 1650},
        {patched(modular, 24, {0xFF, 0xFF, 0xFF, 0xF0}), 1650},
        {patched(modular, 32, {'X'}), 1650},
        {patched(modular, 40, {0x80}), 1650},  // 2^31 entries of two bytes
        {patched(modular, grid + 3, {1}), 1020},
        {patched(modular, grid + 16, {0}), 1020},
        {patched(modular, grid + 16, {3}), 1020},
    };
    for (const auto& test : cases) EXPECT_EQ(check(test.first), test.second) << &test - cases;

    // Bytes 50 and 51 count the entries of an output curve. One entry leaves nothing to
    // interpolate between, so the tag is refused.
    const OpenedProfile oneEntry(context, printerWith(patched(legacy, 50, {0, 1})));
    EXPECT_EQ(GetOutputTables(context, oneEntry, kToLab, &table, &channels, &entries, &bytesEach), 1020U);
    // An intent of 5 gives another error than the damaged tag does, so the selector is judged
    // before the tag's contents.
    TagSelector noIntent = kToLab;
    noIntent.intent = 5;
    EXPECT_EQ(GetOutputTables(context, oneEntry, noIntent, &table, &channels, &entries, &bytesEach), 1100U);
}

TEST_F(LutReaders, CheckPiTablesAgainstTheirHeads) {
    const Bytes curve = Writer().codes(sampleGrid({256}, [](const Values& x) { return x; }), 1);
    ProfileBuilder builder("prtr", "CMYK", "Lab ");
    builder.tag("qxmI", privateInfoTag(0x02000000, {{4, MOX_TABLE_MODE_CENTERS}}));
    // Table 1 is sound, and 2 to 5 each depart from it in one respect: data one byte short, 3 in
    // place of both ones, and 9 or 200 in place of 8. The last table is filed under the tag's own
    // signature, which is how the interpolation table is found.
    builder.tag("qxmT", piTablesTag({{1, piTableBlock({6, "", 1, 1, 0, 8, curve})},
                                     {2, piTableBlock({6, "", 1, 1, 0, 8, Bytes(255)})},
                                     {3, piTableBlock({6, "", 3, 3, 0, 8, curve})},
                                     {4, piTableBlock({6, "", 1, 1, 0, 9, curve})},
                                     {5, piTableBlock({6, "", 1, 1, 0, 200, curve})},
                                     {IC_TAG_A2B0, Bytes(24, 51)}}));
    const OpenedProfile profile(context, builder);

    ASSERT_EQ(GetBgUcrTable(context, profile, 6, 1, &table, &entries, &bytesEach), MOX_OK);
    // The size in bytes is entries times bytesEach, and the copy is compared before the table is
    // freed.
    EXPECT_EQ(Bytes(table, table + entries * bytesEach), curve);
    context.free(table);
    // Table 1 is sound, but it was stored with a 6, so asking with a 5 is refused.
    EXPECT_EQ(GetBgUcrTable(context, profile, 5, 1, &table, &entries, &bytesEach), MOX_ERR_PARAMETER);
    for (const uint32_t id : {2, 3, 4, 5}) {
        EXPECT_EQ(GetBgUcrTable(context, profile, 6, id, &table, &entries, &bytesEach), 1020U) << id;
    }

    ASSERT_EQ(GetInterpolationSubTable(context, profile, kToLab, 3, 0, 3, &table), MOX_OK);
    // The 24 bytes of 51 read as 51 / 255 = 0.2, and expectCodes frees the table.
    expectCodes(table, 1, Values(24, 0.2));
    // Raising the last number from 3 to 4 asks for more than the 24 bytes stored.
    EXPECT_EQ(GetInterpolationSubTable(context, profile, kToLab, 3, 0, 4, &table), MOX_ERR_PRIVATE_LENGTH);
}

}  // namespace
}  // namespace zoepcm::test
