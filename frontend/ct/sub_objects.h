// Sub-objects: their context, and the way from an object argument to the class that converts it.
#pragma once

#include <zoepcm/lowlevel/ct_context.h>

#include "frontend/common/info_module.h"

namespace zoepcm::ct {

// Asks the module for its sub-objects, and gives the enabled ones the settings of their base classes.
void addSubObjects(CtContext& context, const InfoClient& module, const InfoCtLevel6& slots);

// Gives them the kernels of their base classes too.
void shareKernelsWithSubObjects(const CtContext& context);

struct Target {
    CtContext* context;
    uint32_t objectClass;
};

// The result always has kernels.
Target resolve(CtContext& context, uint32_t object);

}  // namespace zoepcm::ct
