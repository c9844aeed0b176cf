// Joints between colour spaces, and the rules that decide on adaptation.
#include <zoepcm/lowlevel/matrix.h>

#include "tests/engine/transform_builder/mappers/listing.h"

namespace zoepcm::test {
namespace {

using Triple = std::array<float, 3>;

// Whites are on the scale Y = 100, while colors in XYZ run to Y = 1.
constexpr Triple kWhiteD50 = {96.42F, 100, 82.49F};
constexpr Triple kWhiteD65 = {95.05F, 100, 108.91F};

// Shortens the conditions to the fields that the tests vary: method, mode, adapting luminance and
// background. Zero for the last two means not given, and the engine may put a default in its
// place.
CAMInfo conditions(uint32_t method, uint32_t mode = 0, float luminance = 0, float background = 0) {
    return {method, mode, luminance, background, 1, 1, 0};
}

// Builds the list of entries that joins two spaces and keeps it for inspection. The two sides'
// conditions are members because the engine writes into them, and a test can read afterwards what
// it filled in.
struct Joint {
    Joint(ICSignature fromSpace, ICSignature toSpace, Triple fromWhite, Triple toWhite,
          CAMInfo fromSide = conditions(0), CAMInfo toSide = conditions(0), XformFlags flags = 0)
        : from(fromSide), to(toSide) {
        error = mappingColorSpace(entries, &count, fromSpace, toSpace, fromWhite.data(), toWhite.data(),
                                  &from, &to, MOX_MAPPING_MATRIX, MOX_MAPPING_TABLE, flags);
    }

    // Through the matrices alone, so that Lab stands for XYZ divided by the white.
    Triple convert(Triple color) const {
        for (uint32_t i = 0; i < count; ++i) {
            if (entries[i].kind == MOX_ENTRY_MATRIX)
                compute3x3M3x1(entries[i].block.matrix.matrix, color.data());
        }
        return color;
    }

    std::string text() const { return spell(entries, count); }

    XformListEntry entries[MOX_MAX_ENTRIES] = {};
    uint32_t count = 0;
    CAMInfo from;
    CAMInfo to;
    EngineError error;
};

void expectNear(const Triple& actual, const Triple& expected, double tolerance) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

TEST(Joints, CarryWhiteToWhiteBetweenAnyTwoSpacesInSoManyEntries) {
    const ICSignature spaces[] = {IC_SPACE_XYZ, IC_SPACE_LAB, IC_SPACE_RGB, IC_SPACE_CRGB};
    // Rows are the source and columns the destination, both in the order of `spaces`. For i = 6
    // that is row 1, column 2: Lab to RGB takes 4 entries under one white and 5 when adapting.
    // Zero means that nothing needs doing.
    const uint32_t plain[4][4] = {{0, 3, 1, 1}, {3, 0, 4, 2}, {1, 4, 0, 2}, {3, 2, 2, 0}};
    const uint32_t adapting[4][4] = {{3, 4, 4, 4}, {4, 5, 5, 5}, {4, 5, 5, 5}, {4, 5, 5, 5}};
    const auto whiteIn = [](ICSignature space, const Triple& white) {
        return space == IC_SPACE_XYZ ? Triple{white[0] / 100, 1, white[2] / 100} : Triple{1, 1, 1};
    };
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const ICSignature from = spaces[i / 4];
        const ICSignature to = spaces[i % 4];
        const Joint same(from, to, kWhiteD50, kWhiteD50);
        EXPECT_EQ(same.count, plain[i / 4][i % 4]);
        expectNear(same.convert(whiteIn(from, kWhiteD50)), whiteIn(to, kWhiteD50), 0.002);
        // When the list is empty this reads the zeros that the entries were initialised with. Only
        // a joint that starts from XYZ and has entries carries the mark.
        EXPECT_EQ(same.entries[0].block.matrix.jointMark,
                  from == IC_SPACE_XYZ && same.count > 0 ? 0xFFFF : 0);

        // RGB is always under D50.
        const Triple fromWhite = from == IC_SPACE_RGB ? kWhiteD50 : kWhiteD65;
        // The destination white is far from both D50 and D65, so a joint that failed to adapt
        // would miss it by much more than the tolerance.
        const Triple toWhite = to == IC_SPACE_RGB ? kWhiteD50 : Triple{109.85F, 100, 35.58F};
        // This skips only RGB to RGB, where both whites are D50 and there is nothing to adapt. The
        // check after the loop covers that pair with a D65 source.
        if (fromWhite == toWhite) continue;
        const Joint adapted(from, to, fromWhite, toWhite, conditions(MOX_ADAPT_VON_KRIES));
        EXPECT_EQ(adapted.count, adapting[i / 4][i % 4]);
        expectNear(adapted.convert(whiteIn(from, fromWhite)), whiteIn(to, toWhite), 0.002);
    }
    EXPECT_EQ(Joint(IC_SPACE_RGB, IC_SPACE_RGB, kWhiteD65, kWhiteD50, conditions(2)).text(),
              "joint 8>11, joint 11>11, matrix 8>8, joint 11>11, joint 11>8");
    EXPECT_EQ(Joint(IC_SPACE_CMYK, IC_SPACE_CMYK, kWhiteD50, kWhiteD50).error, MOX_ERR_NOT_SUPPORTED);
    // X and Z of this white are zero, so nothing can be divided by them.
    EXPECT_EQ(Joint(IC_SPACE_XYZ, IC_SPACE_LAB, {0, 100, 0}, {0, 100, 0}).error, MOX_ERR_INVALID_PROFILE);
}

// Converting a unit vector reads out one column of the combined matrix. The columns must carry
// white to white: for Bradford, X is 1.0478 * 0.9505 + 0.0229 - 0.0501 * 1.0891, about 0.9643,
// which is D50 within rounding.
TEST(Joints, ScaleConesByThePublishedMatrices) {
    const std::pair<uint32_t, std::array<Triple, 3>> columnsFromD65ToD50[] = {
        {MOX_ADAPT_VON_KRIES,
         {{{1.0161F, 0.0061F, 0}, {0.0553F, 0.9956F, 0}, {-0.0522F, -0.0012F, 0.7576F}}}},
        {MOX_ADAPT_BRADFORD,
         {{{1.0478F, 0.0295F, -0.0092F}, {0.0229F, 0.9905F, 0.0150F}, {-0.0501F, -0.0170F, 0.7521F}}}}};
    for (const auto& [method, columns] : columnsFromD65ToD50) {
        // The source's conditions are the same in both rounds, so it is the destination's method
        // that decides between the two matrices.
        const Joint joint(IC_SPACE_XYZ, IC_SPACE_XYZ, kWhiteD65, kWhiteD50, conditions(1),
                          conditions(method));
        expectNear(joint.convert({1, 0, 0}), columns[0], 0.0005);
        expectNear(joint.convert({0, 1, 0}), columns[1], 0.0005);
        expectNear(joint.convert({0, 0, 1}), columns[2], 0.0005);
    }
}

TEST(Joints, AdaptWithoutAMethodOnlyWhenForced) {
    // Different whites alone do not cause an adaptation: with no method on either side the list
    // stays empty and the colors pass unchanged.
    EXPECT_EQ(Joint(IC_SPACE_LAB, IC_SPACE_LAB, kWhiteD65, kWhiteD50).text(), "");
    const Joint forced(IC_SPACE_LAB, IC_SPACE_LAB, kWhiteD65, kWhiteD50, conditions(0), conditions(0),
                       XFORM_FORCE_CAT);
    // This has to be an ASSERT, because entry 2 is read as a CAT block below, which makes sense
    // only if the list is exactly this one.
    ASSERT_EQ(forced.text(), "from Lab 8>11, joint 11>11, cie1994 8>8, joint 11>11, to Lab 11>8");
    const CATParams& cat = forced.entries[2].block.cat;
    // Neither side gave a luminance or a background, so these are the defaults of this model. Its
    // background of 100 differs from the 20 that the appearance models get.
    EXPECT_EQ(std::tuple(cat.srcAdaptingLuminance, cat.dstAdaptingLuminance, cat.background,
                         cat.neutralPreservation),
              std::tuple(63.661976F, 63.661976F, 100.0F, 1U));
    EXPECT_EQ(std::tuple(cat.srcWhite[2], cat.dstWhite[2]), std::tuple(kWhiteD65[2], kWhiteD50[2]));
    // The method that was forced is written back into the destination's conditions.
    EXPECT_EQ(forced.to.method, MOX_ADAPT_CIE1994);
}

// The whites are equal, yet an entry is needed because the conditions differ. The two sides name
// different models and the destination's is used. Mode and neutral preservation are 1 although
// only the source asks for them.
TEST(Joints, GiveTheAppearanceModelsEachSidesConditions) {
    const CAMInfo display = {MOX_ADAPT_CIECAM97S, 1, 30, 15, 3, 0.5F, 1};
    const Joint joint(IC_SPACE_XYZ, IC_SPACE_XYZ, kWhiteD50, kWhiteD50, display,
                      conditions(MOX_ADAPT_CIECAM02));
    ASSERT_EQ(joint.text(), "joint 11>11, ciecam02 11>11, joint 11>11");
    const CAMParams& cam = joint.entries[1].block.cam;
    EXPECT_EQ(std::tuple(cam.mode, cam.neutralPreservation), std::tuple(1, 1));
    EXPECT_EQ(std::tuple(cam.srcAdaptingLuminance, cam.srcBackground, cam.srcSurround, cam.srcWhiteWeight),
              std::tuple(30, 15, 3, 0.5));
    // The destination left luminance and background at zero, so defaults appear here, while the
    // source's 30 and 15 above are kept.
    EXPECT_EQ(std::tuple(cam.dstAdaptingLuminance, cam.dstBackground, cam.dstSurround, cam.dstWhiteWeight),
              std::tuple(47.746483F, 20, 1, 1));
}

TEST(Joints, CompareWhitesAndConditionsAfterFillingInDefaults) {
    // Whites need not match exactly. Z is 1.91 above D50 in the first, which still counts as the
    // same white, and 2.11 above in the second, which does not.
    constexpr Triple kNearD50 = {97.42F, 100, 84.4F};
    constexpr Triple kNotD50 = {97.42F, 100, 84.6F};
    const struct {
        CAMInfo from, to;
        Triple toWhite;
        // MOX_ALL_ONES says that both sides are alike, so no adaptation is needed, and 0 that they
        // differ. 1180 comes back when the whites differ but neither side names a method, and also
        // for method 6.
        uint32_t answer;
        std::array<float, 4> luminancesAndBackgrounds;
    } cases[] = {
        {conditions(0), conditions(0), kNearD50, MOX_ALL_ONES, {}},
        {conditions(0), conditions(0), kNotD50, 1180, {}},
        {conditions(6), conditions(1), kWhiteD50, 1180, {}},
        {conditions(0), conditions(2), kNotD50, 0, {}},
        {conditions(3), conditions(0, 0, 5, 6), kNearD50, MOX_ALL_ONES, {0, 5, 0, 6}},
        {conditions(3, 1), conditions(0), kWhiteD50, 0, {16, 47.746483F, 20, 20}},
        {conditions(3), conditions(0, 1, 16, 30), kWhiteD50, MOX_ALL_ONES, {16, 16, 30, 30}},
        {conditions(3, 1, 8, 10), conditions(0, 0, 8, 30), kNotD50, 0, {8, 8, 20, 20}},
        {conditions(4), conditions(0), kWhiteD50, 0, {16, 47.746483F, 20, 20}},
        {conditions(4), conditions(0, 0, 16, 20), kWhiteD50, 0, {16, 16, 20, 20}},  // dim against average
        {conditions(5, 0, 47.746F, 20), conditions(0), kNearD50, MOX_ALL_ONES, {47.746F, 47.746483F, 20, 20}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        // The call fills defaults into both sides, so it gets copies; the luminances and
        // backgrounds are then compared as it left them.
        CAMInfo from = test.from;
        CAMInfo to = test.to;
        EXPECT_EQ(IsIdenticalCAMInfo(0, 1, kWhiteD50.data(), test.toWhite.data(), &from, &to, 0),
                  test.answer);
        EXPECT_EQ((std::array{from.adaptingLuminance, to.adaptingLuminance, from.background, to.background}),
                  test.luminancesAndBackgrounds);
    }
}

TEST(Joints, EachMatrixCodeReadsItsOwnWhite) {
    const Triple d65 = {0.9505F, 1, 1.0891F};
    const Triple d50 = {0.9642F, 1, 0.8249F};
    const Triple full = {1, 1, 1};
    const Triple red = {1, 0, 0};
    const auto through = [](uint16_t code, uint32_t toXyz, Triple color) {
        XformListEntry entry = {};
        // The code must be in the entry before the call, which reads it there to choose the
        // matrix.
        entry.block.matrix.jointCode = code;
        uint32_t count = 0;
        EXPECT_EQ(mappingMtrxModel(nullptr, &entry, &count, nullptr, {}, 0, kWhiteD65.data(),
                                   kWhiteD50.data(), toXyz, nullptr),
                  MOX_OK);
        compute3x3M3x1(entry.block.matrix.matrix, color.data());
        return color;
    };
    // The first white, D65, belongs to the way into XYZ and the second, D50, to the way out, so a
    // mix-up of the two would show in either line.
    expectNear(through(MOX_JOINT_CRGB, MOX_ALL_ONES, full), d65, 1e-5);
    expectNear(through(MOX_JOINT_CRGB, 0, d50), full, 1e-5);

    // White is the same under any white here, so the red primary's chromaticity tells them apart.
    const Triple relativeRed = through(MOX_JOINT_CRGB_TO_RELATIVE, 0, red);
    // Relative values are XYZ divided by the white. Multiplying by D50's X undoes that, and its Y
    // is 1, so X / Y must equal x / y of the primary: 0.7347 / 0.2653, about 2.77.
    EXPECT_NEAR(relativeRed[0] * d50[0] / relativeRed[1], 0.7347 / 0.2653, 1e-4);
    // The same chromaticity, divided by D65, must come back as pure red. Only green and blue are
    // tested, against zero; the amount of red is compared with itself.
    const Triple crgbRed = through(MOX_JOINT_RELATIVE_TO_CRGB, 0, {0.7347F / d65[0], 0.2653F, 0});
    expectNear(crgbRed, {crgbRed[0], 0, 0}, 1e-5);
}

TEST(Joints, EveryAppenderStopsAtTheTwentiethEntry) {
    const float matrix[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float* white = kWhiteD50.data();
    const CAMInfo side = conditions(MOX_ADAPT_CIECAM97S);
    std::vector<XformListEntry> list(MOX_MAX_ENTRIES);
    XformListEntry* entries = list.data();
    uint32_t count = 0;
    const auto jointMatrix = [&] {
        // This lambda writes to the entry itself, so it needs its own check of the count: on the
        // second call the slot would lie past the end of the list.
        if (count < MOX_MAX_ENTRIES) entries[count].block.matrix.jointCode = MOX_JOINT_GIVEN_11_TO_8;
        return mappingMtrxModel(nullptr, entries, &count, nullptr, {}, 0, nullptr, nullptr, 0, matrix);
    };
    const std::pair<std::function<EngineError()>, std::string> appenders[] = {
        {jointMatrix, "joint 11>8"},
        {[&] { return addMtrxMapping(entries + count, matrix, &count); }, "matrix 8>8"},
        {[&] { return addCATMapping(entries, &count, white, white, matrix, matrix, &side, &side); },
         "cie1994 8>8"},
        {[&] { return addCAMMapping(entries, &count, white, white, matrix, matrix, &side, &side); },
         "ciecam97s 11>11"},
        {[&] { return addCAM02Mapping(entries, &count, white, white, matrix, matrix, &side, &side); },
         "ciecam02 11>11"},
        {[&] { return mappingCRGB(entries, &count, white, white, &side, &side); }, "ciecam97s 11>11"},
        {[&] { return mappingXYZ2LabModel(entries, white, &count); }, "kind 2"},
        {[&] { return mappingLab2XYZModel(entries, white, &count); }, "kind 5"},
        {[&] { return mappingXnYnZn2LabModel(entries, white, &count); }, "to Lab 11>8"},
        {[&] { return mappingLab2XnYnZnModel(entries, white, &count); }, "from Lab 8>11"},
    };
    for (const auto& [append, entry] : appenders) {
        // One slot is left, so the first call fills it and the second must be refused.
        count = 19;
        EXPECT_EQ(append(), MOX_OK);
        EXPECT_EQ(append(), MOX_ERR_XFORM_FULL);
        // The count is part of the check: had the refused call still raised it, spell would be
        // given two entries and not one.
        EXPECT_EQ(spell(entries + 19, count - 19), entry);
    }
}

}  // namespace
}  // namespace zoepcm::test
