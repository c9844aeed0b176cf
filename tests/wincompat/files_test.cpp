// Files, views, libraries and the search for a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zoepcm/lowlevel/handle.h>

#include "tests/frontend/common/heap_watch.h"
#include "tests/frontend/common/test_module.h"
#include "tests/support/descriptors.h"
#include "tests/support/files.h"

namespace zoepcm::test {
namespace {

// Gives null when the file cannot be opened. Closing null answers 0, so the tests can pass the
// result straight to zoWclCloseHandle and read its answer as whether the open worked.
WclHandle* openFile(const Path& path, uint32_t access, uint32_t disposition = WCL_OPEN_EXISTING) {
    return zoWclCreateFile(path.c_str(), access, 0, nullptr, disposition, 0, nullptr);
}

// Checks that the terminator stands right after the reported length. With a size of 0 there is no
// byte to look at, so the answer must be "none" before that check.
std::string findPath(const std::string& directories, const char* name, uint32_t size = 2000) {
    std::vector<char> path(size);
    const uint32_t length = FindPath(directories.c_str(), name, path.data(), size);
    if (length == 0) return "none";
    EXPECT_EQ(path[length], '\0');
    return {path.data(), length};
}

class Files : public testing::Test {
protected:
    Files() { writeFile(file_, {1, 2, 3, 4, 5}); }

    const TemporaryFolder folder_;
    // Must be declared after folder_, from which it is made.
    const Path file_ = folder_ / "file";
};

TEST_F(Files, OnlyTwoDispositionsCreateAndNoneTruncates) {
    for (uint32_t disposition = 0; disposition <= 5; ++disposition) {
        const Path missing = folder_ / std::to_string(disposition);
        const bool creates = disposition == WCL_CREATE_NEW || disposition == WCL_OPEN_ALWAYS;
        EXPECT_EQ(zoWclCloseHandle(openFile(missing, WCL_GENERIC_WRITE, disposition)), creates);
        EXPECT_EQ(exists(missing), creates);
        // The existing file can be opened with any of these values but WCL_CREATE_NEW. Its five
        // bytes must survive each of the six opens.
        EXPECT_EQ(zoWclCloseHandle(openFile(file_, WCL_GENERIC_WRITE, disposition)),
                  disposition != WCL_CREATE_NEW);
        EXPECT_EQ(file_size(file_), 5u);
    }
}

TEST_F(Files, TheOwnerCanUseWhatWasCreated) {
    // A fixed mask makes the expected modes independent of the environment: 0777 becomes 0755 and
    // 0666 becomes 0644. The old mask is put back because it belongs to the whole process.
    const mode_t mask = umask(022);
    EXPECT_EQ(zoWclCreateDirectory((folder_ / "made").c_str()), 1);
    EXPECT_EQ(zoWclCreateDirectory((folder_ / "made").c_str()), 0);
    zoWclCloseHandle(openFile(folder_ / "made/new", 0, WCL_CREATE_NEW));
    umask(mask);

    EXPECT_EQ(status(folder_ / "made").permissions(), std::filesystem::perms(0755));
    EXPECT_EQ(status(folder_ / "made/new").permissions(), std::filesystem::perms(0644));
    EXPECT_EQ(zoWclGetFileAttributes((folder_ / "made").c_str()), 16u);
    EXPECT_EQ(zoWclGetFileAttributes(file_.c_str()), 0u);
    EXPECT_EQ(zoWclGetFileAttributes((folder_ / "missing").c_str()), WCL_FAILED);
}

TEST_F(Files, ReadWriteAndSeekShareOnePosition) {
    WclHandle* file = openFile(file_, WCL_GENERIC_READ | WCL_GENERIC_WRITE);
    // The 7 is there to be overwritten: the high word is an output here, and no part of the
    // distance.
    int32_t high = 7;
    uint32_t done = 0;
    EXPECT_EQ(zoWclSetFilePointer(file, -1, &high, WCL_FILE_END), 4u);
    EXPECT_EQ(high, 0);
    // Writing at position 4 replaces the 5 and adds a byte, leaving 1, 2, 3, 4, a, b and the
    // position at 6.
    EXPECT_TRUE(zoWclWriteFile(file, "ab", 2, &done, nullptr) && done == 2);
    EXPECT_EQ(zowclGetFileSize(file, nullptr), 6u);
    EXPECT_EQ(zoWclSetFilePointer(file, 0, nullptr, 3), WCL_FAILED);
    EXPECT_EQ(zoWclSetFilePointer(file, -9, nullptr, WCL_FILE_BEGIN), WCL_FAILED);
    // Three back from 6 gives 3, which also shows that the two refused moves left the position
    // alone.
    EXPECT_EQ(zoWclSetFilePointer(file, -3, nullptr, WCL_FILE_CURRENT), 3u);

    char text[10] = {};
    // Asking for more than is left succeeds with the three bytes there are.
    EXPECT_TRUE(zoWclReadFile(file, text, sizeof text, &done, nullptr) && done == 3);
    EXPECT_STREQ(text, "\4ab");
    // A read without a place for its count is refused.
    EXPECT_FALSE(zoWclReadFile(file, text, 1, nullptr, nullptr));
    EXPECT_EQ(zoWclCloseHandle(file), 1);
}

TEST_F(Files, ARefusedTransferIsAFailureOfNoBytes) {
    WclHandle* readOnly = openFile(file_, WCL_GENERIC_READ);
    WclHandle* writeOnly = openFile(file_, WCL_GENERIC_WRITE);
    char byte = 0;
    // Both start at 9, so a sum of 0 shows that the failed calls cleared their counts.
    uint32_t written = 9, read = 9;
    EXPECT_FALSE(zoWclWriteFile(readOnly, &byte, 1, &written, nullptr));
    EXPECT_FALSE(zoWclReadFile(writeOnly, &byte, 1, &read, nullptr));
    EXPECT_EQ(written + read, 0u);
    zoWclCloseHandle(readOnly);
    zoWclCloseHandle(writeOnly);
}

TEST_F(Files, AreClosedInChildProcessesAndTakeNoTerminal) {
    for (const uint32_t access : {WCL_GENERIC_READ, WCL_GENERIC_WRITE, 0U}) {
        WclHandle* file = openFile(file_, access);
        EXPECT_TRUE(allCloseOnExec(file_)) << access;
        zoWclCloseHandle(file);
    }
    const Terminal terminal;
    if (terminal.path().empty()) GTEST_SKIP() << "the system has no pseudo-terminals";
    // The terminal is opened with no access rights asked for, as the last file above was.
    EXPECT_FALSE(terminal.isTakenBy([&] { zoWclCloseHandle(openFile(terminal.path(), 0)); }));
}

// As on Windows, where an open of a pipe that has no other end fails at once.
TEST_F(Files, OpenANamedPipeWithoutWaitingForItsOtherEnd) {
    const Path pipe = folder_ / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    WclHandle* reader = withoutWaitingOn(pipe, [&] { return openFile(pipe, WCL_GENERIC_READ); });
    ASSERT_NE(reader, nullptr);
    uint8_t byte = 0;
    // Starts at 1, so that the 0 below must come from the read.
    uint32_t done = 1;
    EXPECT_TRUE(zoWclReadFile(reader, &byte, 1, &done, nullptr)) << "reads wait as usual, and find no writer";
    EXPECT_EQ(done, 0u);
    // The reader has to be closed before the next open, or the writer would find its other end.
    EXPECT_TRUE(zoWclCloseHandle(reader));
    EXPECT_EQ(withoutWaitingOn(pipe, [&] { return openFile(pipe, WCL_GENERIC_WRITE); }), nullptr);
}

TEST_F(Files, AWidePathIsOpenedWholeOrNotAtAll) {
    const auto opens = [](const std::wstring& path) {
        return zoWclCloseHandle(zoWclCreateFileW(path.c_str(), 0, 0, nullptr, WCL_OPEN_EXISTING, 0, nullptr));
    };
    const auto paddedTo = [&](size_t length) {
        // Extra slashes in front lengthen the path while it still names the same file, so length
        // alone decides the outcome.
        return std::wstring(length - file_.native().size(), L'/') + file_.wstring();
    };
    EXPECT_TRUE(opens(paddedTo(1023)));
    EXPECT_FALSE(opens(paddedTo(1024)));
    // This name is 1024 characters long and names no file. Cut to 1023 it would name the existing
    // one and open, which the test rules out; dropping the last character in the next case would
    // do the same.
    EXPECT_FALSE(opens(paddedTo(1023) + L"x"));
    EXPECT_FALSE(opens(file_.wstring() + L"\u20AC"));
}

// A sparse file, which takes no room.
TEST_F(Files, SayTheHighWordOfASizeOrPositionBeyond32BitsAndMapNoPartOfSuchAFile) {
    // The low word of this size is 2576 and the high word 1, so a lost high word would make the
    // file look like a small one.
    constexpr uint64_t kSize = (uint64_t{1} << 32) + 2576;
    std::error_code error;
    resize_file(file_, kSize, error);
    if (error) GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
    WclHandle* file = openFile(file_, WCL_GENERIC_READ);
    uint32_t sizeHigh = 7;
    EXPECT_EQ(zowclGetFileSize(file, &sizeHigh), 2576u);
    EXPECT_EQ(sizeHigh, 1u);
    // With nowhere to put the high word, the call fails rather than give a size that is too small.
    EXPECT_EQ(zowclGetFileSize(file, nullptr), WCL_FAILED);

    int32_t high = 7;
    EXPECT_EQ(zoWclSetFilePointer(file, 3, nullptr, WCL_FILE_BEGIN), 3u);
    // The target is exactly 2 to the 32nd, whose low word is 0. Without a place for the high word
    // the move is refused.
    EXPECT_EQ(zoWclSetFilePointer(file, -2576, nullptr, WCL_FILE_END), WCL_FAILED);
    EXPECT_EQ(zoWclSetFilePointer(file, 0, &high, WCL_FILE_CURRENT), 3u) << "the refused move was not made";
    EXPECT_EQ(high, 0);
    EXPECT_EQ(zoWclSetFilePointer(file, -1, &high, WCL_FILE_END), 2575u);
    EXPECT_EQ(high, 1);
    // From 0x100000A0F, going back 0x80000000 gives 0x80000A0F. An answer with its top bit set is
    // a valid position, not a failure.
    EXPECT_EQ(zoWclSetFilePointer(file, INT32_MIN, &high, WCL_FILE_CURRENT), 0x80000A0Fu);
    EXPECT_EQ(high, 0);

    EXPECT_EQ(zowclCreateFileMapping(file, nullptr, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(zowclCreateFileMappingW(file, nullptr, 0, 0, 0, nullptr), nullptr);
    EXPECT_TRUE(zoWclCloseHandle(file));
}

TEST_F(Files, ViewsOutliveTheirHandlesAndUnmapInAnyOrder) {
    WclHandle* file = openFile(file_, WCL_GENERIC_READ);
    WclHandle* mapping = zowclCreateFileMapping(file, nullptr, 0, 0, 1, nullptr);
    // A handle of the wrong kind is refused: a mapping is no file, and a file is neither a library
    // nor something to wait for.
    EXPECT_EQ(zowclCreateFileMapping(mapping, nullptr, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(zowclGetFileSize(mapping, nullptr), WCL_FAILED);
    EXPECT_EQ(zoWclGetProcAddress(file, "open"), nullptr);
    EXPECT_EQ(zoWclWaitForSingleObject(file, 1), WCL_FAILED);

    const uint8_t* views[3];
    // The size of 1 given to the mapping, and the 2 and 1 given here, do not narrow the view: all
    // five bytes are expected from the start.
    for (auto& view : views) view = static_cast<const uint8_t*>(zowclMapViewOfFile(mapping, 0, 0, 2, 1));
    EXPECT_TRUE(zoWclCloseHandle(mapping) && zoWclCloseHandle(file));
    // The second unmapping of a view must fail while others are still mapped, so the views cannot
    // share one address.
    for (int index : {1, 0, 2}) {
        EXPECT_EQ(Bytes(views[index], views[index] + 5), readFile(file_));
        EXPECT_EQ(zowclUnmapViewOfFile(views[index]), 1);
        EXPECT_EQ(zowclUnmapViewOfFile(views[index]), 0);
    }
}

TEST(Handles, AnUnknownTypeIsNotClosed) {
    EXPECT_EQ(zoWclCloseHandle(nullptr), 0);
    WclHandle* handle = HandleNew(7);
    // The refused close leaves the handle in being, so HandleDelete can still release it.
    EXPECT_EQ(zoWclCloseHandle(handle), 0);
    EXPECT_EQ(HandleDelete(handle), 1);
}

TEST(Handles, OnlyTheThreadDeleteTakesNullForDone) {
    for (const auto remove : {HandleDelete, FileMapDelete, EventDelete}) EXPECT_EQ(remove(nullptr), 0);
    EXPECT_EQ(ThreadDelete(nullptr), 1);
}

TEST(Libraries, EachLoadIsFreedByItsOwnHandle) {
    const TestModule module("relay_module");
    EXPECT_EQ(zoWclLoadLibrary("/no/such/library.so"), nullptr);
    WclHandle* first = zoWclLoadLibrary(module.file().c_str());
    WclHandle* second = zoWclLoadLibrary(module.file().c_str());
    // Freeing the first handle must leave the second able to find symbols. The second is then
    // released by zoWclCloseHandle, which has to unload the library just as zoWclFreeLibrary does.
    EXPECT_EQ(zoWclFreeLibrary(first), 1);
    EXPECT_NE(zoWclGetProcAddress(second, "CMI_GetEntryPoint"), nullptr);
    EXPECT_EQ(zoWclGetProcAddress(second, "absent"), nullptr);
    EXPECT_EQ(zoWclCloseHandle(second), 1);
    EXPECT_FALSE(module.isLoaded());

    sweepHeap([&](const HeapWatch&) {
        zoWclFreeLibrary(zoWclLoadLibrary(module.file().c_str()));
        zoWclCloseHandle(zoWclCreateEvent(nullptr, 0, 0, nullptr));
        EXPECT_FALSE(module.isLoaded());
    });
}

TEST_F(Files, ALibraryIsReportedWhereTheSearchPathHasItsName) {
    const TestModule module("relay_module");
    WclHandle* library = zoWclLoadLibrary(module.file().c_str());
    const Path namesake = folder_ / Path(module.file()).filename();
    // An empty file is enough: the answer comes from a search for the library's file name, not
    // from where it was loaded. With no search path set, the call answers 0.
    writeFile(namesake, {});

    char path[500];
    EXPECT_EQ(zowclGetModuleFileName(library, path, sizeof path), 0u);
    setenv("LD_LIBRARY_PATH", ("/nowhere:" + folder_.path().native()).c_str(), true);
    EXPECT_EQ(zowclGetModuleFileName(library, path, sizeof path), namesake.native().size());
    // The variable belongs to the process, so it must not stay set for later tests.
    unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(path, namesake);
    zoWclFreeLibrary(library);
}

TEST_F(Files, FindPathSkipsWhatItCannotUseAndCutsItsAnswer) {
    const std::string folder = folder_.path();
    // Empty entries, a missing directory and one without the file are passed over, and the
    // trailing slash is not doubled in the answer.
    EXPECT_EQ(findPath("::/nowhere:/usr::" + folder + "/:", "file"), file_);
    // The slashes would still lead to the folder, so it is the length that rules this entry out.
    // The next case shows that such an entry does not end the search.
    EXPECT_EQ(findPath(std::string(1025, '/') + folder, "file"), "none");
    EXPECT_EQ(findPath(std::string(3000, 'x') + ":" + folder, "file"), file_);
    // A buffer of 8 holds seven characters and the terminator, and the length returned is that of
    // the cut text.
    EXPECT_EQ(findPath(folder, "file", 8), folder.substr(0, 7));
    EXPECT_EQ(findPath(folder, "file", 0), "none");
    EXPECT_EQ(findPath(folder, ""), "none");
    EXPECT_EQ(findPath("", "file"), "none");
}

TEST_F(Files, FindPathNormalisesItsAnswer) {
    const std::string folder = folder_.path();
    create_directories(folder_ / "x/y");
    // A directory whose name ends in a backslash, for the last case below.
    create_directories(folder_ / "b\\");
    const Path before = std::filesystem::current_path();
    current_path(folder_.path());
    const std::string viaParent = "../" + folder_.path().filename().native();

    // Two leading slashes are kept but three become one. A ".." removes the name before it,
    // vanishes at the root, and stays where a relative path has nothing left to remove. "x/.."
    // leaves no directory at all, while "." keeps its "./". After a name ending in a backslash,
    // ".." is not folded.
    const std::pair<std::string, std::string> cases[] = {
        {folder + "//x/./y/../..", folder + "/file"},
        {"/" + folder, "/" + folder + "/file"},
        {"//" + folder, folder + "/file"},
        {"/usr/.." + folder, folder + "/file"},
        {"/.." + folder, folder + "/file"},
        {".", "./file"},
        {"x/..", "file"},
        {viaParent, viaParent + "/file"},
        {"x/../" + viaParent, viaParent + "/file"},
        {"b\\/..", "b\\/../file"},
    };
    for (const auto& [directory, expected] : cases) EXPECT_EQ(findPath(directory, "file"), expected);
    // The name is normalised together with its directory: "x/.." leaves nothing, which is written
    // as ".".
    EXPECT_EQ(findPath("x", ".."), ".");
    // Must come before the fixture removes the folder, which is the current directory until here.
    current_path(before);
}

}  // namespace
}  // namespace zoepcm::test
