// Runs a target on every file of the given folders without libFuzzer, and prints each file's digest.
#include <iostream>
#include <set>

#include "tests/fuzz/target.h"

int main(int argc, char** argv) {
    using namespace zoepcm::test;
    std::set<Path> inputs;
    for (const char* folder : std::span(argv + 1, argc - 1)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) inputs.insert(entry.path());
    }
    for (const Path& path : inputs) {
        // The name comes first, so that a crash shows it.
        std::cout << path.native() << ' ' << std::flush;
        const Bytes input = readFile(path);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        std::cout << std::hex << takeDigest() << '\n';
    }
    return inputs.empty() ? EXIT_FAILURE : EXIT_SUCCESS;
}
