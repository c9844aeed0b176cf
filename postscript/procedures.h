// The entries of a simple list as dictionary keys: curves become procedures, and matrices stay matrices.
#pragma once

#include <zoepcm/lowlevel/xform_list.h>

#include "postscript/text.h"

namespace zoepcm::postscript {

EngineError writeEntry(Text& text, const XformListEntry& entry, Direction direction);

}  // namespace zoepcm::postscript
