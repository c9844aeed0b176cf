// Naming an object's profiles, and reading them into copies that the object owns. A directory that is null,
// or a name that cannot be used, gives a lost path (see BoundedString), and a lost path reads nothing.
#pragma once

#include <zoepcm/lowlevel/cms_context.h>

#include <span>

#include "wincompat/bounded_string.h"

namespace zoepcm::cms {

using ProfilePath = BoundedString<wchar_t, WCL_PATH_SIZE>;

// Both names come with the print job, so neither may lead out of the directory. `replacement` may be null.
ProfilePath sourcePath(const wchar_t* directory, std::span<const char> nameField, const wchar_t* replacement);

ProfilePath defaultDestinationPath(const wchar_t* directory, const CmState& state);

// For a name that the info module gave.
ProfilePath namedPath(const wchar_t* directory, const char* name);
ProfilePath systemPath(const MoxEntryTable& engine, const char* name);

// Replace that profile of a matched object by a copy of the file as it is now, or by none if the file is not
// a whole profile or its header does not give RGB as its data colour space. Nothing that later happens to
// the file changes the copy.
void copySource(CmObject& object, const ProfilePath& path);
void copyDestination(CmObject& object, const ProfilePath& path);

// Frees the copies that the object owns.
void releaseProfiles(CmObject& object);

}  // namespace zoepcm::cms
