// The larger context layout, with a colour module that makes its transforms with the engine.
#include <sstream>

#include "base/bytes.h"
#include "tests/frontend/cms/job.h"
#include "tests/support/profile_builder.h"

namespace zoepcm::test {
namespace {

using Calls = std::vector<std::string>;

// Global because the module table holds lambdas without captures, which have nowhere else to keep
// state. failingCall counts from 1, so 0 lets every call succeed.
struct {
    std::vector<ProfileDescriptor> profiles;  // a handle is an index plus 1
    Calls calls;
    size_t failingCall;
} colorModule;

// Logs a call as words parted by spaces, such as "create 1 2 3330 1", and returns 1 if it is the
// call chosen to fail. The stream prints fractions with six significant digits, which the expected
// strings rely on.
uint32_t note(const char* name, auto... arguments) {
    std::ostringstream call;
    call << name;
    ((call << ' ' << arguments), ...);
    colorModule.calls.push_back(call.str());
    return colorModule.calls.size() == colorModule.failingCall;
}

constexpr ColorModuleTable kColorModule = {
    .openProfile =
        [](ProfileDescriptor* descriptor, ColorModuleProfile* profile, uint32_t mode) {
            // A failed open is logged but stores no profile, so it uses up no handle.
            if (note("open", mode)) return 1u;
            colorModule.profiles.push_back(*descriptor);
            *profile = colorModule.profiles.size();
            return 0u;
        },
    .closeProfile = [](ColorModuleProfile profile) { return note("close", profile); },
    .createXform = [](ColorModuleProfile source, ColorModuleProfile destination, ColorModuleProfile,
                      Xform** xform, ProgressCallback, UserWord, uint32_t flags,
                      uint16_t intent) -> uint32_t {
        // The flags that arrive are only logged; the engine gets XFORM_COMPOSE instead. Handles
        // count from 1, hence the index minus 1 below.
        if (note("create", source, destination, flags, intent)) return 1;
        return MOXCreateColorMatchingXform(&colorModule.profiles[source - 1],
                                           &colorModule.profiles[destination - 1], nullptr, xform, nullptr, 0,
                                           XFORM_COMPOSE, intent);
    },
    .setMethodFiles = [](auto profile,
                         auto... paths) { return note("methods", profile, (paths ? paths : "-")...); },
    .setViewingXyz = [](auto... arguments) { return note("xyz", arguments...); },
    .setViewingWhite = [](auto... arguments) { return note("white", arguments...); },
    .prepareDestination = [](auto... arguments) { return note("destination", arguments...); },
    .preparePair = [](auto... arguments) { return note("pair", arguments...); },
    .prepareExtra = [](auto... arguments) { return note("extra", arguments...); }};

class LargerLayout : public JobTest {
protected:
    // Class 1 asks for the colour module by default; a test that wants otherwise changes the
    // record before it starts a job.
    LargerLayout() { record(1).kind = CM_KIND_MODULE; }

    CmContext* startByLevel(const std::vector<RenameEntry>& entries = {}) {
        const RenameList renames = {static_cast<uint32_t>(entries.size()), entries.data()};
        return PrepareCMExExt(&state_, &devMode_, directory_.c_str(), directory_.c_str(), nullptr, "Model",
                              pdl_, &renames);
    }

    Job startWithColorModule(size_t failingCall = 0) {
        colorModule = {{}, {}, failingCall};
        const uint32_t version = MOX_ENGINE_VERSION;
        EXPECT_EQ(MOXInitialize(&version), MOX_OK);
        Job job(startByLevel({{CM_RENAME_MODULE_FILE, L"module"}}));
        // The table goes in after the start and before the first line is matched. The sub-object
        // context has a table of its own, so it must be filled too.
        job->colorModule = kColorModule;
        if (job->subContext) job->subContext->colorModule = kColorModule;
        return job;
    }
};

TEST_F(LargerLayout, IsChosenByARenamedModuleOrALevelAboveThree) {
    // With neither an info module nor a rename there is nothing to choose this layout, and no
    // context results.
    EXPECT_EQ(startByLevel(), nullptr);
    pdl_ = 0x108;
    for (const int level : {5, 4}) {
        const CmModule module(level);
        // The job is a temporary that ends with this statement, so the info module must be
        // unloaded by the next.
        EXPECT_EQ(Job(startByLevel())->layout, CM_LAYOUT_LARGER);
        EXPECT_FALSE(module.isLoaded());
    }
    const CmModule module(3);
    // The rename's presence is enough, even with a null name: the level here is only 3.
    EXPECT_EQ(Job(startByLevel({{CM_RENAME_MODULE_FILE, nullptr}}))->layout, CM_LAYOUT_LARGER);
    EXPECT_EQ(record(1).kind, CM_KIND_MODULE);

    int32_t level = 0;
    // 0x208 must reach the module as 0x200.
    EXPECT_EQ(cms_GetOrvanelFlagFromInfoFile("Model", 0x208, &level), 1u);
    EXPECT_TRUE(level == 3 && module.askedPdl == 0x200);

    // A renamed directory does not count as a renamed module: the record's kind is changed to the
    // engine, which then matches class 1.
    const Job job(startByLevel({{CM_RENAME_MODULE_DIRECTORY, L"/opt"}}));
    EXPECT_EQ(matchLine(job.get(), line_, 1), matched());
    EXPECT_EQ(record(1).kind, CM_KIND_ENGINE);
    EXPECT_STREQ(gszDllDir, "");
}

// Classes 0 and 1 need the module and yield an empty result, while class 2 passes through its
// curve unchanged. The context is ended by hand to check that this still succeeds.
TEST_F(LargerLayout, WithoutAColourModuleOnlyCurvesWork) {
    CmContext* context = startByLevel({{CM_RENAME_MODULE_FILE, L"module"}});
    EXPECT_EQ(mox_GlobalContext, nullptr);
    EXPECT_EQ(matchLine(context, line_, 0), Bytes());
    EXPECT_EQ(matchLine(context, line_, 1), Bytes());
    EXPECT_EQ(matchLine(context, line_, 2), line_);
    EXPECT_EQ(FinishCMExt(context), 1u);
}

TEST_F(LargerLayout, CanBeBuiltAndEndedStepByStep) {
    const wchar_t* directory = directory_.c_str();
    CmContext* context = PrepareCM2(&state_, &devMode_, directory, directory, nullptr, 0, nullptr);
    // Cleared first, so that the calls further down depend on what SetupMOX2 fills in.
    context->engine = {};
    EXPECT_EQ(SetupMOX2(context), 1u);
    SetLutID2(&state_, &devMode_, lutIds_);
    EXPECT_EQ(lutIds_[0] | lutIds_[1] | lutIds_[2], 0u);

    CmModule module(4);
    module.profileNames = {kOther};
    CmObject subObject{};
    // cms_SetSubObjProfileL4 finds the info module through this word, so it must be set before the
    // call.
    context->instance.word = reinterpret_cast<InfoInstanceWord>(&module);
    cms_SetSubObjProfileL4(context, "Model", 0, &module.level3, 1, 0, &subObject);
    EXPECT_TRUE(isCopyOf(subObject.sourceView, kSource) && isCopyOf(subObject.destinationView, kOther));
    // The sub-object is local and belongs to no context, so its two views have to be freed here.
    EXPECT_TRUE(zoWclHeapFree(nullptr, 0, const_cast<void*>(subObject.sourceView)) &&
                zoWclHeapFree(nullptr, 0, const_cast<void*>(subObject.destinationView)));

    // No sub-objects were set up, so the id is replaced by the class in its low byte: 0x8101
    // becomes 1.
    uint32_t object = 0x8101;
    EXPECT_EQ(SetSubObjParamCM2(context, &object), context);
    EXPECT_EQ(object, 1u);
    EXPECT_EQ(FinishCM2(context), 1u);
}

// Entries 0 and 1 name the module and its directory, 2 to 7 the six methods, and 8 is out of
// range. An overlong name leaves what was there, so "mine.so" survives the second entry 0. One
// trailing slash goes, as does an extension of three letters: "a.abc" becomes "a" but "a.abcd"
// stays, and "ab" is too short to have one. The euro sign leaves its method's default as well.
TEST_F(LargerLayout, RenamesAreTrimmedAndSkippedIfTheyDoNotFit) {
    const std::wstring tooLong(1024, L'x');
    const Job job(startByLevel({{0, L"mine.so"},
                                {0, tooLong.c_str()},
                                {1, L""},
                                {1, L"/opt//"},
                                {2, L"a.abc"},
                                {3, L"a.abcd"},
                                {4, L"ab"},
                                {5, tooLong.c_str()},
                                {6, L"\u20AC"},
                                {7, nullptr},
                                {8, L"ignored"}}));
    EXPECT_STREQ(job->moduleFile, L"mine.so");
    EXPECT_STREQ(job->moduleDirectory, "/opt/");
    EXPECT_EQ(Calls(job->methods, job->methods + 6),
              (Calls{"a", "a.abcd", "ab", "ZVColorimetric", "ZVSaturation", ""}));
}

// Handles show the order of work: class 0 opens 1 and 2, class 1 opens 3 and 4, each source first.
// Only class 1 is set up with methods, viewing conditions and the prepare steps before its
// transform is made. The XYZ values are stored times 10000, so 9642 arrives as 0.9642. Profiles
// stay open until the job ends.
TEST_F(LargerLayout, TheModuleMakesTheTransformsAndClosesItsProfiles) {
    record(1).method = 2;
    devMode_.viewing[1] = {CM_VIEWING_XYZ, {9642, 10000, 8249}, 0, 0, 5, 1, 1, {}};
    Job job = startWithColorModule();
    EXPECT_EQ(matchLine(job.get(), line_, 0), matched());
    EXPECT_EQ(matchLine(job.get(), line_, 1), engineLine(kSource, kDestination, MOX_INTENT_SATURATION));
    job.reset();
    // The last path is a bare directory because the sixth method has no name by default.
    const std::string destinationMethods =
        R"(methods 4 /usr/lib\ZVRGBPrinter /usr/lib\ZVMonitorMatch /usr/lib\ZVColorimetric )"
        R"(/usr/lib\ZVSaturation /usr/lib\)";
    EXPECT_EQ(colorModule.calls,
              (Calls{"open 1", "open 1", "create 1 2 3330 1", "open 1", "open 1",
                     R"(methods 3 /usr/lib\ZVRGBVirtualDevice - - - -)", destinationMethods,
                     "xyz 4 0.9642 1 0.8249 5 0", "destination 4", "pair 3 4", "extra 3 4 0 0 0",
                     "create 3 4 2562 3", "close 1", "close 2", "close 3", "close 4"}));
}

// Kinds 0 to 2 ignore the luminance set below; kind 4 uses it, in thousandths, so 80500 becomes
// 80.5. Kind 5 sets no viewing condition at all, and the next step takes the place in the log.
TEST_F(LargerLayout, ViewingConditionsBecomeAWhiteAndALuminance) {
    const std::pair<uint32_t, const char*> cases[] = {{0, "white 2 0 190.986 0 -1"},
                                                      {1, "white 2 6500 190.986 0 -1"},
                                                      {2, "white 2 5000 190.986 0 -1"},
                                                      {4, "white 2 6500 80.5 0 -1"},
                                                      {5, "destination 2"}};
    devMode_.viewing[1].luminance = 80500;
    for (const auto& [kind, call] : cases) {
        devMode_.viewing[1].kind = kind;
        // Only class 1 is prepared, so its destination has handle 2. Two opens and two method
        // calls come first, which puts the viewing call at index 4.
        prepare2(startWithColorModule().get(), 1);
        EXPECT_EQ(colorModule.calls.at(4), call);
    }
}

// The sequence has nine calls: two opens, two method calls, white, destination, pair, extra and
// create. extraStep brings in the eighth. Whichever fails must be the last one made, and the line
// comes back unchanged. The count is read while the job is alive, before any profile is closed.
TEST_F(LargerLayout, AnyErrorOfTheModuleEndsTheSequenceInTheFallback) {
    devMode_.viewing[1].extraStep = 1;
    for (size_t failing = 1; failing <= 9; ++failing) {
        const Job job = startWithColorModule(failing);
        EXPECT_EQ(matchLine(job.get(), line_, 1), line_);
        EXPECT_EQ(colorModule.calls.size(), failing);
    }
    // The tenth call is the first close, whose error must show in the result of FinishCMExt. The
    // job is released to that call so that it is not ended twice.
    Job job = startWithColorModule(10);
    prepare2(job.get(), 1);
    EXPECT_EQ(FinishCMExt(job.release()), 0u);
}

// The module still gets a descriptor for the printer, but one with a null location, so no
// transform can be made and both classes give the line unchanged. Destinations are the second and
// fourth profiles opened.
TEST_F(LargerLayout, APrinterProfileThatIsNotRgbReachesTheModuleAsAMissingOneDoes) {
    writeFile(folder_ / kDestination, lightnessProfile("prtr", "CMY ", 3).build());
    const Job job = startWithColorModule();
    for (uint32_t objectClass : {0, 1}) EXPECT_EQ(matchLine(job.get(), line_, objectClass), line_);
    ASSERT_EQ(colorModule.profiles.size(), 4u);
    for (const ProfileDescriptor& printer : {colorModule.profiles[1], colorModule.profiles[3]})
        EXPECT_EQ(loadUnaligned<const void*>(printer.location), nullptr);
}

// Below level 3 the sub-object id is served by class 1 and its two open profiles. From level 3 on,
// the sub-object opens a pair of its own, which makes four, and takes its base class's destination
// because the module names none for it.
TEST_F(LargerLayout, TheModuleKindIsMatchedAtEveryLevelInSubObjectsToo) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        CmModule module(level);
        module.profileNames = {"", kOther};
        module.subObjectCount = 1;
        module.subObjects[1] = {0x8101, 1, 1, {}};
        const Job job = startWithColorModule();
        EXPECT_EQ(matchLine(job.get(), line_, 1), engineLine(kSource, kOther));
        EXPECT_EQ(matchLine(job.get(), line_, 0x8101), engineLine(kSource, kOther));
        EXPECT_EQ(colorModule.profiles.size(), level < 3 ? 2u : 4u);
    }
}

// The source record has the module kind, yet the copy must have the engine kind. moreModes lies
// within the part that is copied and spare beyond it, so only the first 7 arrives.
TEST_F(LargerLayout, ConvertingADeviceModeCopiesItsHeadWithoutTheModuleKind) {
    devMode_.moreModes[6] = devMode_.spare = 7;
    CmDevMode converted{};
    ConvertDevMode(&converted, &devMode_);
    EXPECT_EQ(converted.objects[1].second.kind, CM_KIND_ENGINE);
    EXPECT_TRUE(converted.moreModes[6] == 7 && converted.spare == 0);
}

}  // namespace
}  // namespace zoepcm::test
