/* What is behind a profile handle, and the steps from which the profile calls are made. */
#ifndef ZOEPCM_LOWLEVEL_PROFILE_RECORD_H
#define ZOEPCM_LOWLEVEL_PROFILE_RECORD_H

#include <zoepcm/profile.h>

ZOEPCM_BEGIN_DECLS

/* Entries with the same offset and size share their bytes. Of two with one signature the first counts. */
typedef struct TagEntry {
    ICSignature signature;
    uint32_t offset; /* into the tag data; for a read-only profile, into its file or block */
    uint32_t size;
} TagEntry;

/* The start of a profile, in host byte order. In memory, `tagCount` entries follow it. */
typedef struct ProfileHead {
    ProfileHeader header;
    uint32_t tagCount;
} ProfileHead;

/* Only the open calls make records: private state follows these fields, so a copy is no handle. */
struct ProfileRecord {
    ProfileDescriptor descriptor; /* with the access mode */
    ProfileHead* head;
    uint32_t headCapacity; /* in bytes */
    uint8_t* tagData;      /* all tags in host byte order; null for a read-only profile */
    uint32_t tagDataCapacity;
    uint32_t tagDataUsed;
    void* file;                /* kept open by a read-only profile */
    uint32_t countsCharacters; /* whether a description's Unicode count means characters, not bytes */
    uint32_t formatVersion;    /* of the private information, or 0 */
};

/* The first entry for a tag, or null. */
ZOEPCM_API TagEntry* SearchTags(ProfileHead* head, ICSignature tag);

/* Sorts the first `count` entries by offset. Entries with equal offsets keep their order. */
ZOEPCM_API void SortProfileData(ProfileHead* head, uint32_t count);

/* Looks for the first entry before `index` that has the same bytes. Answers -1 and stores its index in
 * *earlier, or answers and stores 0. */
ZOEPCM_API int32_t IsTagReference(const uint8_t* tagData, const TagEntry* entries, uint32_t index,
                                  uint32_t* earlier);

/* Gives a tag that shares its bytes a copy of its own. */
ZOEPCM_API EngineError CopyIfTagIsReferenced(EngineContext* context, ProfileRecord* profile, ICSignature tag);

/* Opens the descriptor's file as its mode needs; null on failure. The context's callback closes it. */
ZOEPCM_API void* OpenProfile(EngineContext* context, const ProfileDescriptor* descriptor);

/* MOX_ERR_FORMAT_VERSION if the private information is newer than this engine. */
ZOEPCM_API EngineError CheckVersion(EngineContext* context, ProfileRecord* profile);

ZOEPCM_END_DECLS

#endif
