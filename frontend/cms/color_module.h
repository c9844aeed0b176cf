// The larger context layout's side of an external colour module.
#pragma once

#include <zoepcm/lowlevel/cms_context.h>

namespace zoepcm::cms {

void setDefaultModuleNames(CmContext& context);

// Whether no call failed. With slots missing that can be so although there is no transform.
bool makeXformWithModule(CmContext& context, uint32_t objectClass);

// Whether the module closed all that it had opened for this context.
bool closeModuleProfiles(CmContext& context);

}  // namespace zoepcm::cms
