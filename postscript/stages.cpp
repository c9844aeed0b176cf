// The texts of the fixed stages.
#include "postscript/stages.h"

#include <zoepcm/lowlevel/postscript_generators.h>

#include "postscript/sampled_curve.h"

namespace zoepcm::postscript {

// Writes the fixed PostScript entries that turn Lab or gray into XYZ and back. The writers just
// append to a Text; the exports pass them to deliver, which measures, allocates and adds the
// number of keys to the caller's count. The two Lab writers undo each other, so their white,
// matrix factors and curve constants must change together.
void writeRangeLmn(Text& text) {
    text.key("/RangeLMN") << "[ 0.0 2.0 0.0 2.0 0.0 2.0 ] def \r";
}

// The codes 255, 128, 128 arrive as 1, 128/255, 128/255 and decode to 1, 0, 0. The matrix adds
// a/500 to the first component and subtracts b/200 from the third, and the cube of 1 times the
// white gives the white.
void writeLabToXyz(Text& text) {
    text.key("/DecodeABC") << "[ " << kClampLow << kClampHigh << " 100 mul 16 add 116 div } bind  ";
    for (int axis = 0; axis < 2; ++axis)
        text << "\r" << kClampLow << kClampHigh << " 255 mul 128 sub } bind ";
    text << "] def \r";
    text.key("/MatrixABC") << "[ 1 1 1 0.002 0 0 0 0 -0.005 ] def \r";
    writeRangeLmn(text);

    // Opens a procedure, which each use closes after its white factor.
    constexpr std::string_view kCube = "{ dup 0.206897 gt { 3 exp } {0.1379310 sub 7.787 div} ifelse ";
    text.key("/DecodeLMN") << "[ ";
    text << kCube << "0.9642 mul } bind \r";
    text << kCube << "1.0 mul } bind \r";
    text << kCube << "0.8249 mul } bind ] def \r";
}

void writeXyzToLab(Text& text) {
    writeRangeLmn(text);
    text.key("/EncodeLMN") << "[ ";
    for (std::string_view white : {"0.9642", "1.00", "0.8249"}) {
        text << "{ " << white << " div dup 0.008856 le {7.787 mul 0.1379310 add} {1 3 div exp} ifelse} bind ";
    }
    text << "] def \r";
    // Gives M, L - M and M - N, which the next procedures scale by 116, 500 and 200.
    text.key("/MatrixABC") << "[ 0 1 0 1 -1 1 0 0 -1 ] def \r";
    text.key("/EncodeABC") << "[ { 116 mul 16 sub 100 div } bind { 500 mul 128 add 255 div } bind "
                              "{ 200 mul 128 add 255 div } bind ] def \r";
}

void writeGrayToXyz(Text& text) {
    text.key("/MatrixA") << "[ 0.9642 1.0 0.8249 ] def \r";
    writeRangeLmn(text);
}

void writeLuminanceMatrix(Text& text) {
    text.key("/MatrixABC") << "[0.0 0.0 0.0 1.0 1.0 1.0 0.0 0.0 0.0] def \r";
}

// /EncodeABC is counted here although its array stays open, so whoever closes it must not count it
// again.
void openXyzToGray(Text& text) {
    writeRangeLmn(text);
    writeLuminanceMatrix(text);
    text.key("/EncodeABC") << "[ \r";
}

}  // namespace zoepcm::postscript

using namespace zoepcm::postscript;

EngineError genPS2lab2xyz(EngineContext* context, uint8_t** text, uint32_t* length, uint32_t* keys) {
    return deliver(context, {text, length, keys}, writeLabToXyz);
}

EngineError genPS2lab2xyz1D(EngineContext* context, uint8_t** text, uint32_t* length, uint32_t* keys) {
    return deliver(context, {text, length, keys}, writeGrayToXyz);
}

EngineError genPS2xyz2lab(EngineContext* context, uint8_t** text, uint32_t* length, uint32_t* keys) {
    return deliver(context, {text, length, keys}, writeXyzToLab);
}

EngineError genPS2xyz2lab1D(EngineContext* context, uint8_t** text, uint32_t* length, uint32_t* keys) {
    return deliver(context, {text, length, keys}, openXyzToGray);
}
