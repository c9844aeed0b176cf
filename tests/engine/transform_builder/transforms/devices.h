// Imaginary devices in floating point, and the many ways in which a profile can describe one of them.
#pragma once

#include "tests/engine/transform_builder/transforms/transform.h"

namespace zoepcm::test {

Values times(const Values& matrix, const Values& vector);
Values inverse(const Values& matrix);
Values scaled(Values values, double factor);

// A table's codes scaled to 0..1 from what they stand for: XYZ runs to 1 + 32767/32768, and the Lab of lut16
// tags to 100 + 25500/65280.
inline constexpr double kXyzCoding = 32768.0 / 65535;
inline constexpr double kLegacyLabCoding = 65280.0 / 65535;

// Lab on the scale of its 8-bit codes, divided by 255.
Values xyzToLab(const Values& xyz);
Values labToXyz(const Values& lab);

// An RGB device without tone curves, whose wide gamut keeps its colours away from the clipped cells of a
// grid.
inline const Values kWideMatrix = {0.8, 0.1, 0.0642, 0.15, 0.8, 0.05, 0.0, 0.0249, 0.8};

struct Form {
    std::string name;
    Bytes profile;
};

// That device as matrix and curves, and as every generation of table in XYZ and in Lab.
const std::vector<Form>& wideDeviceForms();
const Bytes& wideDevice(std::string_view form);

// Six inks that are linear in Lab. The form is "lut8" or "lutAToB", the second with unequal axes.
Values sixInksOf(const Values& lab);
ProfileBuilder sixInkPrinter(std::string_view form);

}  // namespace zoepcm::test
