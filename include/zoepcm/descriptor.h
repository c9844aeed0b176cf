/* The record that tells the engine where a profile lives. */
#ifndef ZOEPCM_DESCRIPTOR_H
#define ZOEPCM_DESCRIPTOR_H

#include <zoepcm/base.h>

/* The newest descriptor version that the engine takes. */
#define MOX_DESCRIPTOR_VERSION 0x02000000u

/* Descriptor types, and what `location` holds for each. */
#define MOX_PROFILE_FILE 0u          /* a path */
#define MOX_PROFILE_MEMORY 1u        /* a pointer to a whole profile, as long as its header says */
#define MOX_PROFILE_MONITOR 3u       /* a pointer to a MonitorColorSpace */
#define MOX_PROFILE_BLOCK 4u         /* as MOX_PROFILE_MEMORY, but null counts as an invalid profile */
#define MOX_PROFILE_HANDLE 5u        /* a pointer to an open profile, which stays the caller's */
#define MOX_PROFILE_CALLBACK_FILE 6u /* a name that only the caller's own file callbacks understand */

/* Access modes. */
#define MOX_OPEN_READ 1u       /* tags are read on demand, so the file or block must stay as it is */
#define MOX_OPEN_CREATE 2u     /* an empty profile whose tags can be written but not read */
#define MOX_OPEN_READ_WRITE 3u /* all tags are loaded; a missing file gives an empty profile */

#define MOX_LOCATION_SIZE 256

typedef struct ProfileDescriptor {
    uint32_t version; /* MOX_DESCRIPTOR_VERSION */
    uint32_t type;
    uint32_t native; /* nonzero: the memory block is in host byte order, not an ICC file image */
    uint32_t mode;   /* written by the open call */
    char location[MOX_LOCATION_SIZE]; /* a terminated path, or a pointer put at the start with memcpy */
    uint32_t clientVersion;           /* the engine version that the caller was written for */
    uint32_t reserved[19];
} ProfileDescriptor;

/* An open profile. */
typedef struct ProfileRecord ProfileRecord;

#endif
