/*
 * Turns curves, grids and matrices given as doubles into ICC tag bytes, and joins such tags into
 * whole profiles. Writer appends big-endian values, and the tag functions use it to build one tag
 * each. ProfileBuilder keeps the header apart from a list of tags, and build() lays out the tag
 * table and data from what the list holds at that moment, so a builder can be changed and built
 * again.
 */
#include "tests/support/profile_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace zoepcm::test {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTagEntrySize = 12;

// An empty curve stands for the identity: the sampled position is itself the value.
Values sampleCurve(int entries, const Curve& curve) {
    return sampleGrid({entries}, [&](const Values& x) { return curve ? Values{curve(x[0])} : x; });
}

Bytes curveSet(const std::vector<Bytes>& curves) {
    Writer set;
    // Aligning the set also aligns the curve just added, since the set had a multiple of four
    // bytes before it.
    for (const Bytes& curve : curves) set.append(curve).align();
    return set;
}

Bytes gridElement(const LutElements& elements) {
    if (elements.points.empty()) return {};
    Writer grid;
    for (int points : elements.points) grid.u8(points);
    // The point counts fill a field of 16 bytes, one for each input, with zeros after them: three
    // inputs leave 13. More than 16 inputs would make the subtraction wrap.
    grid.zeros(16 - grid.size()).u8(elements.bytesEach).zeros(3);
    return grid.codes(sampleGrid(elements.points, elements.conversion), elements.bytesEach).align();
}

// The head is 8 bytes of type and reserved word, 4 of channel counts and five offsets, 32 in all.
// The offsets stand in the order B curves, matrix, M curves, grid, A curves, and the data follows
// in the same order. Three identity curves of 12 bytes as B put the next element at 32 + 36 = 68.
Bytes elementsTag(std::string_view type, const LutElements& elements) {
    constexpr size_t kHeadSize = 32;
    Writer head(type);
    head.u8(elements.inputs).u8(elements.outputs).u16(0);
    Writer body;
    for (const Bytes& element :
         {curveSet(elements.bCurves), Bytes(Writer().fixed(elements.matrix)), curveSet(elements.mCurves),
          gridElement(elements), curveSet(elements.aCurves)}) {
        // The offset must be taken before the element is appended; zero marks an element that is
        // absent.
        head.u32(element.empty() ? 0 : kHeadSize + body.size());
        body.append(element);
    }
    return head.append(body);
}

}  // namespace

Writer& Writer::u8(uint32_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
}

Writer& Writer::fixed(const Values& values) {
    // 0.9642 becomes 63190. A negative value wraps to two's complement in the cast, so -1 is
    // written as 0xFFFF0000.
    for (double value : values) u32(static_cast<uint32_t>(std::llround(value * 65536)));
    return *this;
}

Writer& Writer::codes(const Values& values, int bytesEach) {
    for (double value : values) {
        // Without the clamp a value above 1 would lose its high bits in u8 or u16 and come out
        // small.
        const double unit = std::clamp(value, 0.0, 1.0);
        bytesEach == 1 ? u8(std::lround(unit * 255)) : u16(std::lround(unit * 65535));
    }
    return *this;
}

Writer& Writer::text(std::string_view characters) {
    for (char character : characters) u8(character);
    return *this;
}

Writer& Writer::append(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

uint32_t readWord(const Bytes& bytes, size_t offset) {
    return IC_SIGNATURE(bytes.at(offset), bytes.at(offset + 1), bytes.at(offset + 2), bytes.at(offset + 3));
}

void writeWord(Bytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

Bytes xyzTag(const Values& xyz) {
    return Writer("XYZ ").fixed(xyz);
}

Bytes textTag(std::string_view text) {
    return Writer("text").text(text).u8(0);
}

Bytes descriptionTag(std::string_view text) {
    constexpr size_t kEmptyUnicodeAndScriptCode = 8 + 70;
    // The count includes the terminating zero. The Unicode part is 8 zero bytes and the ScriptCode
    // part 70.
    return Writer("desc").u32(text.size() + 1).text(text).u8(0).zeros(kEmptyUnicodeAndScriptCode);
}

Bytes gammaTag(double gamma) {
    // A curve of one entry is a gamma in 8.8 fixed point: 2.2 is stored as 563, which reads back
    // as about 2.1992.
    return Writer("curv").u32(1).u16(std::lround(gamma * 256));
}

Bytes curveTag(int entries, const Curve& curve) {
    // Needs at least two entries, since a reader takes a single one for a gamma.
    return Writer("curv").u32(entries).codes(sampleCurve(entries, curve), 2);
}

Bytes parametricTag(int function, const Values& parameters) {
    return Writer("para").u16(function).u16(0).fixed(parameters);
}

// Reads each node number as digits, the last axis being the lowest digit. With points {2, 3}, node
// 4 has 4 % 3 = 1 on the last axis and 4 / 3 = 1 on the first, so the input is (1, 0.5).
Values sampleGrid(const std::vector<int>& points, const Conversion& conversion) {
    size_t nodes = 1;
    for (int count : points) nodes *= count;
    Values grid;
    Values input(points.size());
    for (size_t node = 0; node < nodes; ++node) {
        size_t rest = node;
        for (size_t axis = points.size(); axis-- > 0; rest /= points[axis]) {
            // The max keeps an axis of one point from dividing by zero; its coordinate is 0.
            input[axis] = static_cast<double>(rest % points[axis]) / std::max(points[axis] - 1, 1);
        }
        for (double value : conversion(input)) grid.push_back(value);
    }
    return grid;
}

Bytes lutTag(const Lut& lut) {
    const bool wide = lut.bytesEach == 2;
    const int entries = wide ? lut.curveEntries : 256;
    // The number of outputs is learnt by converting one colour of zeros, so the conversion must
    // accept that and return the same number of values for any input.
    const size_t outputs = lut.conversion(Values(lut.inputs)).size();
    Writer tag(wide ? "mft2" : "mft1");
    tag.u8(lut.inputs).u8(outputs).u8(lut.points).u8(0).fixed(lut.matrix);
    // The 8-bit form has no entry counts, as its curves have 256 entries by definition.
    if (wide) tag.u16(entries).u16(entries);
    for (int i = 0; i < lut.inputs; ++i) tag.codes(sampleCurve(entries, lut.inputCurve), lut.bytesEach);
    tag.codes(sampleGrid(std::vector(lut.inputs, lut.points), lut.conversion), lut.bytesEach);
    for (size_t i = 0; i < outputs; ++i) tag.codes(sampleCurve(entries, lut.outputCurve), lut.bytesEach);
    return tag;
}

Bytes lutAToBTag(const LutElements& elements) {
    return elementsTag("mAB ", elements);
}

Bytes lutBToATag(const LutElements& elements) {
    return elementsTag("mBA ", elements);
}

std::vector<Bytes> identityCurves(int channels) {
    return std::vector<Bytes>(channels, Writer("curv").u32(0));
}

ProfileBuilder::ProfileBuilder(std::string_view profileClass, std::string_view space,
                               std::string_view connectionSpace) {
    Writer header;
    header.zeros(8).u32(0x02100000).text(profileClass).text(space).text(connectionSpace);
    // The fields fall at fixed offsets: the date at 24, "acsp" at 36 and the illuminant at 68. The
    // first word, the file size, stays zero until build().
    header.u16(2026).u16(1).u16(2).u16(3).u16(4).u16(5).text("acsp").zeros(28).fixed(kD50);
    header_ = header.zeros(kHeaderSize - header.size());
    tag("desc", descriptionTag("Test profile"))
        .tag("cprt", textTag("No copyright"))
        .tag("wtpt", xyzTag(kD50));
}

ProfileBuilder& ProfileBuilder::device(std::string_view manufacturer, std::string_view model) {
    return headerWord(48, signature(manufacturer)).headerWord(52, signature(model));
}

ProfileBuilder& ProfileBuilder::headerWord(size_t offset, uint32_t value) {
    writeWord(header_, offset, value);
    return *this;
}

ProfileBuilder& ProfileBuilder::tag(std::string_view name, const Bytes& bytes) {
    // Dropping the old tag first keeps names unique; a replaced tag moves to the end of the list.
    without(name).tags_.emplace_back(signature(name), bytes);
    return *this;
}

ProfileBuilder& ProfileBuilder::without(std::string_view name) {
    std::erase_if(tags_, [&](const auto& tag) { return tag.first == signature(name); });
    return *this;
}

ProfileBuilder& ProfileBuilder::tables(std::string_view stem, const Bytes& bytes) {
    for (char intent : {'0', '1', '2'}) tag(std::string(stem) + intent, bytes);
    return *this;
}

Bytes ProfileBuilder::build() const {
    // The three tags of a new builder put the data at 128 + 4 + 36 = 168. This start is a multiple
    // of four for any number of tags, so aligning the data alone aligns the tags in the file.
    const size_t dataStart = kHeaderSize + 4 + kTagEntrySize * tags_.size();
    Writer file;
    file.append(header_).u32(tags_.size());
    Writer data;
    for (const auto& [name, bytes] : tags_) {
        // The size is that of the tag without its padding.
        file.u32(name).u32(dataStart + data.size()).u32(bytes.size());
        data.append(bytes).align();
    }
    Bytes profile = file.append(data);
    writeWord(profile, 0, profile.size());
    return profile;
}

ProfileBuilder matrixProfile(const Bytes& toneCurve, const Values& matrix) {
    ProfileBuilder profile("mntr", "RGB ", "XYZ ");
    for (size_t column = 0; column < 3; ++column) {
        const std::string channel(1, "rgb"[column]);
        // A colorant is a column of the matrix, which is stored by rows: red takes elements 0, 3
        // and 6, or 0.4361, 0.2225 and 0.0139 by default.
        profile.tag(channel + "XYZ", xyzTag({matrix[column], matrix[3 + column], matrix[6 + column]}));
        profile.tag(channel + "TRC", toneCurve);
    }
    return profile;
}

ProfileBuilder lightnessProfile(std::string_view profileClass, std::string_view space, int channels) {
    const Conversion toLab = [](const Values& device) {
        // Four channels (1, 0, 0, 0) give a lightness of 0.25. The 0.5 is written as code 32768,
        // which is neutral for a and b in a 16-bit table.
        return Values{std::accumulate(device.begin(), device.end(), 0.0) / device.size(), 0.5, 0.5};
    };
    const Conversion fromLab = [channels](const Values& lab) { return Values(channels, lab[0]); };
    ProfileBuilder profile(profileClass, space, "Lab ");
    profile.tables("A2B", lutTag({.inputs = channels, .points = 2, .conversion = toLab}));
    profile.tables("B2A", lutTag({.inputs = 3, .points = 2, .conversion = fromLab}));
    return profile;
}

}  // namespace zoepcm::test
