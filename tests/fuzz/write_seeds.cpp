// write_seeds FOLDER: writes the inputs that each target starts from into a folder of the target's name.
#include <zoepcm/transform.h>

#include <algorithm>
#include <iostream>

#include "tests/fuzz/profile_input.h"
#include "tests/fuzz/random_profile.h"
#include "tests/support/profile_builder.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

constexpr int kRandomSeeds = 300;

// Names the files 0, 1, 2 and so on. The count lives in the object, so two objects on one path
// would use the same names; writers that share a folder must share the object.
class SeedFolder {
public:
    explicit SeedFolder(Path path) : path_(std::move(path)) { std::filesystem::create_directories(path_); }
    void add(const Bytes& input) { writeFile(path_ / std::to_string(count_++), input); }

private:
    Path path_;
    int count_ = 0;
};

// Half of them are zeros, which choose the ordinary.
Bytes randomChoices(Choices& choose, size_t size) {
    Bytes choices(size);
    for (uint8_t& choice : choices) choice = choose.oneIn(2) ? choose.byte() : 0;
    return choices;
}

// Every public profile comes once, ahead of random ones.
void writeProfileSeeds(Choices& choose, SeedFolder& folder, size_t profilesEach) {
    const auto add = [&](const Bytes& first) {
        ProfileInput input = {randomChoices(choose, ProfileInput::kChoicesSize), {first}};
        // The given profile stays first, and random ones fill up the rest. With profilesEach at 1
        // none are added.
        while (input.profiles.size() < profilesEach)
            input.profiles.push_back(randomProfile(choose, randomKind(choose)));
        folder.add(input.bytes());
    };
    for (const Path& path : publicProfiles()) add(readFile(path));
    for (int i = 0; i < kRandomSeeds; ++i) add(randomProfile(choose, randomKind(choose)));
}

bool makeTransform(const Bytes* source, const Bytes& destination) {
    // A context of its own for each attempt, so that no candidate depends on those before it.
    TestContext context;
    // Without a source this descriptor is only filled to be valid; the call below gets null
    // instead.
    ProfileDescriptor from = memoryDescriptor(source ? *source : destination),
                      to = memoryDescriptor(destination);
    Xform* xform = nullptr;
    const EngineError error = MOX_CreateColorMatchingXform(context, source ? &from : nullptr, &to, nullptr,
                                                           &xform, nullptr, 0, 0, MOX_INTENT_PERCEPTUAL);
    // Also reached after an error, when there may be no transform to dispose of.
    MOX_DisposeXform(context, xform);
    return error == MOX_OK;
}

bool hasSequences(const Bytes& profile) {
    // A tag of up to this many bytes counts as having no sequences.
    constexpr size_t kEmptySize = 16;
    return std::ranges::any_of(
        tagsOf(profile), [](const Tag& tag) { return tag.name == "qxmP" && tag.bytes.size() > kEmptySize; });
}

// Few random profiles get a transform out of their private tags, so these are picked from many.
void writePrivateTagSeeds(Choices& choose, SeedFolder& folder) {
    constexpr int kCandidates = 2000;
    // Built once, as the source for all the candidates and the first profile of each seed.
    const Bytes display = matrixProfile().device("make", "modl").build();
    for (int i = 0; i < kCandidates; ++i) {
        const Bytes printer =
            randomProfile(choose, {"prtr", choose.among({"CMY ", "CMYK"}), choose.among({"XYZ ", "Lab "})});
        // Null as the source asks for a transform from the printer profile alone.
        const bool takesRgbDirectly = makeTransform(nullptr, printer);
        // A match from the display proves little by itself, since a printer's ordinary tables may
        // be enough for it. It therefore counts only if the profile has sequences, and that
        // cheaper test comes first.
        if (takesRgbDirectly || (hasSequences(printer) && makeTransform(&display, printer))) {
            folder.add(
                ProfileInput{randomChoices(choose, ProfileInput::kChoicesSize), {display, printer}}.bytes());
        }
    }
}

// These seeds are plain choices, with no profile in them.
void writeChoiceSeeds(Choices& choose, SeedFolder folder) {
    constexpr size_t kSize = 400;
    for (int i = 0; i < kRandomSeeds; ++i) folder.add(randomChoices(choose, kSize));
}

}  // namespace
}  // namespace zoepcm::test

int main(int argc, char** argv) {
    using namespace zoepcm::test;
    if (argc != 2) {
        std::cerr << "usage: write_seeds FOLDER\n";
        return EXIT_FAILURE;
    }
    const Path folder = argv[1];
    // Starts from a constant, so that the random choices repeat from run to run. All the writers
    // below draw from this one object, so a new draw in one of them changes the seeds of those
    // that follow.
    Choices choose(1);
    SeedFolder profile(folder / "profile"), transform(folder / "transform"),
        postscript(folder / "postscript");
    writeProfileSeeds(choose, profile, 1);
    writeProfileSeeds(choose, transform, 2);
    // Uses the same SeedFolder as the line before, so its numbers go on from there.
    writePrivateTagSeeds(choose, transform);
    writeProfileSeeds(choose, postscript, 1);
    writeChoiceSeeds(choose, SeedFolder(folder / "pixmap"));
    writeChoiceSeeds(choose, SeedFolder(folder / "frontend"));
}
