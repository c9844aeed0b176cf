/* Opening, reading, editing and saving ICC profiles.
 *
 * Headers and tags cross this interface with their numbers in host byte order; UTF-16 text stays big-endian.
 * Any call on an open profile can answer MOX_ERR_MISSING_ARGUMENT for a null profile, MOX_ERR_PARAMETER for a
 * null out-pointer, MOX_ERR_ACCESS_MODE when its mode forbids the call, MOX_ERR_FILE and MOX_ERR_NO_MEMORY.
 * Two threads must not use one open profile at once, not even to read it. */
#ifndef ZOEPCM_PROFILE_H
#define ZOEPCM_PROFILE_H

#include <zoepcm/context.h>
#include <zoepcm/icc.h>

ZOEPCM_BEGIN_DECLS

/* ---- Opening and saving ---- */

/* What a MOX_PROFILE_MONITOR descriptor points to. */
typedef struct MonitorColorSpace {
    uint32_t reserved[5];
    int32_t primaries[3][3];          /* red, green, blue as 2.30: X, Y, Z, or chromaticities that sum to 1 */
    uint32_t gammas[3];               /* 16.16 */
    char fileName[MOX_LOCATION_SIZE]; /* a profile to open instead, or empty; not read beyond its end */
} MonitorColorSpace;

/* Opens a profile in a MOX_OPEN_ mode, which is also stored in the descriptor. The caller closes it.
 * Errors: MOX_ERR_OPEN_MODE, MOX_ERR_DESCRIPTOR_VERSION, MOX_ERR_NO_PROFILE for an unknown descriptor type,
 * MOX_ERR_MISSING_ARGUMENT for a null MOX_PROFILE_MEMORY pointer (a null MOX_PROFILE_BLOCK is an invalid
 * profile), MOX_ERR_INVALID_PROFILE unless it is a version 2 or 4 profile that holds all its tags, and
 * MOX_ERR_FORMAT_VERSION or MOX_ERR_PRIVATE_LENGTH for private information that this engine cannot read. */
ZOEPCM_API EngineError MOX_OpenProfile(EngineContext* context, ProfileDescriptor* descriptor,
                                       ProfileRecord** profile, uint32_t mode);
ZOEPCM_API EngineError MOXOpenProfile(ProfileDescriptor* descriptor, ProfileRecord** profile, uint32_t mode);

/* Makes a read-write profile with a header, a description and a notice of rights, to be filled and saved.
 * Takes IC_CLASS_LINK in any space, or IC_CLASS_INPUT or IC_CLASS_DISPLAY in RGB, which also get primaries,
 * curves and a white point; else MOX_ERR_NOT_SUPPORTED. Its path is a free name in the system profile
 * directory, and two templates share that name until one is saved. The caller closes it. */
ZOEPCM_API EngineError MOX_CreateTemplateProfile(EngineContext* context, ICSignature profileClass,
                                                 ICSignature dataSpace, ProfileRecord** profile);
ZOEPCM_API EngineError MOXCreateTemplateProfile(ICSignature profileClass, ICSignature dataSpace,
                                                ProfileRecord** profile);

/* Frees the profile. It never saves. */
ZOEPCM_API EngineError MOX_CloseProfile(EngineContext* context, ProfileRecord* profile);
ZOEPCM_API EngineError MOXCloseProfile(ProfileRecord* profile);

/* Writes a writable profile to the file it was opened from. Tags with equal bytes are stored once.
 * With the default file callbacks a failed save leaves the old file whole; with the caller's own, the old
 * file is removed first.
 * Errors: MOX_ERR_CONFIGURATION if it came from no file, MOX_ERR_NO_PROFILE for an empty path. */
ZOEPCM_API EngineError MOX_SaveProfile(EngineContext* context, ProfileRecord* profile);
ZOEPCM_API EngineError MOXSaveProfile(ProfileRecord* profile);

/* The same, to the target's file. A read-only file is copied byte for byte; a read-only memory block holds no
 * loaded tags and gives MOX_ERR_INVALID_PROFILE. */
ZOEPCM_API EngineError MOX_SaveProfileAs(EngineContext* context, ProfileRecord* profile,
                                         const ProfileDescriptor* target);
ZOEPCM_API EngineError MOXSaveProfileAs(ProfileRecord* profile, const ProfileDescriptor* target);

/* Removes a profile's file; MOX_ERR_CONFIGURATION if the descriptor names none. */
ZOEPCM_API EngineError MOX_DeleteProfile(EngineContext* context, const ProfileDescriptor* descriptor);
ZOEPCM_API EngineError MOXDeleteProfile(const ProfileDescriptor* descriptor);

/* Checks that the profile has the tags that its class requires; MOX_ERR_INVALID_PROFILE if not, and
 * MOX_ERR_CONFIGURATION for 2 to 4 or more than 10 generic channels. Many profiles that fail still work. */
ZOEPCM_API EngineError MOX_ValidateProfile(EngineContext* context, ProfileRecord* profile);
ZOEPCM_API EngineError MOXValidateProfile(ProfileRecord* profile);

/* ---- The header ---- */

/* The caller's copy of a header. All of it is used when the profile's descriptor has the current version and
 * client version. For older clients it ends after `creator` (from 0x01060000) or before it. */
typedef ProfileHeader ProfileInfo;

/* Copies the header; MOX_ERR_INVALID_PROFILE if it was set to a version other than 2 or 4. */
ZOEPCM_API EngineError MOX_GetProfileInfo(EngineContext* context, ProfileRecord* profile, ProfileInfo* info);
ZOEPCM_API EngineError MOXGetProfileInfo(ProfileRecord* profile, ProfileInfo* info);

/* Overwrites the header without judging it. */
ZOEPCM_API EngineError MOX_SetProfileInfo(EngineContext* context, ProfileRecord* profile,
                                          const ProfileInfo* info);
ZOEPCM_API EngineError MOXSetProfileInfo(ProfileRecord* profile, const ProfileInfo* info);

/* ---- Tags ----
 * An absent tag gives MOX_ERR_TAG_NOT_FOUND, and a profile that cannot grow MOX_ERR_REALLOC. A failed edit
 * changes no tag. Only the calls that read or remove a tag look at the header's version: MOX_GetProfileTag,
 * MOX_GetPartialProfileTag, MOX_RemoveProfileTag, MOX_GetTagText and the getters of private_tags.h answer
 * MOX_ERR_FORMAT_VERSION for a header that was set to a version other than 2 or 4. The setters,
 * MOX_SetProfileTagReference, MOX_GetIndexProfileTag and saving take any version. */

/* Copies up to *size bytes of a tag and stores their number. A null buffer asks for the tag's size. An
 * absent tag sets *size to 0. */
ZOEPCM_API EngineError MOX_GetProfileTag(EngineContext* context, ProfileRecord* profile, void* buffer,
                                         ICSignature tag, uint32_t* size);
ZOEPCM_API EngineError MOXGetProfileTag(ProfileRecord* profile, void* buffer, ICSignature tag,
                                        uint32_t* size);

/* Copies from an offset inside the tag (else MOX_ERR_PARAMETER). From a read-only profile, any offset but 0
 * gives the bytes in the order they are stored in. */
ZOEPCM_API EngineError MOX_GetPartialProfileTag(EngineContext* context, ProfileRecord* profile, void* buffer,
                                                ICSignature tag, uint32_t offset, uint32_t* size);
ZOEPCM_API EngineError MOXGetPartialProfileTag(ProfileRecord* profile, void* buffer, ICSignature tag,
                                               uint32_t offset, uint32_t* size);

/* Creates or overwrites a tag, padded with zeros to a multiple of 4 bytes. A tag never shrinks: to be rid of
 * the tail of a longer one, remove it first. */
ZOEPCM_API EngineError MOX_SetProfileTag(EngineContext* context, ProfileRecord* profile, const void* data,
                                         ICSignature tag, uint32_t size);
ZOEPCM_API EngineError MOXSetProfileTag(ProfileRecord* profile, const void* data, ICSignature tag,
                                        uint32_t size);

/* Writes into a tag or onto its end, without padding. Null data writes zeros. An offset that would leave a
 * gap gives MOX_ERR_PARAMETER. */
ZOEPCM_API EngineError MOX_SetPartialProfileTag(EngineContext* context, ProfileRecord* profile,
                                                const void* data, ICSignature tag, uint32_t offset,
                                                uint32_t size);
ZOEPCM_API EngineError MOXSetPartialProfileTag(ProfileRecord* profile, const void* data, ICSignature tag,
                                               uint32_t offset, uint32_t size);

/* Adds a tag with the bytes of another; MOX_ERR_TAG_EXISTS if it is there already. Later edits of either do
 * not reach the other. */
ZOEPCM_API EngineError MOX_SetProfileTagReference(EngineContext* context, ProfileRecord* profile,
                                                  ICSignature existingTag, ICSignature newTag);
ZOEPCM_API EngineError MOXSetProfileTagReference(ProfileRecord* profile, ICSignature existingTag,
                                                 ICSignature newTag);

/* Removes a tag. Another that shares its bytes keeps them. */
ZOEPCM_API EngineError MOX_RemoveProfileTag(EngineContext* context, ProfileRecord* profile, ICSignature tag);
ZOEPCM_API EngineError MOXRemoveProfileTag(ProfileRecord* profile, ICSignature tag);

/* The place of *tag in the directory, counted from 0. A null tag asks for the number of tags. */
ZOEPCM_API EngineError MOX_GetIndexProfileTag(EngineContext* context, ProfileRecord* profile, uint32_t* index,
                                              const ICSignature* tag);
ZOEPCM_API EngineError MOXGetIndexProfileTag(ProfileRecord* profile, uint32_t* index, const ICSignature* tag);

/* ---- Text ---- */

#define MOX_TEXT_ASCII 1u
#define MOX_TEXT_UNICODE 2u    /* big-endian UTF-16 */
#define MOX_TEXT_SCRIPTCODE 3u /* at most MOX_SCRIPTCODE_SIZE bytes */

#define MOX_SCRIPTCODE_SIZE 67

/* Copies up to *size bytes of IC_TAG_COPYRIGHT or a description tag in a MOX_TEXT_ form, and zeroes the rest
 * of the buffer; a cut text may lack its terminator. A null buffer asks for the size. Go by that size: not
 * every tag type updates *size when it copies. An absent tag is no error: its text has size 0, and so has
 * one that a multi-localised tag lacks; a text of size 0 leaves the buffer zeroed, an empty text.
 *
 * For multi-localised text *code names the wanted locale: language in the high half, country in the low, or 0
 * for US English. On return it holds the locale, Unicode language or ScriptCode code of the text given.
 * Unicode text is the first record of the wanted locale, else the first of its country (a code whose country
 * is 0 finds a record without one), else of its language, else record 0; for a code of 0, the first US
 * English record, else the first English one. ASCII and ScriptCode text is narrowed from English alone: the
 * wanted locale if it is English, else US English, else any English.
 *
 * Errors: MOX_ERR_PARAMETER for a null code or size, a tag not named above or an unknown kind;
 * MOX_ERR_TAG_TRUNCATED for a text that does not lie inside its tag, as a description tag that holds no text
 * gives (IC_TAG_COPYRIGHT, unless multi-localised, is text from its byte 8 on, whatever it holds). */
ZOEPCM_API EngineError MOX_GetTagText(EngineContext* context, ProfileRecord* profile, ICSignature tag,
                                      uint32_t kind, uint32_t* size, uint32_t* code, void* buffer);
ZOEPCM_API EngineError MOXGetTagText(ProfileRecord* profile, ICSignature tag, uint32_t kind, uint32_t* size,
                                     uint32_t* code, void* buffer);

ZOEPCM_END_DECLS

#endif
