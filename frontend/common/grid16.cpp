// The 16-node grid's rules as exported tables.
#include "frontend/common/grid16.h"

#include <zoepcm/lowlevel/frontend.h>

#include "base/exported_table.h"

using namespace zoepcm;

ZOEPCM_DEFINE_TABLE(dt_Lut17Up4TBL, tabulate<uint32_t, 256>(grid16::cellOf));
ZOEPCM_DEFINE_TABLE(dt_Lut17Low5TBL, tabulate<uint32_t, 256>(grid16::fractionOf));
ZOEPCM_DEFINE_TABLE(dt_Lut17add1TBL, tabulate<uint32_t, grid16::kNodes>(grid16::nextNode));
