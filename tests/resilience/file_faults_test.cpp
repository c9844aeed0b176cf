// Profiles are read on demand, so a file can fail in the middle of any call that takes one. No such call may
// go on as if the tag were absent.
#include <gtest/gtest.h>
#include <zoepcm/engine.h>

#include <array>

#include "tests/support/faulty_files.h"
#include "tests/support/private_tags.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

// The private info helper takes places counted in 32-bit words, while offsetof counts bytes: byte
// 8 is word 2. A remainder would be dropped, so the field must start on a multiple of four.
constexpr int wordAt(size_t offset) {
    return static_cast<int>(offset / sizeof(uint32_t));
}

// Has every tag that its way into the connection space can depend on.
ProfileBuilder display() {
    // The device names set here, acme and view, are the ones bypassPrinter asks for. If they
    // differed, the pair of the two would no longer test the direct way.
    return matrixProfile(curveTag(16, std::identity()))
        .device("acme", "view")
        .tag("chad", Writer("sf32").fixed({1, 0, 0, 0, 1, 0, 0, 0, 0.9}))
        .tag("view", Writer("view").fixed({77, 80, 66, 15, 16, 13}).u32(1))
        .tag("dmnd", descriptionTag("Acme"))
        .tag("tech", Writer("sig ").text("CRT "));
}

// Asks for black preservation, and converts to its inks by a private sequence.
ProfileBuilder printer() {
    // Only the fourth ink counts: 0.25 of it gives a lightness of 0.75, with both other values
    // held at 0.5.
    const Bytes toLab = lutTag({4, 2, [](const Values& ink) { return Values{1 - ink[3], 0.5, 0.5}; }});
    const Bytes grid = inlineOperation(MOX_OPERATION_PI_GRID, 0, Writer().u32(1));
    // Numbers tie the private tags together. The info tag names sequence 2 for the way to the
    // device, the sequences tag defines number 2, and the grid operation in it carries 1, the
    // number under which the tables tag stores its table. Change one and its partner must follow.
    return ProfileBuilder("prtr", "CMYK", "Lab ")
        .tables("A2B", toLab)
        .tables("B2A", lutTag({3, 2, [](const Values& lab) { return Values(4, 1 - lab[0]); }}))
        .tag("gamt", lutTag({3, 2, [](const Values& lab) { return Values{lab[1]}; }}))
        .tag("qxmI",
             privateInfoTag(MOX_ENGINE_VERSION, {{wordAt(offsetof(PrivateInfo, sequenceIds.toDevice)), 2},
                                                 {wordAt(offsetof(PrivateInfo, blackPreservation)), 3}}))
        .tag("qxmP", privateSequencesTag(
                         {{2,
                           "Lab ",
                           {referringOperation(MOX_OPERATION_CURVES, MOX_CURVES_LUT_OUTPUT, "A2B0"), grid}}}))
        .tag("qxmT", piTablesTag({{1, piTableBlock({0, "", 3, 4, 2, 8, Bytes(8 * 4)})}}));
}

// Takes the display's RGB directly.
ProfileBuilder bypassPrinter() {
    // The manufacturer and model must equal those that display() writes into its header.
    return ProfileBuilder("prtr", "CMY ", "XYZ ")
        .tables("B2A", lutTag({3, 2, std::identity()}))
        .tag("qxmI", privateInfoTag(MOX_ENGINE_VERSION,
                                    {{wordAt(offsetof(PrivateInfo, bypassManufacturer)), signature("acme")},
                                     {wordAt(offsetof(PrivateInfo, bypassModel)), signature("view")},
                                     {wordAt(offsetof(PrivateInfo, bypassGamma)), 0x18000}}));
}

// Keeps three stored profiles, and a context whose file access goes through FaultyFiles. A test
// picks an engine call and hands it to sweepFileCalls, which repeats it with one file call after
// another failing.
class FileFaults : public testing::Test {
protected:
    // The body of the destructor runs before the members are destroyed, so the profiles are closed
    // while the context and its callbacks still exist.
    ~FileFaults() override {
        for (ProfileRecord* profile : opened_) MOX_CloseProfile(context, profile);
    }

    // The file is written without the context, so these writes are not among the calls that a
    // sweep counts or fails.
    ProfileDescriptor store(const Path& name, const ProfileBuilder& profile) {
        writeFile(folder / name, profile.build());
        return fileDescriptor(folder / name);
    }

    ProfileRecord* open(ProfileDescriptor file) {
        // The new slot starts as null and the engine fills it through its address. That address is
        // used only during the call, so the vector may grow later. The fixture closes the profile,
        // not the caller.
        EXPECT_EQ(MOX_OpenProfile(context, &file, &opened_.emplace_back(), MOX_OPEN_READ), MOX_OK);
        return opened_.back();
    }

    // A transform must come back exactly when the answer is MOX_OK. Each round starts from null
    // and disposes of what it got before the sweep compares the number of open files.
    void sweepCreation(const std::function<EngineError(Xform**)>& create) {
        sweepFileCalls(files, [&] {
            Xform* xform = nullptr;
            const EngineError error = create(&xform);
            EXPECT_EQ(xform != nullptr, error == MOX_OK);
            MOX_DisposeXform(context, xform);
            return error;
        });
    }

    TemporaryFolder folder;
    FaultyFiles files;
    // Declared after the folder and the callbacks' owner, so it is destroyed before them.
    // FaultyFiles can then check in its own destructor that no file was left open.
    TestContext context{files.callbacks()};
    ProfileDescriptor rgb = store("rgb", display());
    ProfileDescriptor cmyk = store("cmyk", printer());
    ProfileDescriptor gray = store("gray", ProfileBuilder("prtr", "GRAY", "XYZ ").tag("kTRC", gammaTag(2)));

private:
    std::vector<ProfileRecord*> opened_;
};

TEST_F(FileFaults, NoTransformIsMadeAfterAFailedRead) {
    ProfileDescriptor direct = store("direct", bypassPrinter());
    // Entries not given are null, so {&rgb, &cmyk} passes a null third profile. The last chain has
    // no source profile at all.
    const std::array<ProfileDescriptor*, 3> chains[] = {
        {&rgb, &cmyk}, {&gray, &rgb}, {&rgb, &rgb, &gray}, {&rgb, &direct}, {nullptr, &direct}};
    for (const auto& chain : chains) {
        // The loop variable refers into the array, so the difference is the index of the chain, 0
        // to 4.
        SCOPED_TRACE(&chain - chains);
        sweepCreation([&](Xform** xform) {
            return MOX_CreateColorMatchingXform(context, chain[0], chain[1], chain[2], xform, nullptr, 0,
                                                XFORM_FORCE_CAT, MOX_INTENT_PERCEPTUAL);
        });
    }
    sweepCreation([&](Xform** xform) {
        return MOX_CreateGamutCheckingXform(context, &rgb, &cmyk, xform, nullptr, 0, 0,
                                            MOX_INTENT_PERCEPTUAL);
    });
}

TEST_F(FileFaults, ALinkIsWholeOrReportedAsFailed) {
    // Both are opened before the sweep, so opening them is never the call that fails, and any
    // files they hold open belong to the count the sweep starts from.
    ProfileRecord* const chain[] = {open(rgb), open(cmyk)};
    ProfileDescriptor link = fileDescriptor(folder / "link");
    const auto write = [&] {
        return MOX_CreateLinkProfile(context, chain, 2, MOX_INTENT_PERCEPTUAL, 0, &link);
    };
    // Nothing is set to fail yet. This run shows that the link can be made and gives the size that
    // later ones must reach.
    ASSERT_EQ(write(), MOX_OK);
    const size_t wholeSize = file_size(folder / "link");
    sweepFileCalls(files, [&] {
        // Without this, a whole link from an earlier round could hide that the present one wrote
        // nothing.
        remove(folder / "link");
        const EngineError error = write();
        // The size is looked at only after MOX_OK. A failure that the engine survives must still
        // leave a link of full length, and a missing file makes file_size throw, which also fails
        // the test.
        EXPECT_TRUE(error != MOX_OK || file_size(folder / "link") == wholeSize);
        return error;
    });
}

TEST_F(FileFaults, NoPostScriptIsGivenAfterAFailedRead) {
    const Bytes text = Writer("data").u32(0).text("/Stored ");
    // This profile carries ready PostScript in the ICC tags for the colour space, the perceptual
    // rendering and the intent. The other three have none of these tags.
    const ProfileDescriptor stored =
        store("stored", display().tag("ps2s", text).tag("psd0", text).tag("ps2i", text));
    for (const ProfileDescriptor& file : {rgb, cmyk, gray, stored}) {
        SCOPED_TRACE(file.location);
        // One open profile serves all three sweeps. Each sweep ends with a round that must
        // succeed, so the profile has to stay usable after every failed read before it.
        ProfileRecord* profile = open(file);
        uint32_t size = 0;
        sweepFileCalls(files,
                       [&] { return MOX_GetPS2ColorSpace(context, profile, nullptr, &size, nullptr); });
        sweepFileCalls(files, [&] {
            return MOX_GetPS2ColorRendering(context, profile, MOX_INTENT_PERCEPTUAL, nullptr, &size, nullptr);
        });
        sweepFileCalls(
            files, [&] { return MOX_GetPS2ColorRenderingIntent(context, profile, nullptr, &size, nullptr); });
    }
}

}  // namespace
}  // namespace zoepcm::test
