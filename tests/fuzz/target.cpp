/*
 * Keeps a running digest of all that a target observes, until takeDigest returns and resets it,
 * and gives libFuzzer its entry point.
 */
#include "tests/fuzz/target.h"

#include <utility>

namespace zoepcm::test {
namespace {

// The digest is FNV-1a.
constexpr uint64_t kEmptyDigest = 0xCBF29CE484222325;
constexpr uint64_t kDigestPrime = 0x100000001B3;

uint64_t digest = kEmptyDigest;

}  // namespace

void observe(const Bytes& bytes) {
    for (const uint8_t byte : bytes) digest = (digest ^ byte) * kDigestPrime;
}

uint64_t takeDigest() {
    return std::exchange(digest, kEmptyDigest);
}

Path scratchFile(const Path& name) {
    static const TemporaryFolder folder;
    return folder / name;
}

}  // namespace zoepcm::test

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zoepcm::test::fuzzOne({data, size});
    // GoogleTest only records a failure; the abort makes libFuzzer see a crash and keep the input.
    if (testing::Test::HasFailure()) std::abort();
    return 0;
}
