// The private tags of a random profile: they refer to each other, so they are made together.
#include <zoepcm/private_tags.h>

#include <algorithm>
#include <array>
#include <bit>

#include "tests/fuzz/random_tags.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

// The exponent must not be negative, or the recursion doesn't end at zero. The power of 3 to 4 is
// 81.
size_t power(size_t base, int exponent) {
    return exponent == 0 ? 1 : base * power(base, exponent - 1);
}

size_t bytesFor(int bits) {
    return bits > 8 ? 2 : 1;
}

// Writes sequences, and the PI tables that their operations need.
class SequenceWriter {
public:
    explicit SequenceWriter(Choices& choose) : choose_(choose) {}

    // Answers the new sequence's id.
    uint32_t add(int inputs, int outputs) {
        // A sequence is up to three operations that keep the input channels, at most one that
        // leads to the output channels, and up to three that keep those.
        std::vector<Bytes> operations;
        const auto keepChannels = [&](int channels) {
            for (int i = choose_.between(0, 3); i > 0; --i) operations.push_back(channelKeeper(channels));
        };
        keepChannels(inputs);
        if (inputs == 3 && outputs == 4 && choose_.oneIn(2)) {
            // The only alternative to a grid where the counts differ, and only from three channels
            // to four.
            operations.push_back(inlineOperation(MOX_OPERATION_BLACK_GENERATION, 0, Bytes(4)));
        } else if (inputs != outputs || choose_.oneIn(2)) {
            // Needed whenever the counts differ, since the operations around it keep theirs. For
            // equal counts it is left out half of the time.
            operations.push_back(grid(inputs, outputs));
        }
        keepChannels(outputs);
        // Ids start at 1, because chooseSequences uses 0 for having no sequence.
        const uint32_t id = sequences.size() + 1;
        sequences.push_back({id, choose_.among({"XYZ ", "Lab ", "RGB ", "CRGB", "CMY "}), operations});
        return id;
    }

    std::vector<Sequence> sequences;
    BlocksById tables;

private:
    uint32_t addTable(const PiTable& table) {
        // The id equals the position in the list counted from 1, which is also the size
        // afterwards. This holds only while nothing else has been added to tables.
        tables.emplace_back(tables.size() + 1, piTableBlock(table));
        return tables.size();
    }

    Bytes channelKeeper(int channels) {
        if (channels == 4 && choose_.oneIn(2)) return underColorRemoval();
        // Only three channels draw here; other counts get 0 and so end in curves. For three,
        // matrix and conversion each have two chances in six, color warp and curves one.
        switch (channels == 3 ? choose_.below(6) : 0) {
        case 1:
        case 2: return matrix();
        case 3:
        case 4: return inlineOperation(MOX_OPERATION_CONVERSION, choose_.below(6), Bytes(4));
        case 5: return inlineOperation(MOX_OPERATION_COLOR_WARP, 0, warpHues());
        default: return curves(channels);
        }
    }

    Bytes warpHues() {
        Writer hues;
        for (int i = 0; i < 4; ++i) hues.u8(choose_.below(7)).u8(choose_.byte());
        return hues;
    }

    Bytes matrix() {
        const uint32_t variant = choose_.below(3);
        const uint32_t columns = variant == 0 ? 3 : 5;
        Values weights = randomMatrix(choose_);
        // Variant 0 has 3 by 3 weights, the others 3 by 5. Whatever the random matrix lacks of the
        // 15 is filled with -0.25.
        weights.resize(3 * columns, -0.25);
        return inlineOperation(MOX_OPERATION_MATRIX, variant, Writer().u32(3).u32(columns).fixed(weights));
    }

    Bytes curves(int channels) {
        const uint32_t type = choose_.oneIn(4) ? MOX_OPERATION_FUDGE_CURVES : MOX_OPERATION_CURVES;
        if (choose_.oneIn(8)) {
            const uint32_t variant = choose_.below(3);
            // Refers to a tag by name instead of carrying entries. The profile need not have that
            // tag.
            return referringOperation(type, variant, variant == MOX_CURVES_CURVE_TAG ? "rTRC" : "A2B0");
        }
        const int inBits = choose_.among({1, 4, 8, 8});
        const int outBits = choose_.among({8, 8, 11, 16});
        // Each channel has two to the power of inBits entries: three channels with 8 bits in and
        // 16 out take 768 entries of two bytes, 1536 in all.
        const Bytes entries = choose_.noise((channels << inBits) * bytesFor(outBits));
        return inlineOperation(type, 0, Writer().u8(channels).u8(inBits).u8(outBits).append(entries).align());
    }

    Bytes grid(int inputs, int outputs) {
        PiTable table = {
            choose_.below(2),         "", inputs, outputs, randomGridPoints(choose_, inputs, outputs),
            choose_.among({8, 8, 16})};
        // Centers lie in the cells between the grid points, one fewer along each side. Five points
        // and three inputs give 125 points and 64 centers; with four outputs of 8 bits that makes
        // 756 bytes.
        const size_t centers = table.kind == MOX_PI_WITH_CENTERS ? power(table.points - 1, inputs) : 0;
        table.entries =
            choose_.noise((power(table.points, inputs) + centers) * outputs * bytesFor(table.bits));
        if (choose_.oneIn(16)) table.parentTag = "A2B0";
        // The operation holds only the table's id; the table itself goes into the separate list.
        return inlineOperation(MOX_OPERATION_PI_GRID, 0, Writer().u32(addTable(table)));
    }

    Bytes underColorRemoval() {
        const uint32_t variant = choose_.below(3);
        if (variant != 0) return inlineOperation(MOX_OPERATION_BG_UCR, variant, Bytes(4));
        const int bits = choose_.among({8, 8, 9});
        Writer ids;
        for (const uint32_t kind : {3, 4, 5, 6}) {
            // Four tables with one input and one output. They have no grid points, but an entry
            // for each input value: 256 bytes for 8 bits, 1024 for 9, where an entry takes two
            // bytes.
            ids.u32(addTable({kind, "", 1, 1, 0, bits, choose_.noise(bytesFor(bits) << bits)}));
        }
        return inlineOperation(MOX_OPERATION_BG_UCR, variant, ids);
    }

    Choices& choose_;
};

// All intents of a direction share one sequence, or have none.
void chooseSequences(Choices& choose, SequenceWriter& writer, PrivateTableWords& ids, int device,
                     int connection) {
    // Gives 0, no sequence, one time in three.
    const auto maybe = [&](int inputs, int outputs) {
        return choose.oneIn(3) ? 0 : writer.add(inputs, outputs);
    };
    // The argument is evaluated once, so one sequence is written and its id repeated for all
    // intents.
    std::ranges::fill(ids.toConnection, maybe(device, connection));
    std::ranges::fill(ids.toDevice, maybe(connection, device));
    std::ranges::fill(ids.preview, maybe(connection, connection));
    ids.gamut = maybe(connection, 1);
}

PrivateInfo randomInfo(Choices& choose) {
    constexpr uint32_t kOne = 0x10000;
    PrivateInfo info{};
    info.blockVersion = info.formatVersion =
        choose.among({0x01000000U, 0x01030000U, 0x01050000U, 0x01070000U, 0x01080000U, 0x02000000U,
                      0x02000000U, 0x02020000U});
    info.tableMode = choose.oneIn(4) ? MOX_TABLE_MODE_CENTERS : MOX_TABLE_MODE_PLAIN;
    std::ranges::fill(info.options.toConnection, choose.oneIn(3) ? choose.byte() : 0);
    std::ranges::fill(info.options.toDevice, choose.oneIn(3) ? choose.byte() : 0);
    std::ranges::fill(info.adaptation, choose.below(3));
    if (choose.oneIn(2))
        std::ranges::copy(std::array{kOne * 95 / 100, kOne, kOne * 109 / 100}, info.mediaWhite);
    if (choose.oneIn(3)) {
        info.bypassManufacturer = signature("make");
        info.bypassModel = signature("modl");
        info.bypassGamma = choose.among({0U, kOne, kOne * 22 / 10});
    }
    info.appearance = {choose.below(6), choose.below(4), choose.among({0U, 60 * kOne}),
                       20 * kOne,       choose.below(5), choose.among({0U, kOne / 2, kOne}),
                       choose.below(2)};
    info.blackPreservation = choose.below(4);
    return info;
}

Bytes infoTag(const PrivateInfo& info) {
    std::map<int, uint32_t> words;
    // Views the struct as a row of words, which compiles only while its size is a multiple of four
    // and it can be copied bytewise.
    for (const uint32_t word : std::bit_cast<std::array<uint32_t, sizeof info / sizeof(uint32_t)>>(info)) {
        // The key is the number of words so far, hence the word's position in PrivateInfo. Moving
        // a field there moves it in the tag.
        words.emplace(words.size(), word);
    }
    return privateInfoTag(info.formatVersion, words);
}

}  // namespace

void addRandomPrivateTags(Choices& choose, ProfileBuilder& profile, int deviceChannels,
                          int connectionChannels) {
    PrivateInfo info = randomInfo(choose);
    SequenceWriter writer(choose);
    // Otherwise the ids stay zero from randomInfo, and both sequences and PI tables of the writer
    // are empty.
    if (choose.oneIn(2))
        chooseSequences(choose, writer, info.sequenceIds, deviceChannels, connectionChannels);
    if (info.tableMode == MOX_TABLE_MODE_CENTERS) {
        // These fit only if the table tag happens to have as many points.
        const size_t cells = power(choose.among({3, 5, 9}) - 1, 3);
        // Added after the sequences, whose table ids depend on the length of the list. These two
        // have a tag signature as id instead of a number.
        writer.tables.emplace_back(IC_TAG_A2B0, choose.noise(cells * connectionChannels));
        writer.tables.emplace_back(IC_TAG_B2A0, choose.noise(cells * deviceChannels));
    }
    // Written last, when the ids in the info and the lists of the writer are complete. All four
    // tags are added even if a list is empty.
    profile.tag("qxmI", infoTag(info)).tag("qxmP", privateSequencesTag(writer.sequences));
    profile.tag("qxmT", piTablesTag(writer.tables)).tag("qxmD", privateDataTag({{1, choose.noise(7)}}));
}

}  // namespace zoepcm::test
