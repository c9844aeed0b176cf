// Public profiles against the results of an independent engine.
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/engine/transform_builder/transforms/transform.h"

namespace zoepcm::test {
namespace {

struct ReferencePair {
    std::string source;
    std::string destination;
    Colors inputs;
    Colors results;
};

Values numbersIn(const std::string& text) {
    std::istringstream stream(text);
    return {std::istream_iterator<double>(stream), std::istream_iterator<double>()};
}

std::vector<ReferencePair> referencePairs() {
    std::vector<ReferencePair> pairs;
    std::ifstream file(ZOEPCM_TEST_DATA "/colors.txt");
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("pair ")) {
            ReferencePair& pair = pairs.emplace_back();
            std::istringstream(line.substr(5)) >> pair.source >> pair.destination;
        } else if (const size_t colon = line.find(':'); colon != std::string::npos && line[0] != '#') {
            pairs.back().inputs.push_back(numbersIn(line.substr(0, colon)));
            pairs.back().results.push_back(numbersIn(line.substr(colon + 1)));
        }
    }
    return pairs;
}

struct Limit {
    double mean;
    double most;
};

Limit limitFor(const ReferencePair& pair, XformFlags flags) {
    const Limit usual = flags & XFORM_COMPOSE ? Limit{2, 8} : Limit{1.5, 5};
    // Gray has 8 bits of linear light, which makes its shadows coarse.
    if (pair.inputs[0].size() == 1 || pair.results[0].size() == 1) return {3, usual.most};
    // Two 8-bit grids in a row. Each floors its weighted mean and puts node i of g at code 256i/(g-1), where
    // the profile means 255i/(g-1); the Lab between them is steep in the inks, so the shift shows as more
    // cyan and less magenta and yellow.
    const bool inksToInks = pair.inputs[0].size() == 4 && pair.results[0].size() == 4;
    if (inksToInks && !(flags & XFORM_HQ)) return flags & XFORM_COMPOSE ? Limit{2.2, 8} : Limit{1.9, 5.2};
    return usual;
}

// With --gtest_output=xml the figures appear as properties.
TEST(Reference, PublicPairsAgreeWithAnIndependentEngineOnEveryPath) {
    TestContext context;
    const std::vector<ReferencePair> pairs = referencePairs();
    ASSERT_EQ(pairs.size(), 13);
    for (const ReferencePair& pair : pairs) {
        for (const XformFlags flags : kEveryPath) {
            const std::string name =
                pair.source + " to " + pair.destination + ", flags " + std::to_string(flags);
            const Transform transform(context, {installed(pair.source), installed(pair.destination)}, flags);
            const auto [mean, most, worst] = distance(transform.convert(pair.inputs), pair.results);
            RecordProperty(name, testing::PrintToString(Values{mean, most, worst}));
            EXPECT_LE(mean, limitFor(pair, flags).mean) << name;
            EXPECT_LE(most, limitFor(pair, flags).most) << name;
        }
    }
}

}  // namespace
}  // namespace zoepcm::test
