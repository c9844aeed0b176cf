// write_seeds FOLDER: writes the inputs that each target starts from into a folder of the target's name.
#include <iostream>

#include "tests/fuzz/profile_input.h"
#include "tests/fuzz/random_profile.h"

namespace zoepcm::test {
namespace {

constexpr int kRandomSeeds = 300;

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
void writeProfileSeeds(Choices& choose, SeedFolder folder, size_t profilesEach) {
    const auto add = [&](const Bytes& first) {
        ProfileInput input = {randomChoices(choose, ProfileInput::kChoicesSize), {first}};
        while (input.profiles.size() < profilesEach)
            input.profiles.push_back(randomProfile(choose, randomKind(choose)));
        folder.add(input.bytes());
    };
    for (const Path& path : publicProfiles()) add(readFile(path));
    for (int i = 0; i < kRandomSeeds; ++i) add(randomProfile(choose, randomKind(choose)));
}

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
    Choices choose(1);
    writeProfileSeeds(choose, SeedFolder(folder / "profile"), 1);
    writeProfileSeeds(choose, SeedFolder(folder / "transform"), 2);
    writeProfileSeeds(choose, SeedFolder(folder / "postscript"), 1);
    writeChoiceSeeds(choose, SeedFolder(folder / "pixmap"));
    writeChoiceSeeds(choose, SeedFolder(folder / "frontend"));
}
