// Which output conversions a class gets, and the work buffer that the gray ones read.
#pragma once

#include <zoepcm/lowlevel/cms_context.h>

namespace zoepcm::cms {

// Gives a class whose transform could not be made the identity curve, and the conversions from sRGB.
void fallBackToCurve(CmContext& context, uint32_t objectClass);

// Whether the main context's work buffer now has at least that size. If not, there is none.
bool reserveWork(CmContext& context, uint32_t size);

}  // namespace zoepcm::cms
