// The printer table, and the small services that the components share.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zoepcm/lowlevel/frontend.h>

#include <cstring>
#include <set>

#include "tests/frontend/common/heap_watch.h"
#include "tests/frontend/common/test_module.h"
#include "tests/support/descriptors.h"
#include "tests/support/files.h"

namespace zoepcm::test {
namespace {

// A null result becomes the text none, so the tests can compare names as strings and collect them
// in a set.
std::string moduleName(const char* model, uint16_t pdl) {
    char name[INFO_FILE_NAME_SIZE];
    return GetInfoFileName(model, pdl, name) ? name : "none";
}

TEST(Printers, AnUnlistedModelIsIdentifiedByTheFirstPdlBitThatFits) {
    // The pairs with two bits show which one wins: 0x1200 gives 100 although 0x1000 alone gives
    // 23, and 0x2040 gives 23 although 0x40 alone gives 9.
    const std::pair<uint16_t, uint16_t> cases[] = {{0x110, 23},  {0x300, 100}, {0x1200, 100},
                                                   {0x1000, 23}, {0x2040, 23}, {0x8040, 23},
                                                   {0x40, 9},    {0x80, 9},    {0x4008, 38}};
    for (const auto& [pdl, id] : cases) EXPECT_EQ(GetPrnID("Unlisted", pdl), id) << pdl;
    EXPECT_EQ(GetPrnID(nullptr, 0), 38);
    // An unlisted model still gets an identifier from its bits, here 23, but does not count as
    // supported.
    EXPECT_EQ(IsSupportPrn("Unlisted", 0x110), 0);
}

TEST(Printers, TheListedModelHasItsOwnIdentifierAndNoModule) {
    ASSERT_EQ(GetPrnCount(), 1);
    char model[100];
    const size_t length = GetPrnName(0, model);
    EXPECT_EQ(length, std::strlen(model));
    EXPECT_EQ(GetPrnName(0, nullptr), 0);
    EXPECT_EQ(GetPrnPdlID(0), 0x110);
    // For an unlisted model 0x40 gives 9, so an entry in the table takes precedence over the bits.
    EXPECT_EQ(GetPrnID(model, 0x40), 200);
    EXPECT_EQ(IsSupportPrn(model, 0), 200);
    EXPECT_EQ(moduleName(model, 0x100), "none");

    // One extra letter ends the match, so a listed name is not accepted as a mere prefix.
    PrnStrCat(model, "x");
    EXPECT_EQ(IsSupportPrn(model, 0), 0);
}

TEST(Printers, AListedModelCanNameItsModule) {
    // This is a reference into the table that the other tests read too, so the entry is copied
    // first and put back at the end.
    PrnIDEntry& entry = PrnIDTable[0];
    const PrnIDEntry shipped = entry;
    entry.moduleName = "libown";
    EXPECT_EQ(moduleName(entry.model, 0), "libown32");
    entry.moduleExtension = "so";
    EXPECT_EQ(moduleName(entry.model, 0), "libown32.so");
    entry = shipped;
}

TEST(Printers, NineFamiliesAreToldApartByTheExactPdl) {
    // With a pdl of 0 the fax name must select another module than a null model does; the eight
    // codes below supply the other names.
    std::set<std::string> names = {moduleName("Some (fax) model", 0)};
    for (uint16_t pdl : {0, 0xC0, 0x100, 0x110, 0x6000, 0x7000, 0xC000, 0x300}) {
        names.insert(moduleName(nullptr, pdl));
    }
    EXPECT_EQ(names.size(), 9u);
    for (const auto& name : names) {
        EXPECT_TRUE(name.starts_with("lib") && name.ends_with(".so") && name.size() == 12) << name;
    }
    // Here the pdl outweighs the fax name, which made a difference at 0.
    EXPECT_EQ(moduleName("Some (fax) model", 0x200), moduleName(nullptr, 0x100));
    EXPECT_EQ(moduleName(nullptr, 0x40), moduleName(nullptr, 0x300));
    EXPECT_EQ(GetInfoFileName("Some", 0, nullptr), nullptr);
}

TEST(Strings, AFailedConversionLeavesAnEmptyString) {
    wchar_t wide[16];
    char narrow[64];
    EXPECT_STREQ(toExUNICODE(wide, "/data/profiles"), L"/data/profiles");
    EXPECT_STREQ(toExANSI(narrow, wide), "/data/profiles");
    // The letter outside ASCII makes the conversion fail, and the path that the first call left in
    // the buffer must not show through.
    EXPECT_STREQ(toExUNICODE(wide, "/d\xC3\xA4ta"), L"");
    EXPECT_STREQ(toExANSI(narrow, L"/d\u20ACta"), "");
}

TEST(ByteOrder, ReadersUndoTheStoredOrder) {
    // On a little-endian host 0x11223344 lies in memory as 44 33 22 11, and reading those bytes
    // with the highest first gives 0x44332211.
    EXPECT_EQ(CMDF_DWORDDATA(0x11223344), 0x44332211u);
    EXPECT_EQ(CMDF_WORDDATA(0x1122), 0x2211);
    EXPECT_EQ(CMDF_REVWORDDATA(0x1122), 0x1122);
    EXPECT_EQ(is_bigendian(), 0);
}

TEST(Grid, TablesSplitEveryCodeIntoCellAndFraction) {
    for (uint32_t code = 0; code < 256; ++code) {
        EXPECT_EQ(dt_Lut17Up4TBL[code] * 17 + dt_Lut17Low5TBL[code], code);
        // The sum alone would also hold for cell 0 with the whole code as fraction. With this
        // bound the split is unique: 254 is cell 14 and fraction 16, 255 is cell 15 and fraction
        // 0.
        EXPECT_LT(dt_Lut17Low5TBL[code], 17u);
    }
    // The upper neighbour of a cell stops at 15: 14 leads to 15, and 15 stays.
    EXPECT_EQ(dt_Lut17add1TBL[14], 15u);
    EXPECT_EQ(dt_Lut17add1TBL[15], 15u);
}

TEST(MappedFile, EitherMapsTheWholeFileOrTouchesNothing) {
    const TemporaryFolder folder;
    writeFile(folder / "five", {1, 2, 3, 4, 5});
    writeFile(folder / "empty", {});
    const auto map = [&](const char* name, bool expected) {
        // The folder's address serves as a mark that no mapping can have, so an untouched output
        // differs from one set to null.
        const void* view = &folder;
        const void* data = &folder;
        uint32_t size = 0;
        const bool mapped = MAPFILE((folder / name).wstring().c_str(), &view, &data, &size);
        EXPECT_EQ(view, data);
        EXPECT_EQ(view != &folder, mapped);
        if (!mapped) return false;
        // The fifth byte is the file's last, so reading it shows that the content is there to its
        // end.
        EXPECT_TRUE(expected && size == 5 && static_cast<const uint8_t*>(data)[4] == 5);
        return zowclUnmapViewOfFile(view) == 1;
    };
    EXPECT_FALSE(map("missing", false));
    EXPECT_FALSE(map("empty", false));
    // A profile's name in a driver's folder may be a named pipe that no one writes.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(withoutWaitingOn(folder / "pipe", [&] { return map("pipe", false); }));
    // Each round refuses a different request, and the mapping must fail exactly when one was
    // refused. The count above 0 proves that the sweep met a request at all.
    EXPECT_GT(sweepHeap([&](const HeapWatch& heap) {
                  const bool mapped = map("five", true);
                  EXPECT_NE(mapped, heap.hasFailed());
              }),
              0u);
}

// A profile of 4 GiB and 2,576 bytes is not taken for its last 2,576 bytes. The file is sparse.
TEST(MappedFile, RefusesAFileWhoseSizeDoesNotFit32Bits) {
    const TemporaryFolder folder;
    const Path big = folder / "big.icc";
    writeFile(big, {1, 2, 3});
    std::error_code error;
    resize_file(big, (uint64_t{1} << 32) + 2576, error);
    if (error) GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
    const void* view = &folder;
    const void* data = &folder;
    uint32_t size = 7;
    EXPECT_FALSE(MAPFILE(big.wstring().c_str(), &view, &data, &size));
    EXPECT_TRUE(view == &folder && data == &folder && size == 7);
    if (view != &folder) zowclUnmapViewOfFile(view);
}

TEST(TestSupport, SeesTheLibrarysBlocksAndServesItsModuleLoads) {
    // Without a relay module alive the load fails; the same path succeeds once one exists.
    EXPECT_EQ(zoWclLoadLibrary("/usr/lib/libany.so"), nullptr);
    const RelayModule module(INFO_KIND_CT, 7, nullptr);
    // The watch starts after the relay module is set up, so the blocks counted are those of the
    // load alone.
    const HeapWatch heap;
    WclHandle* library = zoWclLoadLibrary("/usr/lib/libany.so");
    EXPECT_GT(heap.liveBlocks(), 0u);
    EXPECT_TRUE(module.isLoaded());

    auto* level =
        reinterpret_cast<decltype(&CMI_GetLevelInfo)>(zoWclGetProcAddress(library, "CMI_GetLevelInfo"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level("Model", 0, INFO_KIND_CT, "/data"), 7);

    zoWclFreeLibrary(library);
    EXPECT_EQ(heap.liveBlocks(), 0u);
    EXPECT_FALSE(module.isLoaded());
}

}  // namespace
}  // namespace zoepcm::test
