/*
 * Checks how the library lists a folder of profiles and searches the list, also when files vanish,
 * become pipes, fail to open or are too many. The fixture points standIn at a temporary folder,
 * and paths in the system directory are led there by the open callback and by the opendir and
 * fstatat defined at the end. The closedir defined there runs a hook after each closed listing, so
 * a test can change the folder between listing and search. A list is made first and then queried:
 * its profiles are numbered from 1, and a null descriptor turns a query into a count.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zoepcm/lowlevel/profile_files.h>
#include <zoepcm/lowlevel/system.h>
#include <zoepcm/profile_search.h>

#include <functional>
#include <future>
#include <optional>

#include "engine/core/result.h"
#include "tests/profile/opened.h"
#include "tests/support/descriptors.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

constexpr std::string_view kSystemDirectory = "/usr/local/zorvik/lib/profiles/";

// Tests may not write to the system directory, so the running test's folder stands in for it.
std::string standIn;

// Both branches build the string from a bare pointer, so the view must run up to a terminator.
// With standIn set to /tmp/t/, the system directory followed by a.icc becomes /tmp/t/a.icc, and a
// path elsewhere comes back unchanged. standIn has to end in a slash, because the prefix that is
// cut off does.
std::string redirected(std::string_view path) {
    return path.starts_with(kSystemDirectory) ? standIn + path.substr(kSystemDirectory.size()).data()
                                              : path.data();
}

// Called each time the library has closed a listing, in the thread that listed.
std::function<void()> onClosedListing;

// Puts a named pipe in the place of a file.
void makePipeOf(const Path& file) {
    // mkfifo fails on a name that exists, so the file has to go first.
    std::filesystem::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
}

EngineCallbacks redirectingCallbacks() {
    EngineCallbacks callbacks{};
    // Only the path changes: the system's own open function gets a descriptor of the redirected
    // path, with the mode that the library asked for.
    callbacks.open = [](EngineContext* context, UserWord, const ProfileDescriptor* where, const char* mode) {
        const ProfileDescriptor instead = fileDescriptor(redirected(where->location));
        return moxSystem_FOPEN(context, 0, &instead, mode);
    };
    return callbacks;
}

class Search : public testing::Test {
protected:
    // The members are initialised before this body runs, so directory already names the temporary
    // folder.
    Search() { standIn = directory; }
    ~Search() override {
        // The hook refers to locals of the test body, which have ended by now. It is cleared first
        // so that no listing closed during the cleanup can call it.
        onClosedListing = nullptr;
        // This body runs before the members are destroyed, so the context that the list was made
        // with still exists. In a test that made no list here, the pointer is still null.
        MOX_DisposeProfileEnumerator(context, list);
    }

    // The word at header byte 4 and the manufacturer are the same for each of these profiles, so a
    // test tells them apart by file name and model.
    void addMonitor(const std::string& name, std::string_view model) {
        writeFile(folder / name,
                  matrixProfile().headerWord(4, signature("MXCM")).device("ZORV", model).build());
    }

    static ProfileSearchSpec anyProfile() {
        // The empty braces leave the attributes zero, which is not their wildcard, so the next
        // line fills them with the value that is. Tests start from this and narrow single fields.
        ProfileSearchSpec wanted{1, MOX_SEARCH_ANY, MOX_SEARCH_ANY, MOX_SEARCH_ANY, MOX_SEARCH_ANY, {}};
        std::ranges::fill(wanted.attributes, MOX_SEARCH_ANY_ATTRIBUTE);
        return wanted;
    }

    // The number of the wanted match is passed by value: the library gets the address of a copy,
    // and whatever it writes there does not reach the test.
    EngineError search(const ProfileSearchSpec& wanted, uint32_t n) {
        return MOX_GetProfileSpecificDescriptor(context, list, &n, &wanted, &found);
    }

    std::string foundName() const { return Path(found.location).filename(); }

    // The answer of a listing of the folder, and the number of profiles in it.
    std::pair<EngineError, uint32_t> listFolder(EngineContext* lister) const {
        // Starts as null so that the disposal below has a defined pointer even when the listing
        // fails. In that case the count stays 0, and callers compare the pair with an error and 0.
        ProfileEnumerator* listed = nullptr;
        const EngineError error = MOX_GetProfileEnumerator(lister, &listed, directory.c_str());
        uint32_t count = 0;
        if (error == MOX_OK) MOX_GetProfileDescriptor(lister, listed, &count, nullptr);
        MOX_DisposeProfileEnumerator(lister, listed);
        return {error, count};
    }

    TestContext context{redirectingCallbacks()};
    TemporaryFolder folder;
    // Joining with an empty name adds the closing slash, which standIn and the tests that append a
    // name depend on. It is built from folder, so it must be declared after it.
    std::string directory = folder / "";
    ProfileEnumerator* list = nullptr;
    ProfileDescriptor found{};
};

TEST_F(Search, ListsOnlyProfilesWhosePathsFit) {
    EXPECT_EQ(MOX_GetProfileEnumerator(context, &list, (directory + "missing/").c_str()), MOX_ERR_FILE);
    writeFile(folder / "notes.txt", Bytes(200, 'x'));
    EXPECT_EQ(MOX_GetProfileEnumerator(context, &list, directory.c_str()), MOX_ERR_NONE_FOUND);

    // Directory and name together make a path of 255 bytes: a directory of 20 bytes gives a name
    // of 235. One more letter makes 256, and that profile must be left out of the list without
    // spoiling the others.
    const std::string longest(255 - directory.size(), 'n');
    for (const std::string& name : {std::string("short"), longest, longest + "n"}) addMonitor(name, "modl");
    ASSERT_EQ(MOX_GetProfileEnumerator(context, &list, directory.c_str()), MOX_OK);
    uint32_t count = 0;
    ASSERT_EQ(MOX_GetProfileDescriptor(context, list, &count, nullptr), MOX_OK);
    // A multiset, so that a profile listed twice would show as a difference.
    std::multiset<std::string> names;
    for (uint32_t i = 1; i <= count; ++i) {
        ASSERT_EQ(MOX_GetProfileDescriptor(context, list, &i, &found), MOX_OK);
        EXPECT_EQ(Opened(context, found, found.mode).error(), MOX_OK);
        names.insert(foundName());
    }
    EXPECT_EQ(names, (std::multiset<std::string>{"short", longest}));
    // Two profiles were listed, so number 3 lies outside the list itself and is a parameter error.
    // A number within the list but beyond its matches gives MOX_ERR_NONE_FOUND instead, as the
    // test of header fields shows.
    EXPECT_EQ(search(anyProfile(), 3), MOX_ERR_PARAMETER);
}

// A file that turns into a profile while the folder is listed may be listed or not, but it takes the place
// of no profile that was there all along. The first file that the listing opens fails once, as a file being
// written or swapped does, and reads as a profile when it is opened again; the folder's order does not
// matter.
TEST_F(Search, KeepsEveryProfileThatStaysWhenAnotherBecomesOneDuringTheListing) {
    for (const char* name : {"a", "b", "c"}) addMonitor(name, "modl");
    struct FirstOpenFails {
        std::string failed;
    } opens;
    EngineCallbacks callbacks{};
    // The user word carries the address of opens to the callback, which is how the callback
    // remembers between calls that it has failed once.
    callbacks.fileUser = reinterpret_cast<UserWord>(&opens);
    callbacks.open = [](EngineContext* opener, UserWord user, const ProfileDescriptor* where,
                        const char* mode) -> void* {
        std::string& failed = reinterpret_cast<FirstOpenFails*>(user)->failed;
        // An empty name means that nothing has failed yet. The first open records its file and
        // fails; from then on each open, of that file too, goes to the system.
        if (failed.empty()) {
            failed = Path(where->location).filename();
            return nullptr;
        }
        return moxSystem_FOPEN(opener, 0, where, mode);
    };
    TestContext lister(callbacks);
    ProfileEnumerator* listed = nullptr;
    ASSERT_EQ(MOX_GetProfileEnumerator(lister, &listed, directory.c_str()), MOX_OK);
    uint32_t count = 0;
    MOX_GetProfileDescriptor(lister, listed, &count, nullptr);
    std::set<std::string> names;
    for (uint32_t i = 1; i <= count; ++i) {
        MOX_GetProfileDescriptor(lister, listed, &i, &found);
        names.insert(foundName());
    }
    MOX_DisposeProfileEnumerator(lister, listed);
    ASSERT_FALSE(opens.failed.empty());
    std::set<std::string> stayed{"a", "b", "c"};
    // If the folder yields b first, b is the one that failed, and only a and c have to be in the
    // list.
    stayed.erase(opens.failed);
    for (const std::string& name : stayed) EXPECT_TRUE(names.contains(name)) << name << " left out";
}

TEST_F(Search, PassesOverANamedPipeThatNoOneWrites) {
    addMonitor("profile", "modl");
    const Path pipe = folder / "pipe";
    // Opening a pipe to read normally waits until someone opens it to write, so a listing that
    // simply opened each file would hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    TestContext plain;
    // With the default file callbacks, and with a caller's own.
    for (EngineContext* lister : {static_cast<EngineContext*>(plain), static_cast<EngineContext*>(context)}) {
        EXPECT_EQ(withoutWaitingOn(pipe, [&] { return listFolder(lister); }), (std::pair{MOX_OK, 1U}));
    }
}

// Anyone who may write to the folder may change it between the listing and the search.
TEST_F(Search, PassesOverAListedProfileThatBecameAPipeOrWentAway) {
    for (const char* name : {"a", "b", "c"}) addMonitor(name, "modl");
    // The list is made while all three are profiles, so it still holds b and c when they are gone.
    // Both searchers below use this one list, and each must count only a.
    ASSERT_EQ(MOX_GetProfileEnumerator(context, &list, directory.c_str()), MOX_OK);
    makePipeOf(folder / "b");
    std::filesystem::remove(folder / "c");
    ProfileSearchSpec wanted = anyProfile();
    wanted.model = signature("modl");
    TestContext plain;
    for (EngineContext* searcher :
         {static_cast<EngineContext*>(plain), static_cast<EngineContext*>(context)}) {
        const auto matches = withoutWaitingOn(folder / "b", [&] {
            uint32_t count = 0;
            return std::pair{MOX_GetProfileSpecificDescriptor(searcher, list, &count, &wanted, nullptr),
                             count};
        });
        EXPECT_EQ(matches, (std::pair{MOX_OK, 1U}));
    }
}

// A device may act when it is opened, and a session leader without a terminal takes the first it opens.
TEST_F(Search, OpensNothingButRegularFilesAndTakesNoTerminal) {
    addMonitor("profile", "modl");
    const Terminal terminal;
    // Without pseudo-terminals, only the pipe and the folder are tried.
    const bool hasTerminal = !terminal.path().empty();
    const Path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The links carry the name of a profile but lead to a pipe and a terminal, so neither the name
    // nor the fact that it is a link tells what would be opened.
    std::filesystem::create_symlink(pipe, folder / "pipe.icc");
    if (hasTerminal) std::filesystem::create_symlink(terminal.path(), folder / "terminal.icc");
    std::filesystem::create_directory(folder / "folder.icc");
    // Watches the pipe itself, which is what would be opened through either of its two names.
    OpenWatch pipeOpens(pipe);
    std::optional<OpenWatch> terminalOpens;
    if (hasTerminal) terminalOpens.emplace(terminal.path());
    TestContext plain;
    // With the default file callbacks, and with a caller's own.
    for (EngineContext* lister : {static_cast<EngineContext*>(plain), static_cast<EngineContext*>(context)}) {
        if (hasTerminal) {
            // Run apart from the listing below, because here the question is only whether the
            // terminal gets taken, not what the listing answers.
            EXPECT_FALSE(terminal.isTakenBy([&] { listFolder(lister); }));
        }
        EXPECT_EQ(listFolder(lister), (std::pair{MOX_OK, 1U}));
        EXPECT_FALSE(pipeOpens.sawOpen());
        if (hasTerminal) {
            EXPECT_FALSE(terminalOpens->sawOpen());
        }
    }
}

// Enough profiles that the list must grow while the folder is read.
TEST_F(Search, ReportsALackOfMemoryInsteadOfSkippingAProfile) {
    constexpr uint32_t kProfiles = 40;
    for (uint32_t number = 0; number < kProfiles; ++number) addMonitor(std::to_string(number), "modl");
    writeFile(folder / "notes.txt", Bytes(200, 'x'));
    ProfileSearchSpec wanted = anyProfile();
    wanted.model = signature("modl");
    TestContext plain;
    // Each run makes, counts and searches a fresh list. An error may end a run early, but a run
    // that gets through must count all 40 profiles twice: a smaller count with MOX_OK would mean
    // that a failed allocation was taken for a file that is no profile.
    sweepAllocations(plain, [&] {
        ProfileEnumerator* listed = nullptr;
        TRY(MOX_GetProfileEnumerator(plain, &listed, directory.c_str()));
        uint32_t count = 0;
        EXPECT_EQ(MOX_GetProfileDescriptor(plain, listed, &count, nullptr), MOX_OK);
        EXPECT_EQ(count, kProfiles);
        const EngineError searched =
            MOX_GetProfileSpecificDescriptor(plain, listed, &count, &wanted, nullptr);
        // The list goes before the search's error is passed on, since TRY leaves the lambda and
        // the list would otherwise remain allocated.
        MOX_DisposeProfileEnumerator(plain, listed);
        TRY(searched);
        EXPECT_EQ(count, kProfiles);
        return MOX_OK;
    });
}

// A caller may give only alloc and free, and what they hand out is no business of the C library's realloc.
// Here each block lies 16 bytes into what malloc gave, so that realloc would refuse it.
TEST_F(Search, GrowsTheListThroughTheCallersAllocAndFreeAlone) {
    constexpr uint32_t kProfiles = 40;
    for (uint32_t number = 0; number < kProfiles; ++number) addMonitor(std::to_string(number), "modl");
    constexpr size_t kOffset = 16;
    // Blocks handed out and not yet given back. The callbacks reach it through the user word.
    size_t live = 0;
    EngineCallbacks callbacks{};
    callbacks.memoryUser = reinterpret_cast<UserWord>(&live);
    callbacks.alloc = [](UserWord user, uint32_t size) -> void* {
        // A request for 100 bytes takes 116 from malloc and returns the address 16 bytes in. The
        // free callback goes back by the same 16, so the two must use the same offset.
        auto* block = static_cast<uint8_t*>(std::malloc(size + kOffset));
        if (!block) return nullptr;
        ++*reinterpret_cast<size_t*>(user);
        return block + kOffset;
    };
    callbacks.free = [](UserWord user, void* block) {
        // Null was never counted and has no block before it, so it must not reach the lines below.
        if (!block) return;
        --*reinterpret_cast<size_t*>(user);
        std::free(static_cast<uint8_t*>(block) - kOffset);
    };
    const uint32_t version = MOX_ENGINE_VERSION;
    EngineContext* own = nullptr;
    ASSERT_EQ(MOX_Initialize(&version, &callbacks, &own), MOX_OK);
    ProfileEnumerator* listed = nullptr;
    EXPECT_EQ(MOX_GetProfileEnumerator(own, &listed, directory.c_str()), MOX_OK);
    uint32_t count = 0;
    EXPECT_EQ(MOX_GetProfileDescriptor(own, listed, &count, nullptr), MOX_OK);
    EXPECT_EQ(count, kProfiles);
    MOX_DisposeProfileEnumerator(own, listed);
    EXPECT_EQ(MOX_Terminate(own), MOX_OK);
    // The context was itself made with these callbacks, so the count can be checked only after it
    // has been terminated.
    EXPECT_EQ(live, 0U);
}

// A lack of descriptors says nothing about the files, but a file that fails for its own reasons is no
// profile.
TEST_F(Search, ReportsALackOfFileDescriptorsInsteadOfSkippingProfiles) {
    for (const char* name : {"a", "b", "c", "locked"}) addMonitor(name, "modl");
    chmod((folder / "locked").c_str(), 0);
    std::filesystem::create_symlink(folder / "gone", folder / "dangling");
    // A user such as root can read the file despite its mode of 0. The expected number is
    // therefore 4 there and 3 elsewhere; the link to a missing file never counts.
    const uint32_t readable = 3 + (access((folder / "locked").c_str(), R_OK) == 0);
    TestContext plain;
    ASSERT_EQ(listFolder(plain), (std::pair{MOX_OK, readable}));
    ProfileEnumerator* listed = nullptr;
    ASSERT_EQ(MOX_GetProfileEnumerator(plain, &listed, directory.c_str()), MOX_OK);
    ProfileSearchSpec wanted = anyProfile();
    wanted.model = signature("modl");
    uint32_t count = 0;
    EXPECT_EQ(MOX_GetProfileSpecificDescriptor(plain, listed, &count, &wanted, nullptr), MOX_OK);
    EXPECT_EQ(count, readable);
    {
        // The list was made before the limit, so what fails now is opening the listed files. Both
        // forms of the search, the count and the request for one match, must report it rather than
        // find nothing.
        const DescriptorLimit none(0);
        EXPECT_EQ(MOX_GetProfileSpecificDescriptor(plain, listed, &count, &wanted, nullptr), MOX_ERR_FILE);
        uint32_t first = 1;
        EXPECT_EQ(MOX_GetProfileSpecificDescriptor(plain, listed, &first, &wanted, &found), MOX_ERR_FILE);
    }
    MOX_DisposeProfileEnumerator(plain, listed);
    {
        // Enough for the folder, and none for a file.
        const DescriptorLimit one(1);
        EXPECT_EQ(listFolder(plain).first, MOX_ERR_FILE);
    }
}

// An enumerator counts its profiles in 16 bits. The folder's files are empty, and callbacks read each as
// the same profile without opening it, so that the listing costs little more than reading the folder.
TEST_F(Search, RefusesAFolderOfMoreProfilesThanAListCanCount) {
    // Static, so that the callbacks can use it without capturing anything.
    static const Bytes profile = matrixProfile().build();
    struct Reading {
        size_t position = 0;
    };
    EngineCallbacks sameProfile{};
    sameProfile.open = [](EngineContext*, UserWord, const ProfileDescriptor*, const char*) -> void* {
        return new Reading;
    };
    sameProfile.close = [](EngineContext*, UserWord, void* file) {
        delete static_cast<Reading*>(file);
        return 0;
    };
    sameProfile.read = [](EngineContext*, UserWord, void* buffer, uint32_t size, uint32_t count, void* file) {
        size_t& position = static_cast<Reading*>(file)->position;
        // Like fread, this gives whole items only. With 10 bytes left and items of 4 bytes, a
        // request for 5 yields 2 items, and the position moves on by 8.
        const uint32_t whole =
            static_cast<uint32_t>(std::min<size_t>(count, (profile.size() - position) / size));
        std::copy_n(profile.begin() + static_cast<ptrdiff_t>(position), whole * size,
                    static_cast<uint8_t*>(buffer));
        position += whole * size;
        return whole;
    };
    sameProfile.seek = [](EngineContext*, UserWord, void* file, int32_t offset, int32_t origin) {
        const size_t base = origin == SEEK_END   ? profile.size()
                            : origin == SEEK_CUR ? static_cast<Reading*>(file)->position
                                                 : 0;
        // A negative offset wraps when it is cast, and the sum wraps back: 500 bytes and an offset
        // of -4 from the end give 496.
        static_cast<Reading*>(file)->position = base + static_cast<size_t>(offset);
        return 0;
    };
    sameProfile.tell = [](EngineContext*, UserWord, void* file) {
        return static_cast<int32_t>(static_cast<Reading*>(file)->position);
    };
    TestContext lister(sameProfile);

    const auto addFiles = [&](unsigned from, unsigned to) {
        for (unsigned number = from; number < to; ++number) {
            const int file =
                open((folder / std::to_string(number)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(file, 0);
            close(file);
        }
    };
    // Creates the files 0 to 65534, which are 65535 in number and the highest count that 16 bits
    // hold. The single file added afterwards makes 65536, which would wrap to 0.
    addFiles(0, UINT16_MAX);
    EXPECT_EQ(listFolder(lister), (std::pair{MOX_OK, uint32_t{UINT16_MAX}}));
    addFiles(UINT16_MAX, UINT16_MAX + 1);
    EXPECT_EQ(listFolder(lister), (std::pair{MOX_ERR_LAYOUT, 0U}));
    // Starts at 1 so that the 0 expected below must have been written by the failing call.
    uint16_t count = 1;
    EXPECT_EQ(CountProfiles(lister, &count, directory.c_str()), MOX_ERR_LAYOUT);
    EXPECT_EQ(count, 0);
}

TEST_F(Search, CountsProfilesAndDescribesAsManyAsAreAskedFor) {
    for (const char* name : {"a", "b", "c"}) addMonitor(name, "modl");
    uint16_t count = 0;
    ProfileDescriptor descriptors[3] = {};
    EXPECT_EQ(CountProfiles(context, &count, directory.c_str()), MOX_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(GetProfileDescriptors(context, descriptors, 2, directory.c_str()), MOX_OK);
    // Two descriptors were asked for, so the second is filled and answers -1, while the third is
    // still zeroed and answers 0. A call that wrote past the requested number would change the
    // latter.
    EXPECT_EQ(HasICMagic(context, &descriptors[1]), -1);
    EXPECT_EQ(HasICMagic(context, &descriptors[2]), 0);
}

TEST_F(Search, MatchesHeaderFieldsAndSkipsWhatDoesNotOpen) {
    addMonitor("first", "aaaa");
    addMonitor("second", "bbbb");
    // The word at byte 60 fills bytes 60 to 63 of the header. The attributes start at byte 56, so
    // the 2 lands in byte 63, which is the attribute with index 7 in the search below.
    writeFile(folder / "glossy", matrixProfile().headerWord(60, 2).build());
    // Shares manufacturer and model with the first profile, so only its version can keep it out of
    // the count of 2 below.
    writeFile(folder / "broken", matrixProfile().device("ZORV", "aaaa").version(0x09000000).build());
    ASSERT_EQ(MOX_GetProfileEnumerator(context, &list, directory.c_str()), MOX_OK);

    ProfileSearchSpec wanted = anyProfile();
    uint32_t n = 1;
    EXPECT_EQ(MOX_GetProfileSpecificDescriptor(context, list, &n, &wanted, nullptr), MOX_OK);
    wanted.attributes[7] = 2;
    ASSERT_EQ(search(wanted, 1), MOX_OK);
    EXPECT_EQ(foundName(), "glossy");

    wanted = anyProfile();
    wanted.manufacturer = signature("ZORV");
    ASSERT_EQ(MOX_GetProfileSpecificDescriptor(context, list, &n, &wanted, nullptr), MOX_OK);
    EXPECT_EQ(n, 2U);
    EXPECT_EQ(search(wanted, 2), MOX_OK);
    // The list holds at least three profiles, of which two match, so 3 is a valid number without a
    // match. Number 0 is refused outright, as counting starts at 1.
    EXPECT_EQ(search(wanted, 3), MOX_ERR_NONE_FOUND);
    EXPECT_EQ(search(wanted, 0), MOX_ERR_PARAMETER);
    wanted.version = 2;
    EXPECT_EQ(search(wanted, 1), MOX_ERR_CONFIGURATION);
}

TEST_F(Search, FindsTheMonitorProfileByTheBestModel) {
    // The private tag names the model "mine" in its word 64. No monitor of that model exists at
    // first, so the fallback is seen before the match.
    const Bytes printer =
        matrixProfile().tag("qxmI", privateInfoTag(0x01060000, {{64, signature("mine")}}, 66)).build();
    ProfileDescriptor naming = memoryDescriptor(printer);
    // The two calls name no folder: they look in the system directory, which context leads to the
    // temporary one.
    const auto expectFound = [&](const char* generic, const char* named) {
        EXPECT_EQ(MOX_GetGenericMonitorProfileDescriptor(context, &found), MOX_OK);
        EXPECT_EQ(foundName(), generic);
        EXPECT_EQ(GetDefaultProfileDesc(context, &naming, &found), MOX_OK);
        EXPECT_EQ(foundName(), named);
    };
    addMonitor("other", "Z001");
    EXPECT_EQ(MOX_GetGenericMonitorProfileDescriptor(context, &found), MOX_ERR_NONE_FOUND);
    addMonitor("digits", "Z000");
    expectFound("digits", "digits");
    // The length is given because a view made from the literal alone would end at the first zero
    // byte and hold one letter.
    addMonitor("bare", {"Z\0\0\0", 4});
    // The two calls differ in their fallback: the generic one now prefers the model that ends in
    // zero bytes, while the one with a named but absent model stays with the digits.
    expectFound("bare", "digits");
    addMonitor("mine", "mine");
    expectFound("bare", "mine");
}

// The call lists the folder and then searches the list, and the folder may change in between.
TEST_F(Search, FindsTheMonitorProfileWhenTheBestBecameAPipeAfterTheListing) {
    addMonitor("digits", "Z000");
    addMonitor("bare", {"Z\0\0\0", 4});
    int closedListings = 0;
    onClosedListing = [&] {
        // Only the first closed listing swaps the file, at which point the list already holds the
        // profile. The count of 1 checked below shows that the call did not list the folder anew
        // to find the other one.
        if (++closedListings == 1) makePipeOf(folder / "bare");
    };
    const EngineError error = withoutWaitingOn(
        folder / "bare", [&] { return MOX_GetGenericMonitorProfileDescriptor(context, &found); });
    EXPECT_EQ(closedListings, 1);
    ASSERT_EQ(error, MOX_OK);
    EXPECT_EQ(foundName(), "digits");
}

TEST_F(Search, TakesTheNamedMonitorModelOnlyFromABlockThatHoldsAllOfItsWords) {
    addMonitor("digits", "Z000");
    addMonitor("mine", "mine");
    // The data starts at byte 12, and word 64 takes its bytes 256 to 259. A length of 260 thus
    // holds the name itself, but the block has 66 words, or 264 bytes, and a shorter one is
    // ignored as a whole.
    for (const uint32_t length : {260U, 261U, 262U, 263U, 264U}) {
        Bytes info = privateInfoTag(0x01060000, {{64, signature("mine")}}, 66);
        // The length field and the real size of the tag change together, so the block is short but
        // consistent.
        writeWord(info, 8, length);
        info.resize(12 + length);
        const Bytes printer = matrixProfile().tag("qxmI", info).build();
        ProfileDescriptor naming = memoryDescriptor(printer);
        ASSERT_EQ(GetDefaultProfileDesc(context, &naming, &found), MOX_OK);
        EXPECT_EQ(foundName(), length < 264 ? "digits" : "mine") << length << " bytes";
    }
}

TEST_F(Search, NamesTemplatesAfterThoseThatExist) {
    char path[MOX_LOCATION_SIZE];
    findSystemDirectory(path);
    EXPECT_STREQ(path, "/usr/local/zorvik/");
    // The directory has 31 characters, and the size must also cover the terminator: 31 is too
    // short and 32 is enough.
    EXPECT_EQ(MOX_GetSysProfilePath(context, path, kSystemDirectory.size()), MOX_ERR_BUFFER_TOO_SHORT);
    ASSERT_EQ(MOX_GetSysProfilePath(context, path, kSystemDirectory.size() + 1), MOX_OK);
    addMonitor("template.000", "modl");
    ASSERT_EQ(GetExtension(context, path), MOX_OK);
    EXPECT_EQ(path, std::string(kSystemDirectory) + "template.001");

    // A reference into the context, so the assignment below moves the engine's own counter.
    uint16_t& counter = static_cast<EngineContext*>(context)->templateCounter;
    EXPECT_EQ(counter, 1);
    counter = 999;
    addMonitor("template.999", "modl");
    ProfileRecord* profile = nullptr;
    // The names from 001 to 998 are free, yet the call fails: the search for a name goes on from
    // the counter and does not start again at 0.
    EXPECT_EQ(MOX_CreateTemplateProfile(context, IC_CLASS_LINK, IC_SPACE_RGB, &profile), MOX_ERR_FILE);
}

}  // namespace
}  // namespace zoepcm::test

// The library lists directories and asks what their files are without callbacks, so these take the place of
// the C library's functions.
extern "C" DIR* opendir(const char* name) {
    // Calling opendir here would call this function again, so the folder is opened by hand. The
    // stream takes over the descriptor, and closedir closes it too.
    const int file = open(zoepcm::test::redirected(name).c_str(), O_RDONLY | O_DIRECTORY);
    return file < 0 ? nullptr : fdopendir(file);
}

extern "C" int closedir(DIR* listing) {
    // RTLD_NEXT finds the definition after this one, which is the C library's. It is looked up
    // once, at the first call.
    static const auto closeListing = reinterpret_cast<int (*)(DIR*)>(dlsym(RTLD_NEXT, "closedir"));
    const int result = closeListing(listing);
    // The hook runs only after the real close, so a change that it makes comes after the whole
    // folder has been read.
    if (zoepcm::test::onClosedListing) zoepcm::test::onClosedListing();
    return result;
}

extern "C" int fstatat(int folder, const char* path, struct stat* status, int flags) {
    // The system call is made directly because fstatat would lead back here. Its name depends on
    // the architecture; either way it returns -1 and sets errno on failure, as callers of the C
    // function expect.
    const std::string instead = zoepcm::test::redirected(path);
#ifdef SYS_newfstatat
    return static_cast<int>(syscall(SYS_newfstatat, folder, instead.c_str(), status, flags));
#else
    return static_cast<int>(syscall(SYS_fstatat64, folder, instead.c_str(), status, flags));
#endif
}
