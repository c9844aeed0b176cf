/*
 * Builds random tables and curves, hands them to the library through a module's answer, and works
 * out independently which inks should come back. Printer::inksAs is the centre of the model: it
 * picks a path by table type, set, flags and object class, turns the colour into levels, and sends
 * these through the curves of that path. convertColor and convertLine run the library itself and
 * bring its K, Y, M, C output into the Y, M, C, K order of the model, so that tests can compare
 * the two directly. Tables and final curves are handed out as pointers into the Printer, which
 * therefore has to outlive the jobs that read them.
 */
#include "tests/frontend/ct/printer.h"

#include <gtest/gtest.h>
#include <zoepcm/lowlevel/ct_tables.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace zoepcm::test {
namespace {

enum { Y, M, C, K };

// The bound is inclusive. All blocks draw from one generator, so adding or moving a call changes
// the contents of every block after it.
template <typename T>
std::vector<T> noise(std::mt19937& random, size_t count, uint32_t highest) {
    std::vector<T> values(count);
    for (T& value : values) value = static_cast<T>(random() % (highest + 1));
    return values;
}

int nodesOf(uint32_t type) {
    return type == 4 || type == 6 ? 32 : 16;
}

bool hasWordNodes(uint32_t type) {
    return type == 3 || type == 4;
}

// Walks from the corner of the cell along the axes, largest fraction first.
Ymck weightedSums(uint32_t type, const std::vector<uint8_t>& table, Color color) {
    // Both grids end exactly on a node: 15 * 17 = 255, and 31 * 8 = 248 after scaling. On 16 nodes
    // the code 250 is node 14 with fraction 12; on 32 nodes it scales to 243, node 30 with
    // fraction 3.
    const int nodes = nodesOf(type), step = nodes == 16 ? 17 : 8;
    int node[3], fraction[3], axes[3] = {0, 1, 2};
    for (int axis : axes) {
        const int position = nodes == 16 ? color[axis] : color[axis] * 248 / 255;
        node[axis] = position / step;
        fraction[axis] = position % step;
    }
    // The order of equal fractions does not matter, as the corner between the two gets weight 0.
    std::ranges::sort(axes, [&](int a, int b) { return fraction[a] > fraction[b]; });

    Ymck sums = {};
    // The weights are the differences of neighbouring fractions and add up to step. For 250, 120,
    // 30 on 16 nodes the fractions are 12, 1, 13, so the walk goes along blue, red, green with
    // weights 17 - 13 = 4, 13 - 12 = 1, 12 - 1 = 11 and 1, together 17.
    for (int corner = 0; corner < 4; ++corner) {
        const int weight =
            (corner == 0 ? step : fraction[axes[corner - 1]]) - (corner == 3 ? 0 : fraction[axes[corner]]);
        const int at = node[0] + nodes * (node[1] + nodes * node[2]);
        for (int ink : {Y, M, C, K}) {
            // Indexed by Y, M, C, K. Byte nodes lie in memory as C, M, Y, K, word nodes as Y, K,
            // C, M with the low byte first.
            constexpr int kByteOf[] = {2, 1, 0, 3}, kWordOf[] = {0, 3, 2, 1};
            const int word = 8 * at + 2 * kWordOf[ink];
            sums[ink] += weight * (hasWordNodes(type) ? table[word] + 256 * table[word + 1]
                                                      : table[4 * at + kByteOf[ink]]);
        }
        // On the last node the fraction is 0, so the next corner counts for nothing, but it is
        // still read. Without the limit that read would wrap to another row or leave the table.
        if (corner < 3) node[axes[corner]] = std::min(node[axes[corner]] + 1, nodes - 1);
    }
    return sums;
}

Ymck levelsOf(uint32_t type, const std::vector<uint8_t>& table, Color color) {
    Ymck levels = weightedSums(type, table, color);
    for (uint32_t& s : levels) {
        // Takes the step back out of the sums and brings them to the range of the next curves.
        // Types 1 and 2 end at 255, type 8 at 1020, the rest at 4080. 3855 / 4096 is 16 / 17, so
        // the largest byte sum, 255 * 17 = 4335, gives 4080 for type 5. Words can exceed this:
        // 65535 * 17 / 272 is 4095, which the limit below cuts to 4080.
        const uint32_t byType[] = {s / 17,
                                   s / 17,
                                   s / 272,
                                   s >> 7,
                                   (s * 3855 + 2048) >> 12,
                                   2 * s,
                                   (s * 3855 + 2048) >> 12,
                                   (s * 3855 + 2048) >> 14};
        s = std::min(byType[type - 1], 4080u);
    }
    return levels;
}

Ymck simpleLevels(Color color) {
    const uint32_t c = 255 - color[0], m = 255 - color[1], y = 255 - color[2], k = std::min({c, m, y});
    return {16 * (y - k), 16 * (m - k), 16 * (c - k), 16 * k};
}

// The colour must be a corner of the cube, as each code is reduced to 0 or 1 to form the index.
// Red is index 1 and gets full magenta with second as its yellow.
Ymck pureLevels(Color color, uint32_t second) {
    const Ymck inks[] = {{0, 0, 0, 255},      {second, 255, 0, 0}, {second, 0, 255, 0}, {255, 0, 0, 0},
                         {0, second, 255, 0}, {0, 255, 0, 0},      {0, 0, 255, 0},      {0, 0, 0, 0}};
    Ymck levels = inks[color[0] / 255 + color[1] / 255 * 2 + color[2] / 255 * 4];
    for (uint32_t& level : levels) level *= 16;
    return levels;
}

template <typename Curve>
Ymck through(const Curve (&curves)[4], Ymck at) {
    return {curves[Y][at[Y]], curves[M][at[M]], curves[C][at[C]], curves[K][at[K]]};
}

Ymck limitedInks(const Printer& printer, const Printer::Class& own, Ymck levels, bool mayBoost) {
    for (int ink : {Y, M, C, K})
        levels[ink] = std::min(levels[ink], printer.calibration.inkLimits[ink] * 4080 / 100);
    const uint32_t total = levels[Y] + levels[M] + levels[C] + levels[K];
    Ymck inks = through(own.wideCurves, levels);
    // The levels are already limited here: 90 percent of 4080 caps magenta at 3672. The boost
    // curves start at level 3072 and have 1009 entries, up to 4080. A ratio of 256 adds the boost
    // in full, because of the shift by 8.
    if (mayBoost && total < 6128 && std::max({levels[Y], levels[M], levels[C]}) > 3072) {
        const uint32_t ratio = total <= 4080 ? 256 : ((total - 3536) * 34559 >> 21) >> 4;
        for (int ink : {Y, M, C}) {
            if (levels[ink] >= 3072) inks[ink] += own.boosts[ink][levels[ink] - 3072] * ratio >> 8;
        }
    }
    for (int ink : {Y, M, C, K}) {
        // One block holds the four final curves, 4081 entries each. Wide curves reach 4200 and a
        // boost adds up to 2000, so without the limit an ink would read into the curve of the next
        // one.
        const uint32_t at = 4081 * ink + std::min(inks[ink], 4080u);
        inks[ink] = printer.flags & CT_FLAG_HIGH_PRECISION ? own.finalWords[at] : own.finalBytes[at];
    }
    return inks;
}

template <typename Curve, typename Target>
void refill(const Curve& curve, Target target) {
    if (target) std::ranges::copy(curve, target);
}

}  // namespace

Printer::Printer(uint32_t tableType, uint16_t jobFlags, uint32_t pureColorType)
    : type(tableType), flags(jobFlags), pure(pureColorType) {
    // The seed is the type alone, so printers of one type have the same tables whatever their
    // flags.
    std::mt19937 random(type);
    const size_t tableSize = nodesOf(type) * nodesOf(type) * nodesOf(type) * (hasWordNodes(type) ? 8 : 4);
    for (auto& curve : sharedCurves) curve = noise<uint8_t>(random, 256, 255);
    for (Class& own : classes) {
        own.tables[0] = noise<uint8_t>(random, tableSize, 255);
        own.tables[1] = noise<uint8_t>(random, type == 1 ? 256 : tableSize, 255);
        // Extremes are frequent, so that colours reach the limits, the boosts and the ends of the curves.
        for (auto& table : own.tables) {
            for (uint8_t& byte : table) byte = byte < 110 ? byte % 8 : byte > 190 ? 255 : byte;
        }
        for (auto& curve : own.outputCurves) curve = noise<uint8_t>(random, 4081, 255);
        for (auto& curve : own.wideCurves) curve = noise<uint16_t>(random, 4081, type == 8 ? 1023 : 4200);
        for (auto& boost : own.boosts) boost = noise<uint16_t>(random, 1009, 2000);
        own.finalBytes = noise<uint8_t>(random, 4 * 4081, 255);
        own.finalWords = noise<uint16_t>(random, 4 * 4081, 65535);
    }
}

void Printer::answer(const Question& question) const {
    const bool hq = flags & CT_FLAG_HIGH_PRECISION;
    if (question.pureColorType) *question.pureColorType = pure;
    for (int i = 0; i < 3; ++i) {
        const Class& own = classes[i];
        question.tableTypes[i] = type;
        for (int set = 0; set < 2 && question.conversions; ++set) {
            (hq ? question.hqConversions[i].tables : question.conversions[i].tables)[set] =
                own.tables[set].data();
        }
        for (int ink : {Y, M, C, K}) {
            if (question.sharedCurves) refill(sharedCurves[ink], question.sharedCurves[ink]);
            if (question.curves) refill(own.outputCurves[ink], question.curves[i][ink]);
            if (question.wideCurves) refill(own.wideCurves[ink], question.wideCurves[i][ink]);
            if (question.boosts && ink != K) refill(own.boosts[ink], question.boosts[i][ink]);
        }
        if (!question.finalCurves) continue;
        // The cast gives both arms one type; pointers to words and to bytes have no common one.
        question.finalCurves[i] =
            hq ? static_cast<const void*>(own.finalWords.data()) : own.finalBytes.data();
    }
}

Ymck Printer::inksAs(uint32_t tableType, Color color, uint32_t set, uint32_t objectClass) const {
    const Class& own = classes[objectClass];
    const bool hq = flags & CT_FLAG_HIGH_PRECISION, pureAllowed = flags & CT_FLAG_PURE_COLORS;
    const bool keptGray = set == 1 && color[0] == color[1] && color[1] == color[2];
    const bool isCorner = std::ranges::all_of(color, [](uint8_t code) { return code % 255 == 0; });

    if (tableType > 8)
        return hq ? through(own.wideCurves, simpleLevels(color))
                  : through(own.outputCurves, simpleLevels(color));
    if (tableType == 0) return keptGray ? Ymck{0, 0, 0, Mode2_Table[255 - color[0]]} : maskedInks(color);
    // The second table of type 1 is a gray curve, not a grid. The other inks go through their
    // curves at 0, which need not yield 0. This comes before the pure colours, so a kept black or
    // white of type 1 is not treated as a pure one.
    if (tableType == 1 && keptGray) return through(sharedCurves, {0, 0, 0, own.tables[1][255 - color[0]]});
    if (pureAllowed && (pure == 1 || pure == 2) && objectClass < 2 && isCorner) {
        return through(own.outputCurves, pureLevels(color, pure == 1 ? 204 : 179));
    }

    const Ymck levels = levelsOf(tableType, own.tables[tableType == 1 ? 0 : set], color);
    if (tableType <= 2) return through(sharedCurves, levels);
    if (tableType <= 5) return through(own.outputCurves, levels);
    if (tableType <= 7) return limitedInks(*this, own, levels, set == 1 || (pureAllowed && objectClass == 0));
    Ymck inks = through(own.wideCurves, levels);
    for (uint32_t& ink : inks) ink >>= hq ? 0 : 2;
    return inks;
}

Ymck maskedInks(Color color) {
    const auto density = [](int code) {
        // Code 0 would divide by zero and takes the maximum directly. Small codes are cut to it as
        // well: 1 would give 396.
        return code ? std::min(255L, std::lround(164.5 * std::log10(255.0 / code))) : 255;
    };
    const long r = density(color[0]), g = density(color[1]), b = density(color[2]),
               least = std::min({r, g, b});
    // Every product is rounded down separately, negative ones too, so the terms must not be merged
    // into one division. For black all densities are 255 and yellow sums to -3953 - 606 + 11283 =
    // 6724; (6724 + 16) / 32 rounds down to 210, from which the under-colour is then taken.
    const auto ink = [&](double fromG, double fromR, double fromB, int underColor) {
        const double sum = std::floor(fromG * g / 8) + std::floor(fromR * r / 8) + std::floor(fromB * b / 8);
        return static_cast<uint32_t>(std::clamp(std::floor((sum + 16) / 32) + underColor, 0.0, 255.0));
    };
    return {ink(-124, -19, 354, -UCR_Y[least]), ink(330, -150, 12, -UCR_M[least]),
            ink(-99, 360, -24, -UCR_C[least]), ink(-43, -15, -23, 2 * UCR_K[least])};
}

std::vector<Color> testColors() {
    std::vector<Color> colors(150, Color{0, 0, 0});
    const uint8_t edges[] = {0, 1, 16, 17, 128, 238, 247, 253, 255};
    for (uint8_t r : edges) {
        for (uint8_t g : edges) {
            for (uint8_t b : edges) colors.push_back({r, g, b});
        }
    }
    std::erase(colors, Color{255, 255, 255});
    std::mt19937 random(1);
    const auto code = [&](uint32_t range) { return static_cast<uint8_t>(random() % range); };
    // Red stays below 255, so no random colour can be white after the erase above. The braces also
    // fix the order of the three draws from left to right.
    for (int i = 0; i < 1500; ++i) colors.push_back({code(255), code(256), code(256)});
    for (int i = 0; i < 300; ++i) colors.push_back({code(3), code(3), code(3)});
    for (int i = 0; i < 30; ++i)
        colors.insert(colors.end(), 1 + i % 9, {0, 0, static_cast<uint8_t>(i % 2 * 90)});
    colors.insert(colors.end(), 140, {200, 30, 30});
    colors.push_back({200, 30, 31});
    return colors;
}

Ymck convertColor(CtContext* context, Color color, uint32_t set, uint32_t object) {
    Ymck inks = {};
    EXPECT_EQ(CT_1colorEx2(context, color[0], color[1], color[2], &inks[K], &inks[Y], &inks[M], &inks[C], set,
                           object),
              1);
    return inks;
}

template <typename Sample>
std::vector<Ymck> convertLine(CtContext* context, const std::vector<Color>& colors, uint32_t set,
                              uint32_t object, uint32_t format) {
    std::vector<uint8_t> source;
    for (Color color : colors) {
        if (format != CT_FORMAT_RGB) std::ranges::reverse(color);
        source.insert(source.end(), color.begin(), color.end());
        if (format == CT_FORMAT_BGRX) source.push_back(0xA5);
    }
    // Spare capacity would hide a read past the last pixel.
    source.shrink_to_fit();
    std::vector<std::array<Sample, 4>> line(colors.size());
    EXPECT_EQ(zoctConvertLine(context, source.data(), line.data(), line.size(), set, object, format), 1u);
    std::vector<Ymck> inks;
    for (const auto& [k, y, m, c] : line) inks.push_back({y, m, c, k});
    return inks;
}

// The template is defined in this source file, so a sample type used elsewhere must be
// instantiated here.
template std::vector<Ymck> convertLine<uint8_t>(CtContext*, const std::vector<Color>&, uint32_t, uint32_t,
                                                uint32_t);
template std::vector<Ymck> convertLine<uint16_t>(CtContext*, const std::vector<Color>&, uint32_t, uint32_t,
                                                 uint32_t);

}  // namespace zoepcm::test
