// Builds ICC profiles for what the public ones lack. Everything here makes file bytes, big-endian, and shares
// no code with the library.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "tests/support/files.h"

namespace zoepcm::test {

// A colour, a matrix or a table. Channels run from 0 to 1, in the encoding of the tag that holds them.
using Values = std::vector<double>;
using Curve = std::function<double(double)>;
using Conversion = std::function<Values(const Values&)>;

inline const Values kD50 = {0.9642, 1.0, 0.8249};

constexpr ICSignature signature(std::string_view name) {
    return IC_SIGNATURE(name[0], name[1], name[2], name[3]);
}

class Writer {
public:
    Writer() = default;
    // Starts a tag: its type and the reserved word.
    explicit Writer(std::string_view type) { text(type).u32(0); }

    Writer& u8(uint32_t value);
    Writer& u16(uint32_t value) { return u8(value >> 8).u8(value); }
    Writer& u32(uint32_t value) { return u16(value >> 16).u16(value); }
    Writer& fixed(const Values& values);  // s15.16
    Writer& codes(const Values& values, int bytesEach);
    Writer& text(std::string_view characters);
    Writer& append(const Bytes& bytes);
    Writer& zeros(size_t count) { return append(Bytes(count)); }
    Writer& align() { return zeros(-bytes_.size() % 4); }

    size_t size() const { return bytes_.size(); }
    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

uint32_t readWord(const Bytes& bytes, size_t offset);
void writeWord(Bytes& bytes, size_t offset, uint32_t value);

Bytes xyzTag(const Values& xyz);
Bytes textTag(std::string_view text);
Bytes descriptionTag(std::string_view text);
Bytes gammaTag(double gamma);
Bytes curveTag(int entries, const Curve& curve);
Bytes parametricTag(int function, const Values& parameters);

// The nodes of a conversion, first input slowest.
Values sampleGrid(const std::vector<int>& points, const Conversion& conversion);

// A lut8 or lut16 tag. Its curves are the identity unless given; all channels share them.
struct Lut {
    int inputs;
    int points;
    Conversion conversion;
    int bytesEach = 2;
    int curveEntries = 256;  // lut16 only
    Curve inputCurve = {};
    Curve outputCurve = {};
    Values matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
Bytes lutTag(const Lut& lut);

// A lutAtoB or lutBtoA tag. An empty element is left out; curves are whole curve tags.
struct LutElements {
    int inputs;
    int outputs;
    std::vector<Bytes> aCurves = {};
    std::vector<int> points = {};
    Conversion conversion = {};
    int bytesEach = 2;
    std::vector<Bytes> mCurves = {};
    Values matrix = {};  // nine coefficients and three offsets
    std::vector<Bytes> bCurves = {};
};
Bytes lutAToBTag(const LutElements& elements);
Bytes lutBToATag(const LutElements& elements);
std::vector<Bytes> identityCurves(int channels);

class ProfileBuilder {
public:
    // Starts with a description, a copyright and a D50 media white.
    ProfileBuilder(std::string_view profileClass, std::string_view space, std::string_view connectionSpace);

    ProfileBuilder& version(uint32_t version) { return headerWord(8, version); }
    ProfileBuilder& device(std::string_view manufacturer, std::string_view model);
    ProfileBuilder& headerWord(size_t offset, uint32_t value);

    // Adds the tag, or replaces it.
    ProfileBuilder& tag(std::string_view name, const Bytes& bytes);
    ProfileBuilder& without(std::string_view name);

    // The same table for the three intents: "A2B" gives A2B0, A2B1 and A2B2.
    ProfileBuilder& tables(std::string_view stem, const Bytes& bytes);

    Bytes build() const;

private:
    Bytes header_;
    std::vector<std::pair<ICSignature, Bytes>> tags_;
};

// The D50-adapted primaries of sRGB as the rows of an RGB-to-XYZ matrix.
inline const Values kSrgbMatrix = {0.4361, 0.3851, 0.1431, 0.2225, 0.7169, 0.0606, 0.0139, 0.0971, 0.7139};

// A display profile of three colorants and one tone curve for all of them.
ProfileBuilder matrixProfile(const Bytes& toneCurve = gammaTag(2.2), const Values& matrix = kSrgbMatrix);

// A device profile to Lab whose tables follow lightness alone: every channel of a colour is its lightness,
// and a colour's lightness is the mean of its channels. Only the header says what the channels are.
ProfileBuilder lightnessProfile(std::string_view profileClass, std::string_view space, int channels);

}  // namespace zoepcm::test
