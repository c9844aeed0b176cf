// The generated texts in a real interpreter, Ghostscript, which is run as a program.
#include <zoepcm/lowlevel/viewing.h>
#include <zoepcm/match.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>

#include "tests/postscript/queried_profile.h"

namespace zoepcm::test {
namespace {

using Colors = std::vector<Values>;

constexpr size_t kColors = 100;

// The display that everything is painted on: sRGB with a D50 white.
Bytes screenProfile() {
    return matrixProfile(curveTag(4096,
                                  [](double x) {
                                      return x < 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
                                  }))
        .build();
}

struct Outcome {
    Colors printed;  // one for each line
    Colors page;     // two rows of kColors pixels
};

// Any error, and anything left on the interpreter's stack, fails the test.
Outcome interpret(const std::string& program) {
    const TemporaryFolder folder;
    writeFile(folder / "screen.icc", screenProfile());
    std::ofstream(folder / "job.ps") << program << "\nshowpage count 0 ne { stackNotEmpty } if\n";
    const std::string command = "cd '" + folder.path().string() +
                                "' && gs -q -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -g" +
                                std::to_string(kColors) +
                                "x2 -dRenderIntent=1 -dBlackPtComp=0 -sOutputICCProfile=./screen.icc "
                                "-sOutputFile=page.ppm '" ZOEPCM_TEST_DATA "/evaluate.ps' job.ps >printed";
    const int status = std::system(command.c_str());
    std::stringstream printed;
    printed << std::ifstream(folder / "printed").rdbuf();
    if (status != 0)
        throw std::runtime_error(
            "gs failed: " +
            printed.str().substr(std::min(printed.str().find("Error"), printed.str().size()), 300));

    Outcome outcome;
    for (std::string line; std::getline(printed, line);) {
        std::istringstream numbers(line);
        outcome.printed.emplace_back(std::istream_iterator<double>(numbers), std::istream_iterator<double>());
    }
    const Bytes image = readFile(folder / "page.ppm");
    for (size_t at = image.size() - 3 * 2 * kColors; at < image.size(); at += 3) {
        outcome.page.push_back({image[at] / 255.0, image[at + 1] / 255.0, image[at + 2] / 255.0});
    }
    return outcome;
}

// The corners of the range, and colours from all over it.
Colors colorsOf(unsigned channels, double top = 1) {
    std::minstd_rand random(7);
    Colors colors(kColors, Values(channels));
    for (size_t i = 0; i < kColors; ++i) {
        for (unsigned c = 0; c < channels; ++c)
            colors[i][c] = top * (i < 1U << channels ? i >> c & 1 : random() % 256 / 255.0);
    }
    return colors;
}

std::string arrayOf(const Colors& colors) {
    std::string text = "[";
    for (const Values& color : colors) {
        text += "[";
        for (double value : color) text += std::to_string(value) + " ";
        text += "]\n";
    }
    return text + "] ";
}

unsigned channelsOf(const Bytes& profile) {
    const ICSignature space = readWord(profile, 16);
    return space == IC_SPACE_GRAY ? 1 : space == IC_SPACE_RGB ? 3 : space == IC_SPACE_CMYK ? 4 : 0;
}

// The engine's own conversion.
Colors convert(QueriedProfile& source, const Bytes& destination, uint16_t intent, const Colors& colors) {
    ProfileDescriptor from = memoryDescriptor(source.bytes), to = memoryDescriptor(destination);
    Xform* xform = nullptr;
    EXPECT_EQ(MOX_CreateColorMatchingXform(source.context, &from, &to, nullptr, &xform, nullptr, 0, XFORM_HQ,
                                           intent),
              MOX_OK);
    Colors results;
    for (const Values& values : colors) {
        Color color{};
        for (size_t c = 0; c < values.size(); ++c) color.value[c] = std::lround(values[c] * 65535);
        MOX_MatchColors(source.context, xform, &color, &color, 1);
        Values& result = results.emplace_back();
        for (unsigned c = 0; c < channelsOf(destination); ++c) result.push_back(color.value[c] / 65535.0);
    }
    MOX_DisposeXform(source.context, xform);
    return results;
}

// CIE 1976, between two colours in XYZ.
double deltaE(const Values& one, const Values& other) {
    const auto root = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    const auto apart = [&](int c) { return root(one.at(c) / kD50[c]) - root(other.at(c) / kD50[c]); };
    return std::hypot(116 * apart(1), 500 * (apart(0) - apart(1)), 200 * (apart(1) - apart(2)));
}

// Both forms of the array paint a row each.
constexpr std::string_view kPaint = R"(
    /paint { /row exch def setcolorspace
        0 1 colors length 1 sub { colors 1 index get aload pop setcolor row 1 1 rectfill } for } def
    hexSpace 1 paint binarySpace 0 paint
)";

// Takes both forms of a dictionary and prints pairs of lines: what each makes of XYZ from far outside every
// gamut.
constexpr std::string_view kRunRendering = R"(
    /runRendering { /binaryForm exch def /hexForm exch def
        hexForm setcolorrendering binaryForm setcolorrendering
        anyXyz { dup hexForm toDevice report binaryForm toDevice report } forall } def
)";

// Prints pairs of lines: the XYZ that each colour should come back with from the dictionary, and the XYZ that
// it does.
constexpr std::string_view kRoundTrip = R"(
    0 1 colors length 1 sub { returned 1 index get hexSpace toXyz report
        colors exch get hexSpace toXyz hexRendering toDevice
        0 colors 0 get length getinterval hexSpace toXyz report } for
)";

struct Means {
    std::string family;  // of the colour space
    size_t texts = 0;    // that the interpreter took
    double paintedCodes = 0;
    double roundTripDeltaE = 0;
};

Means judge(QueriedProfile& queried) {
    const uint16_t intent = readWord(queried.bytes, 64) + 1;
    const Colors colors = colorsOf(channelsOf(queried.bytes));
    std::ostringstream job;
    job << "/colors " << arrayOf(colors) << "def /anyXyz " << arrayOf(colorsOf(3, 1.9)) << "def ";
    const Answer hexSpace = queried.colorSpace();
    job << "/hexSpace " << hexSpace.text << "def /binarySpace " << queried.colorSpace(MOX_PS_BINARY).text
        << "def " << kPaint;

    Means means;
    means.family = hexSpace.text.substr(2, hexSpace.text.find(' ', 2) - 2);
    means.texts = 2;
    job << kRunRendering;
    for (uint16_t each = MOX_INTENT_PERCEPTUAL; each <= MOX_INTENT_ABSOLUTE; ++each) {
        const Answer hex = queried.rendering(each), binary = queried.rendering(each, MOX_PS_BINARY);
        EXPECT_EQ(binary.error, hex.error);
        // Only a printer that lacks the table for an intent may refuse it.
        EXPECT_TRUE(hex.error == 0 || hex.error == MOX_ERR_TAG_NOT_FOUND) << hex.error;
        if (hex.error) continue;
        job << hex.text << binary.text << "runRendering ";
        means.texts += 2;
    }
    const Answer rendering = queried.rendering(intent);
    if (!rendering.error) {
        // A colour should come back as itself; but a printer's two tables need not undo each other, so there
        // it should come back as it does from the engine.
        const bool isPrinter = colors[0].size() == 4;
        job << "/returned " << arrayOf(isPrinter ? convert(queried, queried.bytes, intent, colors) : colors)
            << "def /hexRendering " << rendering.text << "def " << kRoundTrip;
    }
    const auto [printed, page] = interpret(job.str());

    const size_t outOfGamut = 2 * kColors * (means.texts / 2 - 1);
    for (size_t line = 0; line < outOfGamut; line += 2) EXPECT_EQ(printed.at(line), printed.at(line + 1));
    const Colors expected = convert(queried, screenProfile(), intent, colors);
    for (size_t i = 0; i < kColors; ++i) {
        EXPECT_EQ(page[i], page[kColors + i]);
        for (int c = 0; c < 3; ++c)
            means.paintedCodes += 255 * std::abs(page[i][c] - expected[i][c]) / (3 * kColors);
        if (rendering.error) continue;
        means.roundTripDeltaE +=
            deltaE(printed.at(outOfGamut + 2 * i), printed.at(outOfGamut + 2 * i + 1)) / kColors;
    }
    EXPECT_EQ(printed.size(), outOfGamut + (rendering.error ? 0 : 2 * kColors));
    return means;
}

// The figures go into the test's report (--gtest_output=xml).
Means expectRightColors(QueriedProfile& queried, const std::string& name) {
    const Means means = judge(queried);
    EXPECT_LE(means.paintedCodes, 3);
    // Four inks are sampled at only nine points each.
    EXPECT_LE(means.roundTripDeltaE, channelsOf(queried.bytes) == 4 ? 5 : 2);
    testing::Test::RecordProperty(name, means.family + " texts " + std::to_string(means.texts) + " painted " +
                                            std::to_string(means.paintedCodes) + " round trip " +
                                            std::to_string(means.roundTripDeltaE));
    return means;
}

TEST(Interpreter, PaintsAndRendersEveryPublicDeviceProfile) {
    // A gray profile with Lab but no table, and two printers with a table to the device for one intent only.
    const std::map<Path, std::pair<uint32_t, uint32_t>> refusals = {
        {"Gray-CIE_L.icc", {1430, 1430}}, {"gray_to_k.icc", {0, 1160}}, {"ps_cmyk.icc", {0, 1160}}};
    size_t judged = 0, texts = 0;
    std::map<std::string, std::vector<double>> paintedByFamily;
    for (const Path& path : publicProfiles()) {
        SCOPED_TRACE(path);
        if (channelsOf(readFile(path)) == 0) continue;
        QueriedProfile queried(readFile(path));
        const std::pair errors{queried.colorSpace().error, queried.rendering().error};
        EXPECT_EQ(errors,
                  refusals.contains(path.filename()) ? refusals.at(path.filename()) : std::pair(0U, 0U));
        EXPECT_EQ(queried.intentName().error, 0U);
        if (errors.first) continue;
        const Means means = expectRightColors(queried, path);
        paintedByFamily[means.family].push_back(means.paintedCodes);
        texts += means.texts;
        ++judged;
    }
    EXPECT_GT(judged, 20U);
    EXPECT_EQ(paintedByFamily.size(), 4U) << "every kind of colour space";
    // Each profile is held to 3 codes above, so each kind's mean is only reported.
    for (const auto& [family, painted] : paintedByFamily) {
        const double mean = std::accumulate(painted.begin(), painted.end(), 0.0) / painted.size();
        testing::Test::RecordProperty(
            family, std::to_string(painted.size()) + " profiles, painted " + std::to_string(mean));
    }
    testing::Test::RecordProperty("texts",
                                  std::to_string(texts) + " of " + std::to_string(judged) + " profiles");
}

TEST(Interpreter, PaintsAndRendersEveryKindOfCurveAndTheGrayTables) {
    const Bytes sampled = curveTag(1024, [](double x) { return std::pow(x, 1.5); });
    const Bytes highPrecision = optionsTag(MOX_OPTION_HQ);
    const std::pair<std::string, ProfileBuilder> cases[] = {
        {"type 0", matrixProfile(parametricTag(0, {2.2}))},
        {"type 1", matrixProfile(parametricTag(1, {2.2, 1.003, -0.003}))},
        {"type 2", matrixProfile(parametricTag(2, {2.2, 0.993, -0.003, 0.02}))},
        {"type 3", matrixProfile(parametricTag(3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}))},
        {"type 3, level toe", matrixProfile(parametricTag(3, {2.2, 1, 0, 0, 0.01}))},
        {"type 4", matrixProfile(parametricTag(4, {2.2, 0.99, 0, 0.01, 0.02, 0.02, 0.019}))},
        {"samples", matrixProfile(sampled)},
        {"samples, high precision", matrixProfile(sampled).tag("qxmI", highPrecision)},
        {"gray table", grayTableProfile()},
        {"gray table, high precision", grayTableProfile().tag("qxmI", highPrecision)},
    };
    for (const auto& [name, profile] : cases) {
        SCOPED_TRACE(name);
        QueriedProfile queried(profile);
        EXPECT_EQ(queried.rendering().error, 0U);
        expectRightColors(queried, name);
    }
}

TEST(Interpreter, PaintsAndRendersPrivateSequences) {
    const Values toXyz = {0.6, 0.2, 0.2, 0.2, 0.6, 0.2, 0.2, 0.2, 0.6};
    const Values fromXyz = {2, -0.5, -0.5, -0.5, 2, -0.5, -0.5, -0.5, 2};
    const auto gridOperation = [](uint32_t id) { return inlineOperation(7, 0, Writer().u32(id)); };
    const auto grid = [](const Conversion& conversion) {
        return piTableBlock({0, "", 3, 3, 9, 8, Writer().codes(sampleGrid({9, 9, 9}, conversion), 1)});
    };
    const Bytes toLab = grid([](const Values& rgb) {
        return Values{rgb[1], 0.375 + rgb[0] / 4, 0.625 - rgb[2] / 4};
    });
    const Bytes fromLab = grid([](const Values& lab) {
        return Values{std::clamp(4 * lab[1] - 1.5, 0.0, 1.0), lab[0], std::clamp(2.5 - 4 * lab[2], 0.0, 1.0)};
    });
    const std::pair<std::string, ProfileBuilder> cases[] = {
        {"matrices", sequencedProfile("XYZ ", matrixOperation(toXyz), matrixOperation(fromXyz))},
        {"grids", sequencedProfile("Lab ", gridOperation(1), gridOperation(2))
                      .tag("qxmT", piTablesTag({{1, toLab}, {2, fromLab}}))},
    };
    for (const auto& [name, profile] : cases) {
        SCOPED_TRACE(name);
        QueriedProfile queried(profile);
        EXPECT_TRUE(queried.colorSpace().has("/CIEBasedDEF "));
        EXPECT_TRUE(queried.rendering().has("/RenderTable"));
        expectRightColors(queried, name);
    }
}

TEST(Interpreter, PaintsAndRendersADaylightProfileThatAsksForAdaptation) {
    constexpr int kFirstAdaptationWord = 57;
    QueriedProfile queried(
        matrixProfile()
            .tag("wtpt", xyzTag({0.9505, 1, 1.089}))
            .tag("qxmI", privateInfoTag(0x01050000, {{kFirstAdaptationWord, MOX_ADAPTATION_FORCE}})));
    EXPECT_TRUE(queried.colorSpace().has("/Table"));
    expectRightColors(queried, "adapted");
}

TEST(Interpreter, PaintsAndRendersAProfileThatAdaptsByCie1994InEveryMode) {
    const auto fixed = [](double value) { return static_cast<uint32_t>(std::lround(value * 65536)); };
    // The profile asks for adaptation in all three intents, and says how. Its white is D50, so only a mode
    // other than 0 adapts, from its luminance to that of a display, 16 cd/m2.
    constexpr int kAdaptationWords[] = {57, 58, 59};
    constexpr int kMethodWord = 67, kModeWord = 68, kLuminanceWord = 69, kBackgroundWord = 70;
    for (uint32_t mode = 0; mode <= 3; ++mode) {
        for (double luminance : {12.0, 32.0}) {
            const std::string name = "mode " + std::to_string(mode) + ", " + std::to_string(luminance);
            SCOPED_TRACE(name);
            std::map<int, uint32_t> words = {{kMethodWord, MOX_ADAPT_CIE1994},
                                             {kModeWord, mode},
                                             {kLuminanceWord, fixed(luminance)},
                                             {kBackgroundWord, fixed(20)}};
            for (int word : kAdaptationWords) words[word] = MOX_ADAPTATION_FORCE;
            QueriedProfile queried(matrixProfile().tag("qxmI", privateInfoTag(0x02000000, words)));
            EXPECT_EQ(queried.colorSpace().error, 0U);
            EXPECT_EQ(queried.rendering().error, 0U);
            expectRightColors(queried, name);
        }
    }
}

TEST(Interpreter, AForwardCurveSurvivesItsTruncatedThreshold) {
    // The root is at 0.0909090..., and the threshold is written as 0.0909.
    QueriedProfile queried(matrixProfile(parametricTag(1, {2.2, 1.1, -0.1})));
    const Outcome outcome =
        interpret("[ 0.0909 0.0909 0.0909 ] " + queried.colorSpace().text + "toXyz report");
    EXPECT_EQ(outcome.printed, Colors{Values(3, 0)});
}

TEST(Interpreter, APowerThatStartsBelowZeroIsHeldAtZero) {
    // a * d + b is zero or below, so the power part begins at or under zero. Each is evaluated at 20 of
    // 255 and at a point of its own: the threshold that the text holds where the two parts meet, a point
    // where the power part is still below zero where they do not. Then it is painted and rendered in full.
    const struct {
        std::string name;
        int type;
        Values parameters;
        double probe;
    } cases[] = {
        {"type 3, continuous", 3, {2.2, 2, -0.2469177, 0, 0.1234589}, 0.12345},
        {"type 3, below zero", 3, {2.2, 1, -0.1, 0.5, 0.05}, 0.06},
        {"type 4, continuous", 4, {2.2, 2, -0.2469177, 0, 0.1234589, 0, 0}, 0.12345},
        {"type 4, below zero", 4, {2.2, 1, -0.1, 0.5, 0.05, 0, 0}, 0.06},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QueriedProfile queried(matrixProfile(parametricTag(test.type, test.parameters)));
        const std::string space = queried.colorSpace().text;
        const Colors inputs = {Values(3, test.probe), Values(3, 20 / 255.0)};
        const Outcome outcome = interpret("/space " + space + "def /colors " + arrayOf(inputs) +
                                          "def colors { space toXyz report } forall");
        const Colors black(2, Values(3, 0));
        EXPECT_EQ(outcome.printed, black);
        EXPECT_EQ(convert(queried, screenProfile(), MOX_INTENT_RELATIVE, inputs), black);
        expectRightColors(queried, test.name);
    }
}

}  // namespace
}  // namespace zoepcm::test
