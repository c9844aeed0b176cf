/* The steps from which listing, searching and naming profile files are made. */
#ifndef ZOEPCM_LOWLEVEL_PROFILE_FILES_H
#define ZOEPCM_LOWLEVEL_PROFILE_FILES_H

#include <zoepcm/context.h>

ZOEPCM_BEGIN_DECLS

/* No file shorter than this is taken for a profile. */
#define MOX_PROBE_SIZE 148

/* Reads MOX_PROBE_SIZE bytes and converts their header and tag count to host order; else MOX_ERR_FILE. */
ZOEPCM_API EngineError GetICProfileHeader(EngineContext* context, const ProfileDescriptor* descriptor,
                                          void* header);

/* -1 if the file can be read and has the ICC file signature, else 0. */
ZOEPCM_API int32_t HasICMagic(EngineContext* context, const ProfileDescriptor* descriptor);

/* The number of profiles in a directory, and the descriptors of the first `count`. They read the files as
 * MOX_GetProfileEnumerator does and answer its errors; a directory of more than 65,535 profiles gives
 * MOX_ERR_LAYOUT and a count of 0. */
ZOEPCM_API EngineError CountProfiles(EngineContext* context, uint16_t* count, const char* directory);
ZOEPCM_API EngineError GetProfileDescriptors(EngineContext* context, ProfileDescriptor* descriptors,
                                             uint16_t count, const char* directory);

/* Copy the system profile directory, and the directory that the engine is installed under. */
ZOEPCM_API void GetProfileDirectory(char* path);
ZOEPCM_API void findSystemDirectory(char* path);

/* Appends the first free name from "template.000" to "template.999" to a directory, beginning at the
 * context's counter; MOX_ERR_FILE when there is none. The buffer must have room for those 12 characters. */
ZOEPCM_API EngineError GetExtension(EngineContext* context, char* path);

/* Finds the monitor profile that a profile's private information names, or else the generic one. */
ZOEPCM_API EngineError GetDefaultProfileDesc(EngineContext* context, ProfileDescriptor* profile,
                                             ProfileDescriptor* monitor);

ZOEPCM_END_DECLS

#endif
