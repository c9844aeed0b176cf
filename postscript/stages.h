// The fixed stages between PostScript's XYZ, with a D50 white, and what a table or a gray device works in.
// Lab travels as three numbers from 0 to 1: its 8-bit codes divided by 255.
#pragma once

#include "postscript/text.h"

namespace zoepcm::postscript {

// XYZ may exceed the white.
void writeRangeLmn(Text& text);

void writeLabToXyz(Text& text);
void writeXyzToLab(Text& text);

// Spreads a luminance over the white.
void writeGrayToXyz(Text& text);

// Copies Y to all three components.
void writeLuminanceMatrix(Text& text);

// Leaves /EncodeABC open for three procedures from Y to the device.
void openXyzToGray(Text& text);

}  // namespace zoepcm::postscript
