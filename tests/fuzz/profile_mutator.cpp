// How libFuzzer changes an input of profiles: mostly one tag at a time, so that the profile still opens.
#include "tests/fuzz/profile_input.h"
#include "tests/fuzz/random_profile.h"
#include "tests/support/profile_builder.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace zoepcm::test {
namespace {

// Counts and offsets lie at the start of a profile and of a tag.
constexpr size_t kProfileStart = 256;
constexpr size_t kTagStart = 96;

// Passing the size as the limit too means that the bytes cannot grow, so the returned size is
// ignored and the length stays as it was.
void mutateStart(Bytes& bytes, size_t size) {
    size = std::min(size, bytes.size());
    if (size > 0) LLVMFuzzerMutate(bytes.data(), size, size);
}

void mutateWhole(Bytes& bytes) {
    constexpr size_t kRoomToGrow = 64;
    const size_t size = bytes.size();
    // The extra 64 bytes are the room that libFuzzer may grow into; the second resize cuts back to
    // the length it returns.
    bytes.resize(size + kRoomToGrow);
    bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
}

void plantExtremeWord(Choices& choose, Bytes& bytes, size_t within) {
    // Whole words only: a limit of 96 gives 24 words at offsets 0 to 92, and fewer than four bytes
    // give none.
    const size_t words = std::min(within, bytes.size()) / 4;
    if (words == 0) return;
    const size_t offset = 4 * choose.below(words);
    writeWord(bytes, offset, choose.extremeWord());
}

// A donor of another kind brings tables that contradict the header.
void graft(Choices& choose, const Bytes& profile, std::vector<Tag>& tags) {
    const std::vector<Tag> donor =
        tagsOf(randomProfile(choose, choose.oneIn(3) ? randomKind(choose) : kindOf(profile)));
    const std::string& name = choose.among(donor).name;
    for (const Tag& tag : donor) {
        // Tags starting with qxm come over as a group because they refer to each other by id.
        if (tag.name == name || (tag.name.starts_with("qxm") && name.starts_with("qxm"))) tags.push_back(tag);
    }
}

void mutateTags(Choices& choose, Bytes& profile) {
    std::vector<Tag> tags = tagsOf(profile);
    // With at least one tag, the profile is known to hold a full header, which kindOf reads
    // without checking the length.
    if (tags.empty()) return;
    const auto chosen = tags.begin() + choose.below(tags.size());
    // Of twelve draws, three change a tag's start, two each graft, plant a word or mutate a whole
    // tag, and one each erases, copies or shortens.
    switch (choose.below(12)) {
    case 0: tags.erase(chosen); break;
    case 1:
        // The bytes are copied before push_back can move the vector. After that chosen is no
        // longer valid, so nothing below the switch may use it.
        tags.push_back(
            {choose.among({"A2B0", "A2B1", "B2A0", "B2A1", "pre0", "gamt", "kTRC", "rTRC", "dmnd"}),
             chosen->bytes});
        break;
    case 2: chosen->bytes.resize(choose.below(chosen->bytes.size() + 1)); break;
    case 3:
    case 4: graft(choose, profile, tags); break;
    case 5: plantExtremeWord(choose, chosen->bytes, kTagStart); break;
    case 6: plantExtremeWord(choose, chosen->bytes, SIZE_MAX); break;
    case 7:
    case 8: mutateWhole(chosen->bytes); break;
    default: mutateStart(chosen->bytes, kTagStart); break;
    }
    profile = withTags(profile, tags);
}

void mutate(Choices& choose, ProfileInput& input) {
    Bytes& profile = input.profiles[choose.below(input.profiles.size())];
    // Eleven of twenty draws go to single tags and four to the choices alone, which keep the
    // profiles but take another path through the target.
    switch (choose.below(20)) {
    case 0: profile = randomProfile(choose, randomKind(choose)); break;
    case 1:
        // Added places all get copies of one random profile. The resize can move the profiles, so
        // the reference taken above must not be used afterwards.
        input.profiles.resize(choose.between(1, ProfileInput::kMostProfiles),
                              randomProfile(choose, randomKind(choose)));
        break;
    case 2: mutateWhole(profile); break;
    case 3: mutateStart(profile, kProfileStart); break;
    case 4: plantExtremeWord(choose, profile, kProfileStart); break;
    case 5:
    case 6:
    case 7:
    case 8: mutateStart(input.choices, SIZE_MAX); break;
    default: mutateTags(choose, profile); break;
    }
}

size_t handOut(const ProfileInput& input, uint8_t* data, size_t maxSize) {
    const Bytes bytes = input.bytes();
    // Input cut at maxSize still parses, as its last profile merely ends early.
    return std::copy_n(bytes.begin(), std::min(bytes.size(), maxSize), data) - data;
}

}  // namespace
}  // namespace zoepcm::test

using namespace zoepcm::test;

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    Choices choose(seed);
    // parse copies the bytes, so handOut can write the result over the same memory.
    ProfileInput input = ProfileInput::parse({data, size});
    mutate(choose, input);
    return handOut(input, data, maxSize);
}

// Brings together profiles that were each found interesting.
extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* first, size_t firstSize, const uint8_t* second,
                                            size_t secondSize, uint8_t* data, size_t maxSize, unsigned seed) {
    Choices choose(seed);
    ProfileInput input = ProfileInput::parse({first, firstSize});
    const ProfileInput other = ProfileInput::parse({second, secondSize});
    // The choices and the other profiles stay those of the first input.
    input.profiles[choose.below(input.profiles.size())] = choose.among(other.profiles);
    return handOut(input, data, maxSize);
}
