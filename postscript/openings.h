// How a colour-space array and a rendering dictionary begin. `keys` counts the keys that follow.
#pragma once

#include <zoepcm/icc.h>

#include "postscript/text.h"

namespace zoepcm::postscript {

void openColorSpace(Text& text, uint32_t keys, bool sampled, unsigned components);
void openRendering(Text& text, uint32_t keys, const ProfileHeader& header);

}  // namespace zoepcm::postscript
