// How matrices follow the coding of XYZ.
//
// XYZ codes put white at half their range; linear RGB and white-relative XYZ put it at the top. A matrix
// whose scale is still open is therefore doubled once if it reads XYZ codes, and halved once if it writes
// them. Where a neighbour is a profile's table, the matrix's xyzSide records this duty through all merging,
// and it is carried out at the end; for any other neighbour the pass that meets it does so at once.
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
