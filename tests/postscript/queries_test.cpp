// The three queries: stored texts, buffers, refusals, and the choice between procedures and tables.
#include <zoepcm/lowlevel/postscript_generators.h>

#include "tests/postscript/queried_profile.h"

namespace zoepcm::test {
namespace {

// Runs the PostScript queries on small built profiles and compares error codes, lengths, flags and
// telling pieces of the text. Most tests go through QueriedProfile, which turns a query into an
// Answer. Others call the generators and list builders beneath the queries directly, and then have
// to release the text or list themselves. The calls without a context argument work only between
// MOXInitialize and MOXTerminate.
Bytes dataTag(uint32_t binary, std::string_view text) {
    return Writer("data").u32(binary).text(text);
}

// Lightness follows the first ink alone, and the way back gives every ink the same amount, 1 - L.
// Both functions are linear, so two grid points per axis describe them exactly.
ProfileBuilder printerProfile(std::string_view space, int inks) {
    const Lut toLab{inks, 2, [](const Values& ink) { return Values{1 - ink[0], 0.5, 0.5}; }};
    const Lut toInk{3, 2, [inks](const Values& lab) { return Values(inks, 1 - lab[0]); }};
    return ProfileBuilder("prtr", space, "Lab ").tables("A2B", lutTag(toLab)).tables("B2A", lutTag(toInk));
}

TEST(Queries, StoredTextsComeBackAsStoredWithTheirOwnFlag) {
    QueriedProfile queried(matrixProfile()
                               .tag("ps2s", dataTag(1, "space"))
                               .tag("psd3", dataTag(0, "absolute"))
                               .tag("ps2i", dataTag(0, ""))
                               .tag("psd0", Writer("data").u16(0)));
    EXPECT_EQ(queried.colorSpace().text, "space");
    EXPECT_EQ(queried.colorSpace().binary, 1U);
    // Intent n looks for the tag psd(n-1): 4 finds psd3, and 1 finds the cut-off psd0. Intent 2
    // has no psd1 here, so its dictionary is generated.
    EXPECT_EQ(queried.rendering(4).text, "absolute");
    // The flag stored in the tag wins over the requested one: binary is asked for, but psd3 was
    // stored with 0.
    EXPECT_EQ(queried.rendering(4, MOX_PS_BINARY).binary, 0U);
    EXPECT_EQ(queried.intentName().error, 0U);
    EXPECT_EQ(queried.intentName().text, "");
    EXPECT_TRUE(queried.rendering(2).has("/ColorRenderingType 1 def"));
    EXPECT_EQ(queried.rendering(1).error, 1020U) << "shorter than its own head";
}

TEST(Queries, ANullBufferAsksForTheLengthAndAShortOneCutsTheText) {
    // Header word 64 is the rendering intent. The value 1 is what makes the intent query below
    // answer /RelativeColorimetric.
    QueriedProfile queried(matrixProfile().headerWord(64, 1));
    uint32_t length = 0;
    // Before MOXInitialize these calls give 1680, the same code that a null context gives in the
    // calls that take one.
    EXPECT_EQ(MOXGetPS2ColorSpace(queried.profile, nullptr, &length, nullptr), 1680U);
    EXPECT_EQ(MOXGetPS2ColorRendering(queried.profile, 1, nullptr, &length, nullptr), 1680U);
    EXPECT_EQ(MOXGetPS2ColorRenderingIntent(queried.profile, nullptr, &length, nullptr), 1680U);
    const uint32_t version = MOX_ENGINE_VERSION;
    // The checks after this are EXPECT only, since a failing ASSERT would leave the test before
    // MOXTerminate.
    ASSERT_EQ(MOXInitialize(&version), MOX_OK);
    const auto expectProtocol = [](const std::string& whole, auto query) {
        uint32_t size = 0;
        EXPECT_EQ(query(nullptr, &size), MOX_OK);
        EXPECT_EQ(size, whole.size());
        // Eleven characters are there but only ten are offered. The surviving # shows that the cut
        // text gets no terminator and that nothing is written past the given size.
        std::string buffer(11, '#');
        size = 10;
        EXPECT_EQ(query(reinterpret_cast<uint8_t*>(buffer.data()), &size), MOX_OK);
        EXPECT_EQ(size, 10U);
        EXPECT_EQ(buffer, whole.substr(0, 10) + "#");
        EXPECT_EQ(query(nullptr, nullptr), 1100U);
    };
    expectProtocol(queried.colorSpace().text, [&](uint8_t* buffer, uint32_t* size) {
        return MOXGetPS2ColorSpace(queried.profile, buffer, size, nullptr);
    });
    expectProtocol(queried.rendering(3).text, [&](uint8_t* buffer, uint32_t* size) {
        return MOXGetPS2ColorRendering(queried.profile, 3, buffer, size, nullptr);
    });
    expectProtocol("/RelativeColorimetric ", [&](uint8_t* buffer, uint32_t* size) {
        return MOXGetPS2ColorRenderingIntent(queried.profile, buffer, size, nullptr);
    });

    // The binary flag is passed on in both directions.
    QueriedProfile table(matrixProfile().tag("wtpt", xyzTag({0.9505, 1, 1.089})));
    // This white point moves the matrix profile from procedures to tables, which can be binary.
    // Without it the flag would come back as 0 and the request could not be told from the answer.
    uint32_t binary = MOX_PS_BINARY;
    EXPECT_EQ(MOXGetPS2ColorSpace(table.profile, nullptr, &length, &binary), MOX_OK);
    EXPECT_EQ(std::pair(length, binary),
              std::pair(uint32_t(table.colorSpace(MOX_PS_BINARY).text.size()), 1U));
    binary = MOX_PS_BINARY;
    EXPECT_EQ(MOXGetPS2ColorRendering(table.profile, 2, nullptr, &length, &binary), MOX_OK);
    EXPECT_EQ(std::pair(length, binary),
              std::pair(uint32_t(table.rendering(2, MOX_PS_BINARY).text.size()), 1U));
    MOXTerminate();
}

TEST(Queries, RefuseWhatPostScriptCannotDescribe) {
    struct Case {
        const char* name;
        ProfileBuilder profile;
        uint32_t colorSpace, rendering, intentName;
    };
    const Bytes identity = matrixOperation({1, 0, 0, 0, 1, 0, 0, 0, 1});
    // The intent name needs only the header, so it fails just for a bad class or header intent.
    // Rendering takes its intent as an argument and so ignores the header's 4. The level curve
    // computes (0 * x + 0.5)^2 = 0.25 for any x; it can be evaluated but not inverted, so only
    // rendering fails. The last matrix has the determinant -30000 * 2^-28, about -0.00011: not
    // zero, yet refused.
    const Case cases[] = {
        {"link", matrixProfile().headerWord(12, signature("link")), 1430, 1430, 0},
        {"unknown class", matrixProfile().headerWord(12, signature("what")), 1010, 1010, 1010},
        {"header intent", matrixProfile().headerWord(64, 4), 1020, 0, 1020},
        {"gray with Lab", ProfileBuilder("mntr", "GRAY", "Lab ").tag("kTRC", gammaTag(1)), 1430, 1430, 0},
        {"six inks", printerProfile("6CLR", 6), 1430, 1430, 0},
        {"nothing to fold", sequencedProfile("Lab ", identity, identity), 1510, 1510, 0},
        {"level curve", matrixProfile(parametricTag(1, {2, 0, 0.5})), 0, 1020, 0},
        {"colorants that cancel", matrixProfile(gammaTag(2.2), {30000, 0, 0, 0, 0, 0x1p-14, 0, 0x1p-14, 1}),
         1660, 1660, 0},
    };
    for (const Case& test : cases) {
        QueriedProfile queried(test.profile);
        EXPECT_EQ(queried.colorSpace().error, test.colorSpace) << test.name;
        EXPECT_EQ(queried.rendering().error, test.rendering) << test.name;
        EXPECT_EQ(queried.intentName().error, test.intentName) << test.name;
    }

    TestContext context;
    uint32_t size = 0;
    // These four fix the order of the checks: the context comes before the intent, whose range is
    // 1 to 4, and the intent before the profile.
    EXPECT_EQ(MOX_GetPS2ColorRendering(nullptr, nullptr, 5, nullptr, &size, nullptr), 1680U);
    EXPECT_EQ(MOX_GetPS2ColorRendering(context, nullptr, 5, nullptr, &size, nullptr), 1100U);
    EXPECT_EQ(MOX_GetPS2ColorRendering(context, nullptr, 0, nullptr, &size, nullptr), 1100U);
    EXPECT_EQ(MOX_GetPS2ColorRendering(context, nullptr, 4, nullptr, &size, nullptr), 1115U);
}

TEST(Queries, RefuseAProfileThatIsBeingCreated) {
    TestContext context;
    const TemporaryFolder folder;
    ProfileDescriptor descriptor = fileDescriptor(folder / "new.icc");
    ProfileRecord* profile = nullptr;
    ASSERT_EQ(MOX_OpenProfile(context, &descriptor, &profile, MOX_OPEN_CREATE), MOX_OK);
    uint32_t size = 0;
    EXPECT_EQ(MOX_GetPS2ColorSpace(context, profile, nullptr, &size, nullptr), 1025U);
    EXPECT_EQ(MOX_GetPS2ColorRendering(context, profile, 1, nullptr, &size, nullptr), 1025U);
    EXPECT_EQ(MOX_GetPS2ColorRenderingIntent(context, profile, nullptr, &size, nullptr), 1025U);
    // No OpenedProfile owns this record, so the test closes it itself.
    MOX_CloseProfile(context, profile);
}

TEST(Generators, RefuseATableWhoseDeviceSideIsXyz) {
    QueriedProfile queried(printerProfile("XYZ ", 3).headerWord(12, signature("spac")));
    // Starts as a valid pointer with a length of 1, so the last two checks prove that a refusal
    // clears both outputs.
    uint8_t stale = 0;
    uint8_t* text = &stale;
    uint32_t length = 1;
    EXPECT_EQ(genPS2ColorSpace(queried.context, queried.profile, &text, &length, nullptr), 1430U);
    EXPECT_EQ(genPS2CRD(queried.context, queried.profile, 1, &text, &length, nullptr), 1430U);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 0U);
}

TEST(Queries, TheProfileDecidesBetweenProceduresAndTables) {
    const Bytes daylight = xyzTag({0.9505, 1, 1.089});
    const Bytes fine = optionsTag(MOX_OPTION_FINE_GRID | MOX_OPTION_HQ);
    struct Case {
        ProfileBuilder profile;
        std::string_view array, arrayPart, dictionary, dictionaryPart;
        uint32_t arrayBinary, dictionaryBinary;
    };
    // The bytes after \x90 are a string length, low byte first: \x63\x03 is 867 = 17 * 17 * 3,
    // \xF3 begins 243 = 9 * 9 * 3, and \x04\x11 is 4356 = 33 * 33 * 4 for four inks. With both
    // options the daylight matrix profile returns to procedures. Gray splits: its array is text,
    // its dictionary binary.
    const Case cases[] = {
        {matrixProfile(), "[ /CIEBasedABC 4 dict", "/DecodeABC", "9 dict", "/EncodeABC [ { dup 0.0 lt", 0, 0},
        {matrixProfile().tag("wtpt", daylight), "[ /CIEBasedDEF 6 dict", "/Table [ 17 17 17 \r[ \x90\x63\x03",
         "11 dict", "/RenderTable [ 17 17 17 \r", 1, 1},
        {matrixProfile().tag("wtpt", daylight).tag("qxmI", fine), "[ /CIEBasedABC 4 dict", "/MatrixABC",
         "9 dict", "/MatrixABC", 0, 0},
        {printerProfile("CMYK", 4), "[ /CIEBasedDEFG 6 dict", "/Table [ 9 9 9 9 \r[ [ \x90\xF3", "11 dict",
         "] 4 \r{ 1.0", 1, 1},
        {printerProfile("CMYK", 4).tag("qxmI", fine), "[ /CIEBasedDEFG 6 dict", "[ 17 17 17 17 \r", "11 dict",
         "[ 33 33 33 \r[ \x90\x04\x11", 1, 1},
        {printerProfile("CMYK", 4).tag("qxmI", optionsTag(MOX_OPTION_FINE_GRID, 0x01040000)),
         "[ /CIEBasedDEFG", "[ 9 9 9 9 \r", "11 dict", "[ 17 17 17 \r", 1, 1},
        {grayTableProfile(), "[ /CIEBasedA 4 dict", "/DecodeA \r{", "9 dict", "bind \r] def \rend ", 0, 1},
    };
    for (const Case& test : cases) {
        // The rows have no names, so the trace shows the row's index.
        SCOPED_TRACE(&test - cases);
        QueriedProfile queried(test.profile);
        const Answer array = queried.colorSpace(MOX_PS_BINARY),
                     dictionary = queried.rendering(2, MOX_PS_BINARY);
        EXPECT_TRUE(array.text.starts_with(test.array) && array.has(test.arrayPart) &&
                    array.text.ends_with("def \rend ] "))
            << array.text.substr(0, 120);
        EXPECT_TRUE(dictionary.text.starts_with(test.dictionary) && dictionary.has(test.dictionaryPart));
        EXPECT_EQ(array.binary, test.arrayBinary);
        EXPECT_EQ(dictionary.binary, test.dictionaryBinary);
        EXPECT_EQ(queried.rendering(2, 2).binary, 0U) << "only 1 asks for binary";
    }
}

TEST(Lists, OnlyAWhiteNearD50KeepsAMatrixProfileOutOfATable) {
    // D50 has a Z of about 0.825. A distance of 0.025 still counts as near and keeps the list in
    // XYZ; 0.035 does not and leads to a table in Lab.
    for (auto [z, space] : {std::pair{0.85, IC_SPACE_XYZ}, {0.86, IC_SPACE_LAB}}) {
        QueriedProfile queried(matrixProfile().tag("wtpt", xyzTag({0.96, 1, z})));
        XformList* list = nullptr;
        uint32_t isSequence = 0, isTable = 0, flags = 0;
        ASSERT_EQ(createPS2XformList(queried.context, queried.profile, 1, &list, MOX_PS_RENDERING,
                                     &isSequence, &isTable, &flags),
                  MOX_OK);
        EXPECT_EQ(list->inSpace, space);
        EXPECT_EQ(isSequence, 0U);
        // True is all ones here, not 1.
        EXPECT_EQ(isTable, space == IC_SPACE_LAB ? 0xFFFFFFFF : 0);
        EXPECT_EQ(flags, XFORM_FORCE_CAT);
        // The call with 0 leaves the list block itself allocated, so it is freed separately
        // afterwards.
        disposeXformList(queried.context, list, 0);
        queried.context.free(list);
    }
}

TEST(Lists, TheBuilderJoinsOnlyTheEndsItIsGivenAndReportsTheLastWhite) {
    // 0.75 and 1.25 are exact both in the tag's 16.16 fixed point and as floats, so the reported
    // white, scaled by 100, can be compared for equality.
    QueriedProfile queried(matrixProfile().tag("wtpt", xyzTag({0.75, 1, 1.25})));
    Mapping* mapping = nullptr;
    ASSERT_EQ(MOX_GetMappingFromProfile(queried.context, queried.profile, MOX_ROLE_INPUT, 1, &mapping),
              MOX_OK);
    std::array<float, 3> white{-1, -1, -1};
    XformList* list = nullptr;
    // Captures by reference, so the second call sees the changed mapping and writes to the same
    // list pointer.
    const auto build = [&] {
        return buildPS2XformList(queried.context, &list, &mapping, 1, XFORM_FORCE_CAT, white.data(), nullptr,
                                 0, 0);
    };

    ASSERT_EQ(build(), MOX_OK);
    EXPECT_EQ(white, (std::array<float, 3>{75, 100, 125}));
    EXPECT_EQ(std::tuple(list->inSpace, list->outSpace, list->count, list->lastRole, list->adaptationWord),
              std::tuple(IC_SPACE_RGB, IC_SPACE_XYZ, 2, 2U, 2U));
    // Frees only the list block. The mapping is used again by the next build and is disposed of at
    // the end.
    queried.context.free(list);

    // list still holds the freed address from the first build, so the null check below shows that
    // a failed build resets it.
    mapping->kind = MOX_MAPPING_MATRIX_GAMUT;
    EXPECT_EQ(build(), 1180U);
    EXPECT_EQ(list, nullptr);
    MOX_DisposeMapping(queried.context, mapping);
}

TEST(Queries, TheDateAlwaysHasFourteenDigits) {
    // Years below 90 count from 2000 and 90 to 99 from 1900. From 100 on the last four digits are
    // kept, padded with zeros: 65535 becomes 5535.
    const std::pair<uint32_t, std::string> years[] = {{2005, "2005"}, {5, "2005"},   {89, "2089"},
                                                      {90, "1990"},   {100, "0100"}, {65535, "5535"}};
    for (const auto& [year, digits] : years) {
        // The header packs two 16-bit fields into a word: month 1, day 2, hour 23, minute 4,
        // second 65535. Each is cut to two digits, so the impossible second prints as 35 and the
        // text keeps its length.
        QueriedProfile queried(matrixProfile()
                                   .headerWord(24, year << 16 | 1)
                                   .headerWord(28, 2 << 16 | 23)
                                   .headerWord(32, 4 << 16 | 65535));
        uint8_t* text = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(genPS2CRDHeader(queried.context, queried.profile, &text, &length, 3, 0), MOX_OK);
        EXPECT_EQ(length, 470U);
        EXPECT_EQ(
            std::string(text, text + 79),
            "9 dict dup begin \r/ColorRenderingType 1 def \r/CreationDate (" + digits + "0102230435) def");
        // The generator allocates the text anew for each year, and the caller has to give it back.
        disposePS2CRD(queried.context, text);
    }
}

TEST(Queries, SurviveEveryFailedAllocation) {
    // The profiles take different paths: a sampled curve, a stored color space text, four-ink
    // tables and gray tables.
    const ProfileBuilder profiles[] = {
        matrixProfile(curveTag(256, [](double x) { return x * x; })),
        matrixProfile().tag("ps2s", dataTag(0, "space")),
        printerProfile("CMYK", 4),
        grayTableProfile(),
    };
    for (const ProfileBuilder& profile : profiles) {
        SCOPED_TRACE(&profile - profiles);
        QueriedProfile queried(profile);
        uint32_t size = 0;
        // The profile is already open, so the sweep covers the query alone. A null buffer is
        // enough, as the length asked for is that of the whole text.
        sweepAllocations(queried.context, [&] {
            return MOX_GetPS2ColorSpace(queried.context, queried.profile, nullptr, &size, nullptr);
        });
        sweepAllocations(queried.context, [&] {
            return MOX_GetPS2ColorRendering(queried.context, queried.profile, 1, nullptr, &size, nullptr);
        });
    }
}

}  // namespace
}  // namespace zoepcm::test
