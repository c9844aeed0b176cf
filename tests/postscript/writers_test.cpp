// The exported writers of numbers, curves, entries and tables, to the byte.
#include <zoepcm/lowlevel/interpolation_hq.h>
#include <zoepcm/lowlevel/postscript_generators.h>
#include <zoepcm/lowlevel/postscript_text.h>

#include <numeric>

#include "tests/postscript/queried_profile.h"

namespace zoepcm::test {
namespace {

using namespace std::string_literals;

// What a small writer appends. The running length starts above 0, as it does in the middle of a text.
template <typename Write>
std::string appended(Write write) {
    // The writer gets the start of the buffer and not position 7, so only the growth of the count
    // tells how much it wrote: "0.0" moves it from 7 to 10, and three bytes come back. The longest
    // text that passes through here has 822 characters.
    Bytes out(1000);
    uint32_t length = 7;
    write(out.data(), &length);
    return {out.begin(), out.begin() + length - 7};
}

struct Piece {
    uint32_t error;
    std::string text;
    uint32_t keys;
};

// Runs a generator that hands out its own buffer. The key count starts at 5 to tell adding from
// setting, and the text is copied into the Piece before the buffer is released.
template <typename Write>
Piece pieceOf(TestContext& context, Write write) {
    uint8_t* text = nullptr;
    uint32_t length = 0, keys = 5;
    const EngineError error = write(&text, &length, &keys);
    const Piece piece{error, {text, text + length}, keys - 5};
    disposePS2ColorSpace(context, text);
    return piece;
}

Piece entryText(const XformListEntry& entry, uint32_t isColorSpace) {
    TestContext context;
    return pieceOf(context,
                   [&](auto... out) { return genPS2FromXformList(context, &entry, out..., isColorSpace); });
}

TEST(Writers, NumbersAreCutAndNeverRounded) {
    struct Case {
        float value;
        int digits;
        const char* text;
    };
    // 0.7F is stored as about 0.69999999, so five digits give 0.69999 and two give 0.69. Zeros at
    // the end are dropped, but one digit stays behind the point even when none is asked for, which
    // turns 3.5 into 3.0. NaN becomes 0.0, and an infinity is held at the limit of a 32-bit
    // integer.
    const Case cases[] = {{-0.0F, 5, "0.0"},
                          {10, 5, "10.0"},
                          {-0.25F, 5, "-0.25"},
                          {0.7F, 5, "0.69999"},
                          {0.7F, 2, "0.69"},
                          {0.005F, 5, "0.00499"},
                          {12.92F, 5, "12.92"},
                          {3.5F, 0, "3.0"},
                          {100.5F, 2, "100.5"},
                          {NAN, 5, "0.0"},
                          {-INFINITY, 5, "-2147483647.0"},
                          {0.5F, 40, "0.5"}};
    for (const Case& test : cases) {
        EXPECT_EQ(
            appended([&](uint8_t* out, uint32_t* length) { FtoStr(test.value, out, test.digits, length); }),
            test.text);
    }
}

TEST(Writers, BytesArePickedAtTheirStrides) {
    const Bytes source{0, 9, 10, 99, 100, 255, 0xF8, 0x07, 8, 9, 10, 11, 12, 13, 0x14, 0};
    // The strides can be read off the source: the first two writers take bytes 0 and 1, 1D takes 0
    // and 3, 1DHQ takes 0 and 6, and 1DCRD takes 6 and 14. 1DCRDHQ reads 16-bit values at 6 and
    // 14, 0x07F8 and 0x0014, and an eighth of each is ff and, cut from 2.5, 02.
    const std::pair<ByteTextWriter*, std::string> texts[] = {
        {byte2Str, "0 9 \r"},          {byte2HexStr, "00 09 \r"},      {byte2HexStr1D, "00 63 \r"},
        {byte2HexStr1DHQ, "00 f8 \r"}, {byte2HexStr1DCRD, "f8 14 \r"}, {byte2HexStr1DCRDHQ, "ff 02 \r"}};
    for (const auto& test : texts) {
        EXPECT_EQ(appended([&](uint8_t* out, uint32_t* length) {
                      test.first(source.data(), out, 2, 1, 1, length);
                  }),
                  test.second);
    }
    EXPECT_EQ(appended([&](uint8_t* out, uint32_t* length) { byte2Str(&source[2], out, 4, 0, 0, length); }),
              "1099100255");

    // Only byte2Bin writes a header: 0x90 opens a binary PostScript string, and the length 2
    // follows with its low byte first. The binary 1D writer steps by 4 bytes, where the hex one
    // steps by 3. The `s` suffix keeps the zero bytes, at which a plain literal would end.
    const std::pair<ByteWriter*, std::string> binaries[] = {{byte2Bin, "\x90\2\0\0\x09"s},
                                                            {byte2Bin1D, "\0\x64"s},
                                                            {byte2Bin1DHQ, "\0\xF8"s},
                                                            {byte2Bin1DCRD, "\xF8\x14"}};
    for (const auto& test : binaries) {
        EXPECT_EQ(
            appended([&](uint8_t* out, uint32_t* length) { test.first(source.data(), out, 2, length); }),
            test.second);
    }
}

TEST(Writers, ASampledCurveInterpolatesInItsString) {
    // The last of every four values is used, cut to a byte: 2047 / 8 is ff and 80 / 8 is 0a. The
    // program first holds its input between 0 and 1, as a larger one would index past the string.
    // An input of 0.5 falls halfway between 255 and 10 and gives 132.5 / 255, about 0.52.
    const uint16_t pixels[] = {1, 2, 3, 2047, 1, 2, 3, 80};
    EXPECT_EQ(appended([&](uint8_t* out, uint32_t* length) { genIdenLut1DHQ(out, length, pixels, 2); }),
              "{ 1.0 0.0 3 -1 roll 1 index 1 index le { exch pop} { pop } ifelse \r"
              " 1 index 1 index ge { exch pop } { pop } ifelse < \rff0a\r"
              ">  dup length 1 sub 3 -1 roll mul dup dup floor cvi exch ceiling \r"
              " cvi 3 index exch get 4 -1 roll 3 -1 roll get \r"
              " dup 3 1 roll sub 3 -1 roll dup floor cvi sub mul add 255 div } bind \r");
    const std::string identity = appended(genIdenLut);
    EXPECT_EQ(identity.size(), 822U);
    EXPECT_NE(identity.find("1e1f\r2021"), std::string::npos);
}

TEST(Writers, ParametricCurvesNeverTakeThePowerOfANegativeNumber) {
    const std::string clamp = "dup 0.0 lt { pop 0.0 } if ";
    // Each pair holds the forward and the inverse body of one type, from 0 to 4. The limits come
    // from the parameters: 0.25 is 0.5 / 2.0, 12.0 is 3.0 * 4.0, and 18.0 adds 6.0 to that. The
    // inverse of type 2 needs no clamp, since a value of at least 3.0 cannot be negative once 3.0
    // is subtracted. The exponent is printed as stored in both directions; the writer does not
    // invert it.
    const std::pair<std::string, std::string> bodies[] = {
        {"2.5 exp ", clamp + "2.5 exp "},
        {"dup 0.25 ge { 2.0 mul -0.5 add " + clamp + "2.5 exp  }{ 0.0 exch pop }  ifelse ",
         clamp + "2.5 exp -0.5 sub 2.0 div "},
        {"dup 0.25 ge { 2.0 mul -0.5 add " + clamp + "2.5 exp 3.0 add  }{ 3.0 exch pop } ifelse ",
         "dup 3.0 ge { 3.0 sub 2.5 exp -0.5 sub 2.0 div  }{ 0.0 exch pop }  ifelse "},
        {"dup 4.0 ge { 2.0 mul -0.5 add " + clamp + "2.5 exp  }{ 3.0 mul } ifelse ",
         "dup 12.0 ge { " + clamp + "2.5 exp -0.5 sub 2.0 div  }{ 3.0 div } ifelse "},
        {"dup 4.0 ge { 2.0 mul -0.5 add " + clamp + "2.5 exp 5.0 add  }{ 3.0 mul 6.0 add } ifelse ",
         "dup 18.0 ge { 5.0 sub " + clamp + "2.5 exp -0.5 sub 2.0 div  }{ 6.0 sub 3.0 div } ifelse "},
    };
    XformListEntry entry{MOX_ENTRY_GAMMA, {}};
    GammaParams& curves = entry.block.gamma;
    curves.channels = 1;
    // All three curves are filled although `channels` is 1, because /EncodeABC prints three of
    // them anyway.
    for (int c = 0; c < 3; ++c) {
        curves.gamma[c] = 2.5;
        std::ranges::copy(std::array{2.0F, -0.5F, 3.0F, 4.0F, 5.0F, 6.0F}, curves.curveParams[c]);
    }
    for (uint16_t type = 0; type < 5; ++type) {
        std::ranges::fill(curves.curveType, type);
        EXPECT_EQ(entryText(entry, 1).text, "/DecodeA { " + bodies[type].first + "} bind def \r");
        EXPECT_EQ(entryText(entry, 0).error, 1020U) << "a dictionary needs inverse curves";
        std::ranges::fill(curves.curveType, type | MOX_CURVE_INVERSE);
        const std::string inverse = "{ " + bodies[type].second + "} bind ";
        EXPECT_EQ(entryText(entry, 0).text, "/EncodeABC [ " + inverse + inverse + inverse + "] def \r");
    }
    std::ranges::fill(curves.curveType, 5);
    EXPECT_EQ(entryText(entry, 1).error, 1020U);
}

TEST(Writers, EntriesBecomeTheirKeys) {
    XformListEntry matrix{MOX_ENTRY_MATRIX, {}};
    std::iota(matrix.block.matrix.matrix, matrix.block.matrix.matrix + 9, 1.0F);
    matrix.block.matrix.gamma[0] = -1;
    EXPECT_EQ(entryText(matrix, 1).text,
              "/MatrixABC [ 1.0 4.0 7.0 2.0 5.0 8.0 3.0 6.0 9.0 ] def \r/RangeLMN [ 0.0 2.0 0.0 2.0 0.0 2.0 "
              "] def \r");
    EXPECT_EQ(entryText(matrix, 1).keys, 2U);

    std::vector<uint16_t> tables(3 * 256, 0xAB);
    // This value marks the start of the third table. It is found after the 13 characters of
    // "/DecodeABC [ ", two curves of 822 and the 119 characters that precede the samples; three
    // curves and the 7 characters of the ending make 2486.
    tables[2 * 256] = 0xCD;
    XformListEntry curves{MOX_ENTRY_CURVES, {}};
    curves.block.curves = {tables.data(), 8, 8, 3, 0, 0, 0, 0, 0};
    EXPECT_EQ(entryText(curves, 1).text.size(), 2486U);
    EXPECT_EQ(entryText(curves, 1).text.find("cdab"), 13U + 2 * 822 + 119);
    // With one channel a dictionary still gets three curves, all from the first table, so the
    // marked value is gone. A color space gets a single curve.
    curves.block.curves.channels = 1;
    EXPECT_EQ(entryText(curves, 0).text.size(), 2486U);
    EXPECT_EQ(entryText(curves, 0).text.find("cdab"), std::string::npos);
    EXPECT_TRUE(entryText(curves, 1).text.ends_with("255 div } bind def \r"));

    for (auto [kind, error] :
         {std::pair{1U, 1200U}, {8, 1200}, {9, 1180}, {17, 1200}, {22, 1180}, {26, 1200}, {27, 1180}}) {
        EXPECT_EQ(entryText({kind, {}}, 1).error, error) << kind;
    }
}

TEST(Writers, FixedStagesHaveTheirLengthsAndKeys) {
    struct Case {
        PS2StageWriter* write;
        size_t length;
        uint32_t keys;
    };
    TestContext context;
    for (const Case& test : {Case{genPS2lab2xyz, 790, 4},
                             {genPS2lab2xyz1D, 79, 2},
                             {genPS2xyz2lab, 465, 4},
                             {genPS2xyz2lab1D, 111, 3}}) {
        const Piece piece = pieceOf(context, [&](auto... out) { return test.write(context, out...); });
        EXPECT_EQ(piece.text.size(), test.length);
        EXPECT_EQ(piece.keys, test.keys);
    }
}

// A high-precision operator's state over `nodes`, with three outputs.
void* stateOf(TestContext& context, IntrpHQInit* init, uint16_t inputs, uint16_t points,
              const std::vector<uint16_t>& nodes) {
    IntrpHQParams params{};
    params.inputs = inputs;
    params.outputs = 3;
    params.inPrecision = 11;
    params.gridPoints = points;
    params.grid = context.table(nodes);
    void* state = nullptr;
    // ASSERT_EQ would not compile in a function that returns a value, so after a failed start the
    // test goes on with whatever state it has. The caller must end the state with the matching
    // kill function.
    EXPECT_EQ(init(context, &params, &state), MOX_OK);
    return state;
}

TEST(Writers, ElevenBitNodesAreRoundedToBytesAndLaidOutByPlanes) {
    TestContext context;
    std::vector<uint16_t> nodes(17 * 17 * 17 * 3);
    // The bytes follow (value + 4) / 8, capped at 255: 3 gives 00, 4 gives 01, 2035 gives fe, 2036
    // gives ff, and 2047 would give 256 without the cap.
    std::ranges::copy(std::array{3, 4, 2035, 2036, 2047}, nodes.begin());
    void* state = stateOf(context, MOX_Init3DtoNDTetraIntrpHQ, 3, 17, nodes);
    const auto table = [&](PS2TableWriter* write, XformFlags flags) {
        return pieceOf(context,
                       [&](auto... out) { return write(context, state, flags, 3, 3, out..., 1, nullptr); });
    };

    std::string rows, planes;
    // A row is 17 nodes of 3 bytes, or 102 digits. The replacement below starts behind the first
    // "< " and covers the digits of the five nonzero values.
    for (int row = 0; row < 17; ++row) rows += std::string(102, '0') + "\r";
    for (int plane = 0; plane < 17; ++plane) planes += "< " + rows + "> \r";
    EXPECT_TRUE(table(genPS2fromXformHQ, 0).text ==
                "/Table [ 17 17 17 \r[ " + planes.replace(2, 10, "0001feffff") + "] ] def \r");
    EXPECT_EQ(table(genPS2fromXformHQ, XFORM_FINE_GRID).error, 1430U) << "would read beyond the grid";
    EXPECT_EQ(table(genPS2fromXform, 0).error, 1115U) << "not a grid of bytes";
    MOX_Kill3DtoNDTetraIntrpHQ(context, state);
}

TEST(Writers, AGrayColorSpaceHoldsLuminanceAndNotLightness) {
    TestContext context;
    std::vector<uint16_t> nodes(33 * 3);
    // A node has three outputs, so index 3 is the lightness of node 1. Lightness 50 gives ((50 +
    // 16) / 116)^3, or 0.184, and 0.184 * 255 rounds to 47, the 2f in the text. The other 31 nodes
    // are its 62 zeros.
    nodes[0] = 2047;
    nodes[3] = 1024;  // L* 50 is 18.4% of white
    void* state = stateOf(context, MOX_Init1DtoNDIntrpHQ, 1, 33, nodes);
    const Piece piece = pieceOf(context, [&](auto... out) {
        return genPS2fromXform1DHQ(context, state, 0, 1, 3, out..., 1, nullptr, IC_SPACE_LAB, nullptr);
    });
    EXPECT_EQ(piece.text,
              "/DecodeA \r{ 1.0 0.0 3 -1 roll 1 index 1 index le { exch pop} { pop } ifelse \r"
              "1 index 1 index ge { exch pop } { pop } ifelse < \rff2f" +
                  std::string(62, '0') +
                  "\r>  dup length 1 sub 3 -1 roll mul dup dup floor cvi exch ceiling "
                  " cvi 3 index exch get 4 -1 roll 3 -1 roll get "
                  " dup 3 1 roll sub 3 -1 roll dup floor cvi sub mul add 255 div } bind def \r");
    MOX_Kill1DtoNDIntrpHQ(context, state);
}

}  // namespace
}  // namespace zoepcm::test
