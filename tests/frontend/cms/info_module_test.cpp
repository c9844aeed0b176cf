// Jobs that read an info module.
#include "tests/frontend/cms/job.h"
#include "tests/support/profile_builder.h"

namespace zoepcm::test {
namespace {

using Calls = std::vector<std::string>;

class InfoModule : public JobTest {
protected:
    // What a module curve that adds the offset makes of the line, so a test can tell from the
    // result which curve was used.
    Bytes plus(int offset) const {
        return eachByte(line_, [offset](int code) { return code + offset; });
    }
};

// Levels 1 and 2 release the module before the start is over; levels 3 and 4 only close it then
// and release it with the job. They also ask for a device table and add a word to the curve
// question. Each start asks for class 0 with method 0, class 1 with its method 4, and class 2 with
// its gamma index 3.
TEST_F(InfoModule, EachLevelIsAskedItsQuestionsAndReleasedOnce) {
    state_.profileResolution = 300;
    state_.mode = 7;
    record(1).method = 4;
    record(2).gammaIndex = 3;
    pdl_ = 0x108;
    const Calls deviceLevel = {"name 2 300 7 0 1", "name 2 300 7 4 1", "curve 2 3 2", "table 2 0 2", "close"};
    const Calls expected[] = {{"name 2 300 7 0", "name 2 300 7 4", "curve 2 3", "release"},
                              {"name 2 300 7 0 1", "name 2 300 7 4 1", "curve 2 3", "release"},
                              deviceLevel,
                              deviceLevel};
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        CmModule module(level);
        module.profileNames = {kOther};
        module.useSystemDirectory = 1;
        Job job = start();
        // Taking the log away leaves it empty, so the check after the job has ended sees only what
        // the end itself called.
        EXPECT_EQ(std::exchange(module.calls, {}), expected[level - 1]);
        // The module names a destination for class 0 only, so class 1 keeps the default one.
        EXPECT_EQ(matchLine(job.get(), line_, 0), engineLine(kSource, kOther));
        EXPECT_EQ(matchLine(job.get(), line_, 1), matched());
        // The curve of levels 1 and 2 adds 1, that of levels 3 and 4 adds 3.
        EXPECT_EQ(matchLine(job.get(), line_, 2), plus(level < 3 ? 1 : 3));
        EXPECT_EQ(std::vector(lutIds_, lutIds_ + 3), (std::vector{101u, 101u, 100u}));

        char name[INFO_FILE_NAME_SIZE];
        // The model's file is looked up with 0x100, though the job was given 0x108.
        EXPECT_EQ(module.requestedPath, std::string("/usr/lib/") + GetInfoFileName("Model", 0x100, name));
        EXPECT_TRUE(module.askedModel == "Model" && module.askedPdl == 0x100 &&
                    module.askedDirectory == "/data");
        job.reset();
        EXPECT_EQ(module.calls, level < 3 ? Calls() : Calls{"release"});
        EXPECT_FALSE(module.isLoaded());
    }
}

TEST_F(InfoModule, WhateverIsMissingLeavesTheDefaults) {
    const Bytes expected = matched();
    const auto expectDefaults = [&] {
        const Job job = start();
        EXPECT_EQ(matchLine(job.get(), line_, 0), expected);
        EXPECT_EQ(matchLine(job.get(), line_, 2), line_);
        EXPECT_EQ(lutIds_[0], 0u);
    };
    {
        // This library announces level 3 but has no export that hands out its table.
        const TestModule half("cms_half_module");
        expectDefaults();
    }
    for (const int level : {-1, 0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(level);
        CmModule module(level);
        // Valid levels get an init that fails. The others get one that succeeds, so the level
        // alone must turn them away.
        module.initSucceeds = level < 1 || level > 4;
        expectDefaults();

        module.initSucceeds = true;
        // Init is in slot 1. A table with nothing else, one without even that and no table at all
        // must each be turned down before a question is asked, hence the empty log at the end.
        void* onlyInit[12] = {nullptr, reinterpret_cast<void*>(module.level3.init)};
        void* nothing[12] = {};
        // The plus signs turn the arrays into pointers, so that the list has one element type.
        for (void** table : {+onlyInit, +nothing, static_cast<void**>(nullptr)}) {
            module.table = table;
            expectDefaults();
        }
        EXPECT_EQ(module.calls, Calls());
    }
}

// The module's answer replaces the default even if it leads nowhere, and the line then comes back
// unmatched. Extra slashes do not change a path, so the second name would find the file if its
// 1015 + 9 = 1024 characters fitted.
TEST_F(InfoModule, ADestinationThatCannotBeReadDoesNotRestoreTheDefault) {
    for (const std::string& name : {std::string("missing"), std::string(1015, '/') + kOther}) {
        CmModule module(2);
        module.profileNames = {name};
        EXPECT_EQ(matchLine(start().get(), line_, 0), line_);
    }
}

// The module gives a full path, which opens when the directory is empty. If an overlong directory
// were treated as empty, the path would open again and the loss would go unnoticed.
TEST_F(InfoModule, ALostDirectoryIsNotTheRoot) {
    const auto readsDestination = [&](const std::wstring& directory) {
        CmModule module(1);
        module.profileNames = {folder_ / kOther};
        directory_ = directory;
        return start()->objects[0].destinationView != nullptr;
    };
    EXPECT_TRUE(readsDestination(L""));
    EXPECT_FALSE(readsDestination(std::wstring(1024, L'x')));
}

TEST_F(InfoModule, MonochromeProfilesMayComeFromTheSystemDirectory) {
    // Static, because the hook below is a lambda without captures and cannot reach a local
    // variable.
    static std::string systemDirectory;
    // The value ends in no slash: directory and name are simply joined, so the file becomes
    // "system-other.icc".
    systemDirectory = folder_ / "system-";
    std::filesystem::rename(folder_ / kOther, systemDirectory + kOther);
    state_.outputType = CM_OUTPUT_MONOCHROME;
    CmModule module(2);
    module.profileNames = {kOther};
    module.useSystemDirectory = 1;

    const Job job(PrepareCM(&state_, &devMode_, directory_.c_str(), directory_.c_str(), nullptr, 0));
    // The hook must be in place before the module is read, which is why the job is prepared and
    // asked in two steps instead of by start().
    job->engine.systemProfilePath = [](char* buffer, uint16_t) {
        PrnStrCpy(buffer, systemDirectory.c_str());
        return MOX_OK;
    };
    EXPECT_EQ(cms_GetParamFromInfoFile(job.get(), "Model", 0), 1u);
    EXPECT_EQ(matchLine(job.get(), line_, 0), engineLine(kSource, "system-other.icc"));
}

// Each row gives the conversions for a matched class and for one that is not; null means that the
// colours stay as they are. Class 0 is matched, class 1 has fallen back and class 2 has a curve,
// so the last two share the conversions from sRGB.
TEST_F(InfoModule, ConversionsFollowOutputTypeAndWhetherTheClassIsMatched) {
    copy(folder_ / kDestination, folder_ / "ZVLK.PRF");
    // No profile can be found under this name, which makes class 1 fall back.
    devMode_.replacementNames[1][0] = L'?';
    const struct {
        uint16_t outputType;
        uint32_t rgbType, grayType;
        CmLineConversion *matchedRgb, *otherRgb, *matchedGray, *otherGray;
    } cases[] = {{2, 0, 9, nullptr, nullptr, CmsConv_1R_1ch_sRGBtoGray, CmsConv_1R_1ch_sRGBtoGray},
                 {2, 1, 3, nullptr, CmsConv_1R_3ch_sRGBtoTZRRGB, CmsConv_1R_1ch_NTSCPCLtoGray,
                  CmsConv_1R_1ch_NTSCPCLtoGray},
                 {2, 2, 4, nullptr, CmsConv_1R_3ch_sRGBtodRGB, CmsConv_1R_1ch_NTSCMORVtoGray,
                  CmsConv_1R_1ch_NTSCMORVtoGray},
                 {1, 1, 1, CmsConv_1R_3ch_TZRRGBtoTZRGray, CmsConv_1R_3ch_sRGBtoTZRGray,
                  CmsConv_1R_1ch_TZRRGBtoTZRGray, CmsConv_1R_1ch_sRGBtoTZRGray},
                 {1, 2, 5, CmsConv_1R_3ch_dRGBtodGray, CmsConv_1R_3ch_sRGBtodGray, CmsConv_1R_1ch_dRGBtodGray,
                  CmsConv_1R_1ch_sRGBtodGray}};
    const Bytes matchedLine = matched();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.grayType);
        CmModule module(2);
        module.rgbConversion = row.rgbType;
        module.grayConversion = row.grayType;
        state_.outputType = row.outputType;
        const Job job = start();
        EXPECT_EQ(cms_GetCorrectionType(job.get()), row.rgbType);

        const auto expectConversions = [&](uint32_t object, Bytes rgb, auto* toRgb, auto* toGray) {
            Bytes gray(rgb.size() / 3);
            // Gray is worked out first, because the RGB conversion below overwrites its own input.
            toGray(nullptr, rgb.data(), gray.data(), gray.size(), 0, CM_FORMAT_RGB_TO_GRAY);
            if (toRgb) toRgb(nullptr, rgb.data(), rgb.data(), gray.size(), 0, CM_FORMAT_RGB);
            EXPECT_EQ(matchLine(job.get(), line_, object), rgb);
            EXPECT_EQ(matchLine(job.get(), line_, object, CM_FORMAT_RGB_TO_GRAY), gray);

            // The third pixel as a colour word, red in the low byte, to hold a single colour
            // against the same pixel of the line.
            const uint32_t third = line_[6] | line_[7] << 8 | line_[8] << 16;
            EXPECT_EQ(ExecuteCM(job.get(), third, object, CM_FORMAT_RGB),
                      uint32_t(rgb[6] | rgb[7] << 8 | rgb[8] << 16));
            EXPECT_EQ(ExecuteCM(job.get(), third, object, CM_FORMAT_RGB_TO_GRAY), gray[2]);
        };
        expectConversions(0, matchedLine, row.matchedRgb, row.matchedGray);
        expectConversions(1, line_, row.otherRgb, row.otherGray);  // it has fallen back
        expectConversions(2, plus(1), row.otherRgb, row.otherGray);
    }
}

TEST_F(InfoModule, TheDeviceTableServesThroughACacheThatStartsWithBlackForBlack) {
    CmModule module(3);
    // Without a curve, class 2 is left with the device table.
    module.level3.curve = nullptr;
    module.rgbConversion = CM_RGB_DEVICE;
    module.grayConversion = CM_GRAY_DEVICE;
    const Job job = start();
    // The cache starts out claiming that black gives black, so the first pixel stays black. The
    // second replaces that entry, and the third, black again, goes through the table and comes out
    // white.
    EXPECT_EQ(matchLine(job.get(), {0, 0, 0, 0, 1, 0, 0, 0, 0}, 2),
              (Bytes{0, 0, 0, 255, 254, 255, 255, 255, 255}));
    // Going back to format 0 checks that nothing kept from format 1 is used. The table holds
    // inverted codes, and interpolation between its nodes gives exactly 255 - code.
    for (const uint32_t format : {0, 1, 0}) {
        EXPECT_EQ(matchLine(job.get(), line_, 2, format),
                  eachByte(line_, [](int code) { return 255 - code; }));
        EXPECT_EQ(ExecuteCM(job.get(), 0x010203, 2, format), 0xFEFDFCu);
    }
    // Read as a gray curve, byte 8 of the table is the red of node 2.
    EXPECT_EQ(matchLine(job.get(), {8, 8, 8}, 2, CM_FORMAT_RGB_TO_GRAY), Bytes{255 - 2 * 17});
}

TEST_F(InfoModule, ThePassedClassIsNotAskedAbout) {
    state_.modeSelector = CM_PASS_CLASS_0;
    for (const uint16_t outputType : {1, 2}) {
        state_.outputType = outputType;
        CmModule module(3);
        // The job is a temporary, so its release is already logged when the calls are counted.
        EXPECT_EQ(matchLine(start().get(), line_, 0), line_);
        EXPECT_EQ(module.calls.size(), 5u);  // class 1's name, class 2's curve and table, close and release
    }
}

// Sub-objects have ids of 0x8000 and above with the class in the low byte. For smaller ids, the
// bits above the class are a size that can select a sub-object.
class SubObjects : public InfoModule, public testing::WithParamInterface<int> {
protected:
    Job startWith(const std::vector<SubObjEntry>& entries) {
        // Entries are numbered from 1, so the count is raised before each is stored.
        for (const SubObjEntry& entry : entries) module_.subObjects[++module_.subObjectCount] = entry;
        return start();
    }

    CmModule module_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Level, SubObjects, testing::Values(3, 4));

// With the second column in force, class 1 has candidates at 20, 15, 15 and 5. Size 20 is below
// none and stays in class 1, 19 takes the 20, and 14 takes the first of the two at 15. Sizes below
// 5 choose the entry whose second field is 0, which leaves them in class 1. An entry with base
// class 3 leaves its object in its own class, 2.
TEST_P(SubObjects, TheSmallestThresholdAboveTheSizeWins) {
    // All classes get a curve, so that class n shows as an offset of n + 1.
    record(0).kind = record(1).kind = CM_KIND_CURVE;
    module_.subObjectCount = 1;  // a number that goes unanswered
    const Job job = startWith({{0x8101, 1, 0, {99, 20, 1, 2}},
                               {0x8201, 1, 2, {99, 15, 3, 4}},
                               {0x8301, 1, 1, {99, 15, 5, 6}},
                               {0x8401, 0, 0, {99, 5, 0, 0}},
                               {0x8502, 1, 3, {99, 99, 0, 0}}});
    // The curve that a line gets shows the base class.
    const std::pair<uint32_t, int> baseClasses[] = {{0x1401, 1}, {0x1301, 0}, {0x0F01, 0}, {0x0E01, 2},
                                                    {0x0501, 2}, {0x0401, 1}, {0x0001, 1}, {0x0A00, 0},
                                                    {0x0A02, 2}, {0x8101, 0}, {0x8201, 2}, {0x8301, 1},
                                                    {0x8401, 1}, {0x8502, 2}, {0x8603, 0}};
    for (const auto& [object, base] : baseClasses) {
        EXPECT_EQ(matchLine(job.get(), line_, object), plus(base + 1)) << std::hex << object;
    }

    uint16_t threshold = 0;
    // The columns serve 300, 600, 1200 and anything else, here 400.
    for (const auto& [resolution, expected] : {std::pair{300, 99}, {600, 15}, {1200, 3}, {400, 4}}) {
        EXPECT_EQ(CMS_GetSubObjThreshold(job.get(), 0x8201, resolution, &threshold), 1u);
        EXPECT_EQ(threshold, expected);
    }
    EXPECT_EQ(CMS_GetSubObjThreshold(job.get(), 0x8601, 300, &threshold) + threshold, 0u);
}

// The two resolutions differ in each row, so using the wrong one picks another column. For 600 the
// threshold is 20: size 19 goes to base class 2 and adds 3, while size 20 stays in class 1 and
// adds 2.
TEST_P(SubObjects, TheSecondResolutionWordChoosesTheThresholdColumn) {
    record(1).kind = CM_KIND_CURVE;
    // One candidate of class 1, of base class 2, that a size below its threshold in the column takes.
    const SubObjEntry entry = {0x8201, 1, 2, {10, 20, 30, 40}};
    const struct {
        uint16_t thresholdResolution, profileResolution;
        uint32_t threshold;
    } cases[] = {{300, 1200, 10}, {600, 300, 20}, {1200, 400, 30}, {400, 600, 40}, {72, 1200, 40}};
    for (const auto& [thresholdResolution, profileResolution, threshold] : cases) {
        SCOPED_TRACE(thresholdResolution);
        state_.thresholdResolution = thresholdResolution;
        state_.profileResolution = profileResolution;
        // Starting over puts the entry back in place 1, instead of adding one per case.
        module_.subObjectCount = 0;
        const Job job = startWith({entry});
        for (const uint32_t size : {threshold - 1, threshold}) {
            const uint32_t object = size << 8 | 1;
            EXPECT_EQ(matchLine(job.get(), line_, object), plus(size < threshold ? 3 : 2)) << size;
        }
    }
}

TEST_P(SubObjects, AMatchedOneHasItsOwnDestinationOrElseItsBaseClasses) {
    // The first two names belong to classes 0 and 1, the rest to the sub-objects in order. The one
    // for 0x8301 can be read, but 0x8401 of the same base class follows with a missing file and
    // takes its place.
    module_.profileNames = {"", "", kOther, "", kOther, "missing"};
    const Job job =
        startWith({{0x8101, 1, 1, {}}, {0x8201, 1, 0, {}}, {0x8301, 1, 0, {}}, {0x8401, 1, 0, {}}});
    EXPECT_EQ(matchLine(job.get(), line_, 0x8101), engineLine(kSource, kOther));
    EXPECT_EQ(matchLine(job.get(), line_, 0x8201), matched());
    EXPECT_EQ(matchLine(job.get(), line_, 0x8301), line_);  // the last entry in a slot wins
    EXPECT_EQ(matchLine(job.get(), line_, 0), matched());

    // An odd length, longer than the other lines, makes the work buffer's size telling: 1001
    // pixels at 4 bytes are 4004.
    const Bytes longLine = sampleLine(1001);
    EXPECT_EQ(matchLine(job.get(), longLine, 0x8201, CM_FORMAT_RGB_TO_GRAY),
              matchLine(job.get(), longLine, 0, CM_FORMAT_RGB_TO_GRAY));
    EXPECT_EQ(job->workSize, 4004u);
}

// As for the profiles of the records (see Matching): each case in a child, as a cut file could kill it.
TEST_P(SubObjects, TheProfilesThatTheModuleNamesAndThoseOfSubObjectsAreTheJobsOwn) {
    module_.subObjects[++module_.subObjectCount] = {0x8101, 1, 0, {}};
    const auto startJob = [&] {
        module_.profileNames = {kOther, "", kOther};  // classes 0 and 1, then the sub-object
        return start();
    };
    const auto results = [&](CmContext* job) {
        std::vector<Bytes> lines;
        for (const uint32_t object : {0, 1, 0x8101})
            std::ranges::move(everyConversion(job, line_, object), back_inserter(lines));
        return lines;
    };
    // Taken in this process before a file is touched, as the standard for what each child returns.
    const std::vector<Bytes> untouched = results(startJob().get());
    // The three objects give equally many lines, and the first of each group is checked against a
    // known result. Otherwise two equally wrong runs could agree.
    const size_t perObject = untouched.size() / 3;
    ASSERT_EQ(untouched[0], engineLine(kSource, kOther));
    ASSERT_EQ(untouched[perObject], matched());
    ASSERT_EQ(untouched[2 * perObject], untouched[0]);

    const Bytes cmy = lightnessProfile("prtr", "CMY ", 3).build();
    const struct {
        const char* what;
        std::function<void(const Path&)> change;
    } changes[] = {
        {"cut to 0 bytes", [](const Path& path) { resize_file(path, 0); }},
        {"overwritten by a CMY printer profile", [&](const Path& path) { writeFile(path, cmy); }},
    };
    const Bytes keptSource = readFile(folder_ / kSource), keptOther = readFile(folder_ / kOther);
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const auto changed = inChildProcess([&] {
            // The job must be started before the files change, since the point is what it keeps of
            // them.
            const Job job = startJob();
            changeInPlace(folder_ / kSource, change);
            changeInPlace(folder_ / kOther, change);
            return results(job.get());
        });
        EXPECT_TRUE(!changed || *changed == untouched) << "the job's colours changed with the files";
        // The next change, and the job it starts, need the files whole again.
        writeFile(folder_ / kSource, keptSource);
        writeFile(folder_ / kOther, keptOther);
    }
}

// Both ids have class 1 in their low byte. Only the second has base class 0, the one passed
// through, so only that line comes back unchanged.
TEST_P(SubObjects, PassingFollowsTheBaseClassNotTheSlot) {
    state_.modeSelector = CM_PASS_CLASS_0;
    const Job job = startWith({{0x8101, 1, 1, {}}, {0x8201, 1, 0, {}}});
    EXPECT_EQ(matchLine(job.get(), line_, 0x8101), matched());
    EXPECT_EQ(matchLine(job.get(), line_, 0x8201), line_);
}

// The first entry is valid and would lead to class 2 if the count were accepted. A matched line
// shows that the entries were dropped and that the id fell back to class 1.
TEST_P(SubObjects, AnAbsurdCountGivesNone) {
    module_.subObjects[1] = {0x8101, 1, 2, {}};
    for (const uint32_t count : {0x10001u, 0x09249250u}) {
        module_.subObjectCount = count;
        EXPECT_EQ(matchLine(start().get(), line_, 0x8101), matched());
    }
}

}  // namespace
}  // namespace zoepcm::test
