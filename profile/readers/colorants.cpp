// From three colorants to the matrix that takes full drive to the profile's white.
#include "profile/readers/colorants.h"

#include <zoepcm/lowlevel/mapping.h>
#include <zoepcm/lowlevel/matrix.h>

#include <algorithm>

#include "profile/readers/lut.h"
#include "profile/readers/selection.h"
#include "profile/readers/source.h"
#include "profile/readers/viewing.h"

namespace zoepcm::profile {
namespace {

using Colorants = std::array<int32_t, 9>;  // X, Y, Z of red, then of green and blue

Result<Colorants> readColorants(EngineContext* context, ProfileRecord* profile) {
    Colorants colorants;
    for (size_t i = 0; i < kColorantTags.size(); ++i) {
        TRY_ASSIGN(const auto xyz, readFixedTag<3>(context, profile, kColorantTags[i]));
        std::ranges::copy(xyz, &colorants[3 * i]);
    }
    return colorants;
}

Matrix asColumns(const Colorants& colorants) {
    Matrix matrix;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            matrix[3 * row + column] = fromFixed(colorants[3 * column + row]);
        }
    }
    return matrix;
}

bool sumsTo(const Matrix& colorants, const White& illuminant) {
    constexpr double kTolerance = 0.2;
    double distance = 0;
    for (size_t row = 0; row < 3; ++row) {
        const float* terms = &colorants[3 * row];
        distance += std::fabs(double{terms[0]} + terms[1] + terms[2] - illuminant[row]);
    }
    return distance <= kTolerance;
}

// The standard sRGB profile is known to have been adapted by the Bradford method, though it has no 'chad'.
bool isStandardSrgb(const ProfileHeader& header) {
    return header.manufacturer == IC_SIGNATURE('I', 'E', 'C', ' ') &&
           header.model == IC_SIGNATURE('s', 'R', 'G', 'B');
}

Result<Matrix> fitToWhite(EngineContext* context, ProfileRecord* profile, const Matrix& colorants,
                          XformFlags flags) {
    TRY_ASSIGN(Viewing viewing, readViewing(context, profile, /*tableBased=*/false, IC_SPACE_XYZ, flags));
    for (float& value : viewing.white) value /= kWhiteY;
    const float* white = viewing.white.data();
    TRY_ASSIGN(const ProfileHeader header, readHeader(context, profile));

    Matrix fitted;
    if (!sumsTo(colorants, fromFixed(std::to_array(header.illuminant)))) {
        TRY(tristim2mtrx(colorants.data(), white, fitted.data()));
        return fitted;
    }
    // The colorants were adapted to the illuminant. Where the engine adapts by itself, that is undone.
    const bool undo = (flags & XFORM_FORCE_CAT) != 0;
    const Result<Matrix> adaptation = undo ? readAdaptation(context, profile) : MOX_ERR_TAG_NOT_FOUND;
    if (isSystemFailure(adaptation.error())) return adaptation.error();
    if (adaptation) {
        getICCmtrxC(colorants.data(), adaptation->data(), fitted.data());
    } else if (undo && isStandardSrgb(header)) {
        getICCmtrxB(colorants.data(), white, fitted.data());
    } else {
        getICCmtrx(colorants.data(), white, fitted.data());
    }
    return fitted;
}

// No colorant of a device gives more of X, Y or Z than the white has. Colorants that reach the white only
// by cancelling thousands of times as much of one another nearly share one direction, and are as good as
// singular: the matrix operators lose them (a transform's white turned yellow at 8192), and an interpreter
// refuses their colour space (limitcheck above 10000). No real profile comes near this.
bool reachesWhite(const Matrix& fitted) {
    constexpr float kLargestElement = 4096;
    return std::ranges::all_of(fitted, [](float element) { return std::fabs(element) <= kLargestElement; });
}

}  // namespace

Result<Affine> readMatrix(EngineContext* context, ProfileRecord* profile, const TagSelector& selector,
                          XformFlags flags) {
    if (selector.kind != MOX_MAPPING_MATRIX) {
        const Result<LutTag> tag = readLutForRole(context, profile, selector);
        if (isSystemFailure(tag.error())) return tag.error();
        if (tag) return tag->view.affine();
    }

    TRY_ASSIGN(const Colorants colorants, readColorants(context, profile));
    TRY_ASSIGN(Matrix matrix, fitToWhite(context, profile, asColumns(colorants), flags));
    if (!isFinite(matrix)) return MOX_ERR_INVALID_PROFILE;
    if (!reachesWhite(matrix)) return MOX_ERR_SINGULAR_MATRIX;
    if (isOutputRole(selector.role)) TRY(computeInvMtrx(matrix.data()));
    return Affine{matrix};
}

}  // namespace zoepcm::profile

using namespace zoepcm;
using namespace zoepcm::profile;

EngineError GetMatrix(EngineContext* context, ProfileRecord* profile, TagSelector selector, float* matrix,
                      float* offsets, XformFlags flags) {
    const Result<Affine> read = readMatrix(context, profile, selector, flags);
    const Affine affine = read.valueOr({});
    std::ranges::copy(affine.matrix, matrix);
    std::ranges::copy(affine.offsets, offsets);
    return read.error();
}

EngineError GetColorantsFromICProfile(EngineContext* context, ProfileRecord* profile, uint32_t* colorants) {
    TRY_ASSIGN(const Colorants read, readColorants(context, profile));
    std::ranges::copy(read, colorants);
    return MOX_OK;
}
