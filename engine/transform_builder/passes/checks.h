// What is checked of a whole list: whether it can take the high-precision path, and whether its steps fit.
#pragma once

#include <zoepcm/lowlevel/xform_list.h>

namespace zoepcm {

// Whether every entry has an operator on the high-precision path.
bool hasHighPrecisionForm(XformList& list);

// Whether a prepared list is one chain; profiles, private sequences above all, can ask for anything.
// MOX_ERR_INVALID_PROFILE unless each entry takes as many channels as reach it, and codes as large.
// MOX_ERR_UNKNOWN_SPACE if an end of the list has no channel count.
EngineError checkNeighborsFit(XformList& list, XformFlags flags);

}  // namespace zoepcm
