// How matrices follow the coding of XYZ.
//
// XYZ codes put white at half their range; linear RGB and white-relative XYZ put it at the top. A matrix that
// is written for the full range (MOX_RESCALE_OPEN) is therefore doubled once if it reads XYZ codes, and
// halved once if it writes them.
//
// Next to a profile's table, the matrix "owes" that step: its xyzSide remembers it while matrices are merged,
// and the last pass pays it. Next to anything else, the pass that meets the pair scales the matrix at once.
#pragma once

#include <zoepcm/lowlevel/xform_list.h>

namespace zoepcm {

inline void halveScale(MatrixEntry& matrix) {
    if (matrix.scaleCode == MOX_RESCALE_OPEN) {
        matrix.scaleCode = MOX_RESCALE_HALVE;
    } else if (matrix.scaleCode == MOX_RESCALE_DOUBLE) {
        matrix.scaleCode = MOX_RESCALE_OPEN;
    }
}

inline void doubleScale(MatrixEntry& matrix) {
    if (matrix.scaleCode == MOX_RESCALE_OPEN) {
        matrix.scaleCode = MOX_RESCALE_DOUBLE;
    } else if (matrix.scaleCode == MOX_RESCALE_HALVE) {
        matrix.scaleCode = MOX_RESCALE_OPEN;
    }
}

inline bool hasInputCurves(const MatrixEntry& matrix) {
    return matrix.curveTable || matrix.gamma[0] > 0;
}

// The matrix feeds the input side of a table.
inline bool owesHalving(const MatrixEntry& matrix) {
    return matrix.xyzSide == MOX_XYZ_SIDE_INPUT;
}

// The matrix is fed by the output side of a table.
inline bool owesDoubling(const MatrixEntry& matrix) {
    return matrix.xyzSide == MOX_XYZ_SIDE_OUTPUT;
}

inline void scaleForXyzOutput(MatrixEntry& matrix) {
    if (!owesHalving(matrix)) halveScale(matrix);
}

// A matrix that has taken in curves reads those, and was scaled for them then.
inline void scaleForXyzInput(MatrixEntry& matrix) {
    if (!owesDoubling(matrix) && !hasInputCurves(matrix)) doubleScale(matrix);
}

}  // namespace zoepcm
