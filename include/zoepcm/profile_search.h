/* Finding profiles: listing a directory, and searching the list by header fields.
 *
 * A listing and a search open the files that they find themselves. A file that fails for its own reasons is
 * passed over: one that is no regular file (a named pipe, a device, a directory, or a link to one of them or
 * to nothing), cannot be opened (missing or unreadable) or does not read as a profile. What says nothing
 * about the file ends the call with an error, never with a shorter list: a lack of memory
 * (MOX_ERR_NO_MEMORY), and a process or system without a file descriptor to spare (MOX_ERR_FILE). A caller's
 * open callback cannot say why it failed, so with one a file whose open fails is passed over. */
#ifndef ZOEPCM_PROFILE_SEARCH_H
#define ZOEPCM_PROFILE_SEARCH_H

#include <zoepcm/context.h>

ZOEPCM_BEGIN_DECLS

/* The profiles of one directory, at most 65,535. In memory, `count` descriptors follow it. */
typedef struct ProfileEnumerator {
    uint16_t count;
    uint16_t reserved;
} ProfileEnumerator;

#define MOX_SEARCH_VERSION 1u
#define MOX_SEARCH_ANY 0xFFFFFFFFu
#define MOX_SEARCH_ANY_ATTRIBUTE 0xFFu

/* The header fields that a profile must have. */
typedef struct ProfileSearchSpec {
    uint32_t version;    /* MOX_SEARCH_VERSION */
    ICSignature cmmType; /* each of the four may be MOX_SEARCH_ANY */
    ICSignature profileClass;
    ICSignature manufacturer;
    ICSignature model;
    uint8_t attributes[8]; /* each may be MOX_SEARCH_ANY_ATTRIBUTE */
} ProfileSearchSpec;

/* Copies the system profile directory, which ends with a slash. Errors: MOX_ERR_BUFFER_TOO_SHORT. */
ZOEPCM_API EngineError MOX_GetSysProfilePath(EngineContext* context, char* buffer, uint16_t size);
ZOEPCM_API EngineError MOXGetSysProfilePath(char* buffer, uint16_t size);

/* Lists the profiles in a directory, whose name must end with a slash. An entry is opened only when it is a
 * regular file (or a link to one), asked before it is opened, also before a caller's open callback is called;
 * the default callbacks ask again of the file they opened and never wait on it. So no named pipe holds the
 * call up and no device is opened. Paths too long for a descriptor are left out, as are the files passed over
 * above. The directory is read once: a profile that stays in it while it is listed is in the list, whatever
 * other entries come, go or change meanwhile. The caller disposes of the list. Errors: MOX_ERR_FILE when the
 * directory cannot be listed or file descriptors lack, MOX_ERR_NONE_FOUND, MOX_ERR_NO_MEMORY, and
 * MOX_ERR_LAYOUT for a directory of more than 65,535 profiles, which the count cannot hold: there is no
 * partial list. */
ZOEPCM_API EngineError MOX_GetProfileEnumerator(EngineContext* context, ProfileEnumerator** enumerator,
                                                const char* directory);
ZOEPCM_API EngineError MOXGetProfileEnumerator(ProfileEnumerator** enumerator, const char* directory);

/* Frees the list, which may be null. */
ZOEPCM_API EngineError MOX_DisposeProfileEnumerator(EngineContext* context, ProfileEnumerator* enumerator);
ZOEPCM_API EngineError MOXDisposeProfileEnumerator(ProfileEnumerator* enumerator);

/* Copies descriptor *index, counted from 1; index 0 asks for their number instead.
 * Errors: MOX_ERR_MISSING_ARGUMENT, MOX_ERR_PARAMETER. */
ZOEPCM_API EngineError MOX_GetProfileDescriptor(EngineContext* context, const ProfileEnumerator* enumerator,
                                                uint32_t* index, ProfileDescriptor* descriptor);
ZOEPCM_API EngineError MOXGetProfileDescriptor(const ProfileEnumerator* enumerator, uint32_t* index,
                                               ProfileDescriptor* descriptor);

/* Copies the descriptor of match *n, counted from 1; a null descriptor asks for the number of matches
 * instead. When every field is a wildcard the call is MOX_GetProfileDescriptor and opens no profile.
 * Otherwise each file of the list is opened read-only as MOX_GetProfileEnumerator opens the files of a
 * folder, which may have changed since it was listed: what is no longer a regular file, or no longer
 * opens as a profile, is no match. Descriptors of other types, in a list that the caller made, are opened
 * with MOX_OpenProfile. Errors: those of MOX_GetProfileDescriptor, MOX_ERR_NONE_FOUND, MOX_ERR_CONFIGURATION
 * for a newer search, MOX_ERR_NO_MEMORY, MOX_ERR_FILE when file descriptors lack. */
ZOEPCM_API EngineError MOX_GetProfileSpecificDescriptor(EngineContext* context,
                                                        const ProfileEnumerator* enumerator, uint32_t* n,
                                                        const ProfileSearchSpec* wanted,
                                                        ProfileDescriptor* descriptor);
ZOEPCM_API EngineError MOXGetProfileSpecificDescriptor(const ProfileEnumerator* enumerator, uint32_t* n,
                                                       const ProfileSearchSpec* wanted,
                                                       ProfileDescriptor* descriptor);

/* Finds the engine's own monitor profile in the system profile directory: lists it, then searches the list.
 * Errors: MOX_ERR_PARAMETER, and those of MOX_GetProfileEnumerator and MOX_GetProfileSpecificDescriptor. */
ZOEPCM_API EngineError MOX_GetGenericMonitorProfileDescriptor(EngineContext* context,
                                                              ProfileDescriptor* descriptor);
ZOEPCM_API EngineError MOXGetGenericMonitorProfileDescriptor(ProfileDescriptor* descriptor);

/* This platform has no system profile: these always answer MOX_ERR_NOT_SUPPORTED. */
ZOEPCM_API EngineError MOX_GetSystemProfileDescriptor(EngineContext* context, void* descriptor);
ZOEPCM_API EngineError MOXGetSystemProfileDescriptor(void* descriptor);
ZOEPCM_API EngineError MOX_SetSystemProfileDescriptor(EngineContext* context, void* descriptor);
ZOEPCM_API EngineError MOXSetSystemProfileDescriptor(void* descriptor);
ZOEPCM_API EngineError MOX_DisposeSystemProfileDescriptor(EngineContext* context, void* descriptor);
ZOEPCM_API EngineError MOXDisposeSystemProfileDescriptor(void* descriptor);

ZOEPCM_END_DECLS

#endif
