/*
 * Forces failures into opening, reading, editing, saving and deleting a profile, and checks both
 * the error code and what is left behind. The fixture writes one profile to a temporary folder,
 * and the tests open it through Opened, from its path or from its bytes. Whole operations go to
 * the sweeps as lambdas that return the first error they meet. Tag sets are compared around an
 * edit, and files around a save, so that a failure may not leave half a change.
 */
#include <sys/resource.h>
#include <zoepcm/private_tags.h>

#include <csignal>

#include "engine/core/result.h"
#include "tests/profile/opened.h"
#include "tests/support/faulty_files.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

// Makes writes beyond a size fail, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process; once it is ignored, a write past the limit returns
        // an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        // Lowers the soft limit alone. An unprivileged process cannot raise a hard limit again, so
        // lowering that too would make the restore in the destructor fail.
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit holds for the whole process, so keep the object's scope down to the save under
    // test.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

private:
    rlimit before_{};
};

class Failures : public testing::Test {
protected:
    // The body runs after the members below are initialised, so path and file are ready here.
    Failures() { writeFile(path, file); }

    void expectOnlyTheOldFile() {
        EXPECT_EQ(readFile(path), file);
        // A count of one also catches a temporary file left beside the profile.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }

    // Every getter that reads or allocates.
    static EngineError readAll(EngineContext* context, const Opened& profile) {
        // A failed open leaves a null record, so its error is returned before a getter can see
        // that record.
        TRY(profile.error());
        uint8_t buffer[1000];
        uint32_t size = 0, code = 0;
        // The getters use size for the capacity on the way in and the length on the way out, so it
        // goes back to 1000 before each call.
        const auto room = [&] { return &(size = sizeof buffer); };
        TRY(MOX_GetProfileTag(context, profile, buffer, IC_TAG_RED_TRC, room()));
        TRY(MOX_GetTagText(context, profile, IC_TAG_DESCRIPTION, MOX_TEXT_ASCII, room(), &code, buffer));
        TRY(MOX_GetPrivateInfo(context, profile, buffer, room()));
        TRY(MOX_GetPrivateData(context, profile, 1, buffer, room()));
        TRY(MOX_GetOperationParms(context, profile, 1, 0, buffer, room()));
        return MOX_ValidateProfile(context, profile);
    }

    // The private data and the sequence both carry the number 1, which readAll passes when it asks
    // for them.
    const Bytes file =
        matrixProfile(curveTag(256, [](double x) { return x * x; }))
            .tag("qxmI", privateInfoTag(0x02000000))
            .tag("qxmD", privateDataTag({{1, bytesOf("data")}}))
            .tag("qxmP", privateSequencesTag({{1, "RGB ", {referringOperation(2, 2, "rTRC")}}}))
            .build();
    const TemporaryFolder folder;
    // Built from folder, as descriptor is from path, so these three members must keep their order.
    const Path path = folder / "profile.icc";
    const ProfileDescriptor descriptor = fileDescriptor(path);

    // The default file callbacks allocate too, and a refusal there is no failure of the file.
    const std::set<EngineError> noMemory = {MOX_ERR_NO_MEMORY, MOX_ERR_REALLOC};
};

TEST_F(Failures, OfMemoryWhileOpeningAndReadingAreReported) {
    TestContext context;
    for (const uint32_t mode : kReadingModes) {
        // The temporary Opened lives until readAll has returned, so the profile is closed again
        // within the same run.
        sweepAllocations(
            context, [&] { return readAll(context, Opened(context, descriptor, mode)); }, noMemory);
        sweepAllocations(context, [&] { return readAll(context, Opened(context, file, mode)); });
    }
    const MonitorColorSpace monitor{};
    const ProfileDescriptor built = pointerDescriptor(MOX_PROFILE_MONITOR, &monitor);
    sweepAllocations(context, [&] { return Opened(context, built, MOX_OPEN_READ).error(); },
                     {MOX_ERR_NO_MEMORY, MOX_ERR_LAYOUT});
}

TEST_F(Failures, OfMemoryWhileEditingChangeNoTag) {
    TestContext context;
    const Bytes large(6000, 7);
    // The edits share one signature so that one loop can drive them. The name counts from 1 to 25;
    // the last edit ignores it and sets the same 6,000 bytes again in each round.
    const std::function<EngineError(const Opened&, ICSignature)> edits[] = {
        [&](const Opened& profile, ICSignature name) {
            return MOX_SetProfileTag(context, profile, large.data(), name, 500);
        },
        [&](const Opened& profile, ICSignature name) {
            return MOX_SetProfileTagReference(context, profile, IC_TAG_RED_TRC, name);
        },
        [&](const Opened& profile, ICSignature id) {
            return MOX_SetPrivateData(context, profile, id, large.data(), 500);
        },
        [&](const Opened& profile, ICSignature) {
            return MOX_SetPrivateInfo(context, profile, large.data(), large.size());
        },
    };
    for (const auto& edit : edits) {
        // Enough new tags to make both buffers grow.
        sweepAllocations(context,
                         [&] {
                             // Opened anew in each run, so that a run starts from the tags of the
                             // fixture and not from those of the run before.
                             const Opened profile(context, file, MOX_OPEN_READ_WRITE);
                             TRY(profile.error());
                             for (ICSignature name = 1; name <= 25; ++name) {
                                 // tags() goes through fetch, which expects success, so a refusal
                                 // while a tag is being read would fail the test here.
                                 const Tags before = profile.tags();
                                 const EngineError error = edit(profile, name);
                                 // Compares around a single edit: if round 8 fails, the tags added
                                 // in rounds 1 to 7 must still be there.
                                 EXPECT_TRUE(error == MOX_OK || profile.tags() == before);
                                 TRY(error);
                             }
                             return MOX_OK;
                         },
                         {MOX_ERR_NO_MEMORY, MOX_ERR_REALLOC});
    }
}

TEST_F(Failures, OfMemoryWhileSavingLeaveTheOldFile) {
    TestContext context;
    for (const uint32_t mode : kReadingModes) {
        // Opened outside the sweep, so the refusals hit the save and not the open. The target is
        // the file that the profile was read from.
        const Opened profile(context, descriptor, mode);
        sweepAllocations(
            context,
            [&] {
                const EngineError error = profile.saveAs(path);
                if (error != MOX_OK) expectOnlyTheOldFile();
                return error;
            },
            noMemory);
    }
}

TEST_F(Failures, OfFileCallsAreReported) {
    // Declared before the context that uses its callbacks, so it is destroyed after it.
    FaultyFiles files;
    const TestContext context(files.callbacks());
    sweepFileCalls(files, [&] { return readAll(context, Opened(context, descriptor, MOX_OPEN_READ)); });
    sweepFileCalls(files, [&] {
        // Opening a missing file for reading and writing gives an empty profile and MOX_OK, and
        // readAll would then report a missing tag. The empty directory tells this case apart; a
        // failed open still returns its own error through readAll.
        const Opened profile(context, descriptor, MOX_OPEN_READ_WRITE);
        // To a caller's callbacks, a file that does not open is a missing one.
        return profile.error() == MOX_OK && profile.directory().empty() ? MOX_OK : readAll(context, profile);
    });
    for (const uint32_t mode : kReadingModes) {
        const Opened profile(context, descriptor, mode);
        // Taken before the sweep, because saved() expects its save to succeed.
        const Bytes whole = profile.saved();
        const Path target = folder / "target.icc";
        sweepFileCalls(files, [&] {
            // Each run starts from an existing target with other bytes, so a save that claims
            // success without writing is noticed.
            writeFile(target, bytesOf("old"));
            TRY(profile.saveAs(target));
            EXPECT_EQ(readFile(target), whole);
            return MOX_OK;
        });
    }
    // Comes last because it removes the file that the sweeps above open.
    sweepFileCalls(files, [&] { return MOX_DeleteProfile(context, &descriptor); });
    EXPECT_FALSE(exists(path));
}

TEST_F(Failures, OfAFullDiskLeaveTheOldFile) {
    const TestContext context;
    for (const uint32_t mode : kReadingModes) {
        const Opened profile(context, descriptor, mode);
        // The lambda ends the limit as soon as the save returns, before the checks below run.
        const EngineError error = [&] {
            const FileSizeLimit limit(200);  // less than a stream buffers, so only closing fails
            return profile.saveAs(path);
        }();
        EXPECT_EQ(error, MOX_ERR_FILE);
        expectOnlyTheOldFile();
    }
}

TEST_F(Failures, OfTheTargetAreReported) {
    const TestContext context;
    const Opened inMemory(context, file, MOX_OPEN_READ_WRITE);
    const ProfileDescriptor block = memoryDescriptor(file);
    EXPECT_EQ(MOX_SaveProfile(context, inMemory), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(MOX_SaveProfileAs(context, inMemory, &block), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(MOX_DeleteProfile(context, &block), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(inMemory.saveAs(""), MOX_ERR_NO_PROFILE);
    EXPECT_EQ(inMemory.saveAs(folder / "missing/new.icc"), MOX_ERR_FILE);
    EXPECT_EQ(inMemory.saveAs(folder / "."), MOX_ERR_FILE);
    // From memory, a profile opened for reading cannot be saved to a file; one opened from a file
    // for reading can, as the next test shows.
    EXPECT_EQ(Opened(context, file, MOX_OPEN_READ).saveAs(path), MOX_ERR_INVALID_PROFILE);
    expectOnlyTheOldFile();
}

TEST_F(Failures, DoNotComeFromALongPathOrFromSavingOverTheSource) {
    FaultyFiles files;
    // Joining adds a separator: a folder path of 20 characters gets a name of 232, which makes
    // 253, and "/0" brings the target to 255. The folder path must be shorter than 252 characters,
    // or the unsigned subtraction wraps.
    const Path deep = folder / std::string(252 - folder.path().native().size(), 'd');
    create_directory(deep);
    for (const EngineCallbacks& callbacks : {EngineCallbacks{}, files.callbacks()}) {
        const TestContext context(callbacks);
        const Opened profile(context, descriptor, MOX_OPEN_READ);
        // Covers the source itself, a new file and then the same file again, now existing.
        for (const Path& target : {path, deep / "0", deep / "0"}) {
            EXPECT_EQ(profile.saveAs(target), MOX_OK);
            EXPECT_EQ(readFile(target), file);
        }
        // The source has been replaced by now, and the open profile must still be readable.
        EXPECT_EQ(readAll(context, profile), MOX_OK);
    }
}

}  // namespace
}  // namespace zoepcm::test
