// Opens a profile in both modes, asks it everything, edits it, saves it and opens what was saved.
#include <zoepcm/engine.h>

#include "tests/fuzz/profile_input.h"
#include "tests/fuzz/tag_readers.h"
#include "tests/fuzz/unreliable_engine.h"
#include "tests/support/profile_builder.h"

namespace zoepcm::test {
namespace {

// Random profiles number their sequences and PI tables from 1 and file their private data under 1;
// tables of centers have a tag signature as id.
constexpr uint32_t kPrivateIds[] = {1, 2, 3, IC_TAG_A2B0};

// Runs edits and queries on one open profile. It holds references to the choices and the tags and
// a plain pointer to the profile, so all of them must outlive it. The tags are those of the input
// and don't follow the edits, so a removed tag is still asked for.
class Inspection {
public:
    Inspection(Choices& choose, EngineContext* context, ProfileRecord* profile, const std::vector<Tag>& tags)
        : choose_(choose), context_(context), profile_(profile), tags_(tags) {}

    void readEverything() {
        ProfileInfo header;
        observe(MOX_GetProfileInfo(context_, profile_, &header));
        observe(MOX_ValidateProfile(context_, profile_));
        readTags();
        readTexts();
        readNamedColors();
        fetch([&](void* buffer, uint32_t* size) {
            return MOX_GetPrivateInfo(context_, profile_, buffer, size);
        });
        for (const uint32_t id : kPrivateIds) readPrivateItems(id);
        callTagReaders(choose_, context_, profile_);
    }

    // The edits carry the profile's own hostile bytes, in either byte order.
    void edit() {
        // The first tag is the one changed, the second supplies the bytes or is the target of a
        // reference. The two may be the same.
        const ICSignature tag = chooseTag();
        const ICSignature donor = chooseTag();
        // Stays empty if the donor tag is missing or has no size, and the edit then runs with zero
        // bytes.
        Bytes data = fetch([&](void* buffer, uint32_t* size) {
            return MOX_GetProfileTag(context_, profile_, buffer, donor, size);
        });
        // Takes the bytes as the input had them, even if an earlier edit changed that tag in the
        // engine.
        if (choose_.oneIn(4) && !tags_.empty()) data = choose_.among(tags_).bytes;
        // Drops up to 64 leading bytes, so that later fields land where the type or the counts are
        // expected. The added one lets a tag of 10 bytes lose all 10.
        if (choose_.oneIn(2))
            data = Bytes(data.begin() + choose_.below(std::min<size_t>(data.size(), 64) + 1), data.end());
        observe(apply(tag, donor, data));
    }

private:
    ICSignature chooseTag() {
        // One time in four a name from the fixed list is used although tags exist, so edits also
        // reach tags that the profile lacks.
        if (!tags_.empty() && !choose_.oneIn(4)) return signature(choose_.among(tags_).name);
        return signature(choose_.among({"desc", "A2B0", "qxmI", "qxmP", "qxmT", "qxmD", "ncl2", "more"}));
    }

    EngineError apply(ICSignature tag, ICSignature other, const Bytes& bytes) {
        const uint8_t* data = bytes.data();
        const uint32_t size = bytes.size();
        // One number serves as word offset, operation count, id or major version, depending on the
        // edit drawn below.
        const uint32_t number = choose_.mostlyBelow(8);
        switch (choose_.below(9)) {
        case 0: return MOX_SetProfileTag(context_, profile_, data, tag, size);
        // Writes at a word boundary: a number of 3 starts at byte 12.
        case 1: return MOX_SetPartialProfileTag(context_, profile_, data, tag, 4 * number, size);
        case 2: return MOX_SetProfileTagReference(context_, profile_, other, tag);
        case 3: return MOX_RemoveProfileTag(context_, profile_, tag);
        case 4: return MOX_SetPrivateInfo(context_, profile_, data, size);
        case 5: return MOX_SetPrivateSequence(context_, profile_, 1, number, IC_SPACE_LAB, data, size);
        case 6: return MOX_SetPITable(context_, profile_, number, data, size);
        case 7: return MOX_SetPrivateData(context_, profile_, number, data, size);
        default: return changeHeader(number);
        }
    }

    EngineError changeHeader(uint32_t majorVersion) {
        // Zeroed because the result of the query is not checked: if it fails without writing, the
        // header set below is zeros but for version and size.
        ProfileInfo header{};
        MOX_GetProfileInfo(context_, profile_, &header);
        // The major version is the top byte, so 4 becomes 0x04000000.
        header.version = majorVersion << 24;
        header.size = choose_.extremeWord();
        return MOX_SetProfileInfo(context_, profile_, &header);
    }

    // Asks for the size, then for the bytes into a buffer that is too short and into one of just that size.
    Bytes fetch(const std::function<EngineError(void*, uint32_t*)>& get) {
        uint32_t whole = 0;
        // A size of zero ends here, which also keeps the remainder below from dividing by zero.
        if (observe(get(nullptr, &whole)) != MOX_OK || observe(whole) == 0) return {};
        Bytes buffer;
        // With shortSize_ 200 and a whole of 150 the first size is 1 + 50 = 51. The result lies
        // between 1 and whole, so the first buffer is never empty. The loop variable is a copy
        // that the call may overwrite.
        for (uint32_t size : {1 + shortSize_ % whole, whole}) {
            // A new zeroed buffer for each round, so that nothing from the short round remains in
            // the result. If the last call fails without writing, the caller gets zeros of the
            // full length.
            buffer = Bytes(size);
            observe(get(buffer.data(), &size));
        }
        observe(buffer);
        return buffer;
    }

    void readTags() {
        for (const Tag& stored : tags_) {
            const ICSignature tag = signature(stored.name);
            uint32_t index = 0;
            observe(MOX_GetIndexProfileTag(context_, profile_, &index, &tag));
            fetch([&](void* buffer, uint32_t* size) {
                return MOX_GetProfileTag(context_, profile_, buffer, tag, size);
            });
            // Between 1 and 256 bytes from partOffset_ on, a range that may run past the tag's end
            // or start behind it.
            Bytes part(1 + shortSize_);
            uint32_t size = part.size();
            observe(MOX_GetPartialProfileTag(context_, profile_, part.data(), tag, partOffset_, &size));
        }
    }

    void readTexts() {
        for (const char* name : {"desc", "cprt", "dmnd", "dmdd", "vued"}) {
            for (const uint32_t kind : {MOX_TEXT_ASCII, MOX_TEXT_UNICODE, MOX_TEXT_SCRIPTCODE}) {
                fetch([&](void* buffer, uint32_t* size) {
                    // Each call gets its own copy, since it receives a pointer and could otherwise
                    // change the locale that later calls ask for.
                    uint32_t code = locale_;
                    return MOX_GetTagText(context_, profile_, signature(name), kind, size, &code, buffer);
                });
            }
        }
    }

    void readNamedColors() {
        NamedProfileInfo info{};
        if (observe(MOX_GetNamedProfileInfo(context_, profile_, &info)) != MOX_OK) return;
        constexpr uint32_t kCount = 3;
        // Next to 1 and the count itself stands an arbitrary number, so that one list can mix
        // indexes that exist with one that doesn't.
        uint32_t indexes[kCount] = {1, info.colorCount, partOffset_};
        ColorName names[kCount] = {};
        uint16_t connection[kCount][4], device[kCount][4];
        uint16_t wideConnection[kCount][MOX_MAX_CHANNELS], wideDevice[kCount][MOX_MAX_CHANNELS];
        observe(MOX_GetIndexNamedColorValue(context_, profile_, indexes, connection, device, kCount));
        observe(
            MOX_GetIndexNamedColorValueExt(context_, profile_, indexes, wideConnection, wideDevice, kCount));
        // Turns the indexes into names, which the two lookups by name and the way back to indexes
        // then use. If this fails without writing, they run on the zeroed names.
        observe(MOX_ConvertIndexToColorName(context_, profile_, indexes, names, kCount));
        observe(MOX_GetNamedColorValue(context_, profile_, names, connection, device, kCount));
        observe(MOX_GetNamedColorValueExt(context_, profile_, names, wideConnection, wideDevice, kCount));
        observe(MOX_ConvertColorNameToIndex(context_, profile_, names, indexes, kCount));
    }

    void readPrivateItems(uint32_t id) {
        fetch([&](void* buffer, uint32_t* size) {
            return MOX_GetPITable(context_, profile_, id, buffer, size);
        });
        fetch([&](void* buffer, uint32_t* size) {
            return MOX_GetPrivateData(context_, profile_, id, buffer, size);
        });
        PrivateSequenceInfo sequence;
        // The sequence info may be read only after success, as it is not initialized.
        if (observe(MOX_GetPrivateSequenceInfo(context_, profile_, id, &sequence)) != MOX_OK) return;
        fetch([&](void* buffer, uint32_t* size) {
            return MOX_GetPrivateSequence(context_, profile_, id, buffer, size, &sequence.colorSpace);
        });
        // The last operation, besides the first three places. A count of 2 gives 0, 1, 2 and 1,
        // where 2 is past the end; a count of 0 wraps around to the largest index.
        for (const uint32_t index : {0U, 1U, 2U, sequence.operationCount - 1}) {
            OperationInfo operation;
            uint32_t offset = 0;
            observe(MOX_GetOperationInfo(context_, profile_, id, index, &operation, &offset));
            fetch([&](void* buffer, uint32_t* size) {
                return MOX_GetOperationParms(context_, profile_, id, index, buffer, size);
            });
        }
    }

    Choices& choose_;
    EngineContext* context_;
    ProfileRecord* profile_;
    const std::vector<Tag>& tags_;
    // These three draw from choose_, so they must be declared after it. Their order decides which
    // choice each one gets, and reordering them changes what a stored input does.
    uint32_t shortSize_ = choose_.byte();
    uint32_t partOffset_ = choose_.mostlyBelow(64);
    uint32_t locale_ = choose_.among({0U, signature("deDE"), signature("enAU"), signature("jaJP")});
};

uint32_t tagCount(EngineContext* context, ProfileRecord* profile) {
    uint32_t count = 0;
    // Without a tag to look for, the call gives the number of tags. The result is not checked, so
    // a failure that writes nothing counts as zero.
    MOX_GetIndexProfileTag(context, profile, &count, nullptr);
    return count;
}

// An edited header or private information may keep the file from opening, but it may not lose tags.
void saveAndReopen(UnreliableEngine& engine, ProfileRecord* profile) {
    const Path path = scratchFile("saved.icc");
    // An earlier input may have left a file here, which must not be mistaken for what this profile
    // saves.
    std::filesystem::remove(path);
    const ProfileDescriptor saved = fileDescriptor(path);
    if (engine.expectHonest([&] { return MOX_SaveProfileAs(engine, profile, &saved); }) != MOX_OK) return;
    observe(readFile(path));
    if (const auto reopened = engine.open(saved, MOX_OPEN_READ_WRITE)) {
        // Compares with the profile as it is now, after its edits, and not with the tags of the
        // input.
        EXPECT_EQ(tagCount(engine, reopened.get()), tagCount(engine, profile));
    }
}

// Looks for the profile in a folder that holds nothing else.
void search(EngineContext* context, const Bytes& profile) {
    const Path folder = scratchFile("searched/");
    std::filesystem::create_directory(folder);
    // Each input overwrites the same file name, so the folder still holds a single profile when it
    // is used again.
    writeFile(folder / "profile.icc", profile);
    ProfileEnumerator* list = nullptr;
    if (observe(MOX_GetProfileEnumerator(context, &list, folder.c_str())) != MOX_OK) return;

    const ProfileSearchSpec displays = {MOX_SEARCH_VERSION, MOX_SEARCH_ANY, IC_CLASS_DISPLAY,
                                        MOX_SEARCH_ANY,     MOX_SEARCH_ANY, {}};
    ProfileDescriptor found;
    // Room for one match, as found is a single descriptor; a larger number would let the call
    // write past it.
    uint32_t match = 1;
    observe(MOX_GetProfileSpecificDescriptor(context, list, &match, &displays, &found));
    MOX_DisposeProfileEnumerator(context, list);
}

}  // namespace

void fuzzOne(std::span<const uint8_t> bytes) {
    const ProfileInput input = ProfileInput::parse(bytes);
    const std::vector<Tag> tags = tagsOf(input.profiles[0]);
    Choices choose(input.choices);
    UnreliableEngine engine(choose);
    const ProfileDescriptor source = engine.store(input.profiles[0], choose.oneIn(3));

    for (const uint32_t mode : {MOX_OPEN_READ, MOX_OPEN_READ_WRITE}) {
        const auto profile = engine.open(source, mode);
        // Failing to open in one mode doesn't end the run: the other mode and the search still get
        // their turn.
        if (!profile) continue;
        Inspection inspection(choose, engine, profile.get(), tags);
        // Comes after the opening, so the first mode opens before this call has been made, while
        // the second may open after it.
        engine.startFailing();
        // Up to four edits, and only in the mode that allows writing. They come before the
        // reading, so that the queries and the saved file see the edited profile.
        for (int edits = mode == MOX_OPEN_READ ? 0 : choose.below(5); edits > 0; --edits) inspection.edit();
        inspection.readEverything();
        saveAndReopen(engine, profile.get());
    }
    // Uses the bytes of the input, not the edited profile.
    search(engine, input.profiles[0]);
}

}  // namespace zoepcm::test
