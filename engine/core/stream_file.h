// The opening of the default file callbacks, with the reason for a failure, which the callback itself can
// only report as a null handle.
#pragma once

#include <zoepcm/descriptor.h>

#include "engine/core/result.h"

namespace zoepcm {

// As moxSystem_FOPEN, with O_CLOEXEC and O_NOCTTY. MOX_ERR_NO_MEMORY when the handle or the stream cannot be
// had, otherwise MOX_ERR_FILE, with errno EINVAL for a mode that it refuses.
Result<void*> openStreamFile(EngineContext* context, const ProfileDescriptor& descriptor, const char* mode);

// The same for reading a file that the library found itself in a folder. Null, without a wait, for anything
// but a regular file and for a file that does not open for its own reasons: opening a named pipe that no one
// writes would wait for ever. MOX_ERR_NO_MEMORY as above, and MOX_ERR_FILE when the process or the system
// has no file descriptor to spare.
Result<void*> openRegularStreamFile(EngineContext* context, const ProfileDescriptor& descriptor);

}  // namespace zoepcm
