/*
 * Tests how engine contexts are made and ended, which error wins when several arguments are wrong,
 * and what the default file callbacks do. The process-wide context is shared state: its test
 * expects none at the start and terminates the one it makes. Other tests use a context of their
 * own.
 */
#include <gtest/gtest.h>
#include <zoepcm/engine.h>
#include <zoepcm/lowlevel/system.h>

#include <cstring>

#include "tests/support/files.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

constexpr uint32_t kVersion = 0x02020000;

TEST(Context, RefusesANewerCallerAndLeavesNothingWithoutMemory) {
    // One above the engine's own version is enough to be refused. Both calls also lack a place for
    // the context, so 1410 here and 1100 below show that the version is checked first.
    const uint32_t newer = kVersion + 1;
    EXPECT_EQ(MOX_Initialize(&newer, nullptr, nullptr), 1410U);
    EXPECT_EQ(MOX_Initialize(&kVersion, nullptr, nullptr), 1100U);

    EngineCallbacks callbacks{};
    callbacks.alloc = [](UserWord, uint32_t) -> void* { return nullptr; };
    // The pointer starts out non-null to prove that a failed call overwrites it with null and does
    // not leave the caller a stale context.
    EngineContext stale{};
    EngineContext* context = &stale;
    EXPECT_EQ(MOX_Initialize(&kVersion, &callbacks, &context), 1105U);
    EXPECT_EQ(context, nullptr);
}

TEST(Context, ProcessWideContextIsMadeOnceAndSeenByTheHost) {
    EngineInfo info;
    // The fill shows what the call writes. "MOXEN" and its terminator take bytes 0 to 5, so
    // name[6] keeps its 'x', while the last reserved element must have become -1.
    std::memset(&info, 'x', sizeof info);
    EXPECT_EQ(MOXGetMOXENInfo(&info), 1680U);

    ASSERT_EQ(MOXInitialize(&kVersion), MOX_OK);
    EXPECT_NE(mox_GlobalContext, nullptr);
    EXPECT_EQ(MOXInitialize(&kVersion), 1680U);
    ASSERT_EQ(MOXGetMOXENInfo(&info), MOX_OK);
    EXPECT_EQ(info.version, kVersion);
    EXPECT_STREQ(info.name, "MOXEN");
    EXPECT_EQ(info.name[6], 'x');
    EXPECT_EQ(info.reserved[19], -1);

    EXPECT_EQ(MOXTerminate(), MOX_OK);
    EXPECT_EQ(mox_GlobalContext, nullptr);
    EXPECT_EQ(MOXTerminate(), 1680U);
}

// Most calls answer for a null context before anything else; these answer for another argument first.
TEST(Context, AFewCallsLookAtAnotherArgumentFirst) {
    uint32_t size = 0;
    EXPECT_EQ(MOXInitialize(nullptr), MOX_ERR_PARAMETER);
    // Every pointer is null in this call and the next, so the two codes differ only by which
    // argument is looked at first.
    EXPECT_EQ(MOX_MatchColors(nullptr, nullptr, nullptr, nullptr, 1), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(MOX_CheckColors(nullptr, nullptr, nullptr, nullptr, 1), MOX_ERR_NO_XFORM);
    EXPECT_EQ(MOX_MatchPixmapExt(nullptr, nullptr, nullptr, nullptr, nullptr, 0), MOX_ERR_NO_XFORM);
    EXPECT_EQ(MOX_GetTagText(nullptr, nullptr, IC_TAG_DESCRIPTION, MOX_TEXT_ASCII, &size, nullptr, nullptr),
              MOX_ERR_PARAMETER);
    EXPECT_EQ(MOX_GetSystemProfileDescriptor(nullptr, nullptr), MOX_ERR_NOT_SUPPORTED);
    EXPECT_EQ(MOX_XformToProfile(nullptr, nullptr, nullptr), MOX_ERR_NOT_SUPPORTED);

    const TestContext context;
    EXPECT_EQ(MOX_GetMOXENInfo(context, nullptr), MOX_ERR_PARAMETER);
}

TEST(Context, EmptySlotsGetCallbacksThatServePlainFiles) {
    const TemporaryFolder folder;
    const TestContext context;
    const EngineCallbacks& files = static_cast<EngineContext*>(context)->callbacks;
    ProfileDescriptor descriptor = fileDescriptor(folder / "file");
    EXPECT_EQ(files.open(context, 0, &descriptor, "rb"), nullptr);

    void* file = files.open(context, 0, &descriptor, "wb+");
    char text[] = "abcdefg";
    EXPECT_EQ(files.write(context, 0, text, 7, 1, file), 1U);
    EXPECT_EQ(files.seek(context, 0, file, 2, SEEK_SET), 0);
    // Five bytes remain after the seek to 2. They hold two whole items, "cdef", yet the odd 'g' is
    // consumed too, which is why tell gives 7 afterwards.
    EXPECT_EQ(files.read(context, 0, text, 2, 3, file), 2U) << "only whole items count";
    EXPECT_EQ(std::string(text, 4), "cdef");
    EXPECT_EQ(files.tell(context, 0, file), 7);
    EXPECT_EQ(files.close(context, 0, file), 0);
    EXPECT_EQ(files.close(context, 0, nullptr), -1);

    // The default callbacks serve only plain files: another descriptor type is neither opened nor
    // removed. The type must be set back before the file can be deleted.
    descriptor.type = MOX_PROFILE_CALLBACK_FILE;
    EXPECT_EQ(files.open(context, 0, &descriptor, "rb"), nullptr);
    EXPECT_EQ(files.remove(context, 0, &descriptor), -1);
    descriptor.type = MOX_PROFILE_FILE;
    EXPECT_EQ(files.remove(context, 0, &descriptor), 0);
}

TEST(Blocks, CompareAsSignedBytes) {
    // As a signed byte 0x80 is -128, and -128 - 1 gives -129; memcmp, which compares unsigned
    // bytes, would call the first block greater.
    EXPECT_EQ(BlockCompare("ab\x80", "ab\x01", 3), -129);
    EXPECT_EQ(BlockCompare("ab\x80", "ab\x01", 2), 0);
}

}  // namespace
}  // namespace zoepcm::test
