/* The engine's own four tags: its information block, the operation sequences that stand in for ICC tables,
 * the interpolation (PI) tables that those use, and opaque data.
 *
 * Every getter copies up to *size bytes and stores their number; a null buffer asks for the size. A setter
 * adds or replaces one item and keeps the others. A tag that does not hold what it announces gives
 * MOX_ERR_PRIVATE_LENGTH; the errors of the tag calls in profile.h apply too. */
#ifndef ZOEPCM_PRIVATE_TAGS_H
#define ZOEPCM_PRIVATE_TAGS_H

#include <zoepcm/profile.h>

ZOEPCM_BEGIN_DECLS

/* Each is the signature of both the tag and its type. */
#define MOX_TAG_PRIVATE_INFO IC_SIGNATURE('q', 'x', 'm', 'I')
#define MOX_TAG_PRIVATE_SEQUENCES IC_SIGNATURE('q', 'x', 'm', 'P')
#define MOX_TAG_PRIVATE_DATA IC_SIGNATURE('q', 'x', 'm', 'D')
#define MOX_TAG_PI_TABLES IC_SIGNATURE('q', 'x', 'm', 'T')

/* ---- The information block ---- */

/* PrivateInfo.tableMode. */
#define MOX_TABLE_MODE_PLAIN 1u
#define MOX_TABLE_MODE_CENTERS 2u /* the lookup tables come with PI tables of their cell centres */

/* Bits of the option words. */
#define MOX_OPTION_NO_COMPOSE 0x08u
#define MOX_OPTION_HQ 0x10u
#define MOX_OPTION_FINE_GRID 0x20u

/* PrivateInfo.adaptation: what becomes of XFORM_FORCE_CAT. */
#define MOX_ADAPTATION_CANCEL 1u
#define MOX_ADAPTATION_FORCE 2u

/* Bits of PrivateInfo.blackPreservation. */
#define MOX_PRESERVE_BLACK_COLORS 0x1u
#define MOX_PRESERVE_BLACK_PIXMAP 0x2u

/* One word for each lookup table that a profile can have. Arrays go by intent: 1, 2, 3. */
typedef struct PrivateTableWords {
    uint32_t toConnection[3];
    uint32_t toDevice[3];
    uint32_t preview[3];
    uint32_t gamut;
} PrivateTableWords;

/* The viewing conditions as stored. */
typedef struct PrivateAppearance {
    uint32_t method;
    uint32_t mode;
    uint32_t adaptingLuminance; /* u16.16 */
    uint32_t background;        /* u16.16 */
    uint32_t surround;
    uint32_t whiteWeight; /* u16.16 */
    uint32_t neutralPreservation;
} PrivateAppearance;

/* Older formats end earlier, and formatVersion decides which fields count. */
typedef struct PrivateInfo {
    uint32_t blockVersion; /* a profile opens only if neither version is above MOX_ENGINE_VERSION */
    uint32_t formatVersion;
    uint32_t writerVersion; /* not read */
    uint32_t writerKind;    /* not read */
    uint32_t tableMode;
    PrivateTableWords sequenceIds; /* the sequence that replaces the ICC table, or 0 */
    PrivateTableWords options;     /* MOX_OPTION_ bits; from format 0x01050000 */
    char texts[2][64];
    uint32_t adaptation[3]; /* by intent; from format 0x01010000 to 0x01040000 the first serves all */
    uint32_t reserved;
    uint32_t mediaWhite[3];  /* X, Y, Z as u16.16 with Y = 1; above format 0x01040000 */
    ICSignature bypassModel; /* the RGB source that this profile takes directly; above format 0x01060000 */
    uint32_t bypassGamma;    /* u16.16 */
    ICSignature bypassManufacturer;
    PrivateAppearance appearance; /* from format 0x01080000 */
    uint32_t blackPreservation;   /* from format 0x02000000 */
} PrivateInfo;

/* The part of the buffer that the block does not fill is zeroed. A null buffer is told sizeof(PrivateInfo),
 * however long the block is; a profile without the tag gives MOX_ERR_TAG_NOT_FOUND and leaves *size alone. */
ZOEPCM_API EngineError MOX_GetPrivateInfo(EngineContext* context, ProfileRecord* profile, void* buffer,
                                          uint32_t* size);
ZOEPCM_API EngineError MOXGetPrivateInfo(ProfileRecord* profile, void* buffer, uint32_t* size);

/* Stores the first `size` bytes of a PrivateInfo. */
ZOEPCM_API EngineError MOX_SetPrivateInfo(EngineContext* context, ProfileRecord* profile, const void* info,
                                          uint32_t size);
ZOEPCM_API EngineError MOXSetPrivateInfo(ProfileRecord* profile, const void* info, uint32_t size);

/* ---- Operation sequences ----
 * An unknown id gives MOX_ERR_SEQUENCE_ID, an index beyond the sequence MOX_ERR_OPERATION_INDEX. */

typedef struct PrivateSequenceInfo {
    uint32_t id;
    uint32_t reserved;
    uint32_t operationCount;
    ICSignature colorSpace;
    uint32_t size;
    uint32_t offset; /* from the start of the tag */
} PrivateSequenceInfo;

/* OperationInfo.type. */
#define MOX_OPERATION_MATRIX 1u
#define MOX_OPERATION_CURVES 2u
#define MOX_OPERATION_GRID 3u
#define MOX_OPERATION_CONVERSION 4u
#define MOX_OPERATION_COLOR_WARP 5u
#define MOX_OPERATION_FUDGE_CURVES 6u
#define MOX_OPERATION_PI_GRID 7u
#define MOX_OPERATION_BLACK_GENERATION 8u
#define MOX_OPERATION_BG_UCR 9u

/* OperationInfo.variant, for an operation that takes its curves from another tag. */
#define MOX_CURVES_LUT_INPUT 0u
#define MOX_CURVES_LUT_OUTPUT 1u
#define MOX_CURVES_CURVE_TAG 2u

/* The first five words of an operation. The next operation follows parameterSize bytes after the fourth. */
typedef struct OperationInfo {
    uint32_t type;
    uint32_t variant;
    uint32_t parameterSize;
    ICSignature referencedTag; /* the tag whose table the operation uses, or 0 for inline parameters */
    uint32_t firstParameter;
} OperationInfo;

/* The directory entry of a sequence. */
ZOEPCM_API EngineError MOX_GetPrivateSequenceInfo(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                                  PrivateSequenceInfo* info);
ZOEPCM_API EngineError MOXGetPrivateSequenceInfo(ProfileRecord* profile, uint32_t id,
                                                 PrivateSequenceInfo* info);

/* The operations of a sequence, back to back. *colorSpace is written only together with a buffer. */
ZOEPCM_API EngineError MOX_GetPrivateSequence(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                              void* buffer, uint32_t* size, ICSignature* colorSpace);
ZOEPCM_API EngineError MOXGetPrivateSequence(ProfileRecord* profile, uint32_t id, void* buffer,
                                             uint32_t* size, ICSignature* colorSpace);

/* Stores `size` bytes of operations as they are, without checking them. */
ZOEPCM_API EngineError MOX_SetPrivateSequence(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                              uint32_t operationCount, ICSignature colorSpace,
                                              const void* data, uint32_t size);
ZOEPCM_API EngineError MOXSetPrivateSequence(ProfileRecord* profile, uint32_t id, uint32_t operationCount,
                                             ICSignature colorSpace, const void* data, uint32_t size);

/* Operation `index`, counted from 0, and its offset from the start of the tag. */
ZOEPCM_API EngineError MOX_GetOperationInfo(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                            uint32_t index, OperationInfo* info, uint32_t* offset);
ZOEPCM_API EngineError MOXGetOperationInfo(ProfileRecord* profile, uint32_t id, uint32_t index,
                                           OperationInfo* info, uint32_t* offset);

/* An operation's inline parameters, or the curves that it refers to: one byte each for the channel count, the
 * log2 of the entries to a channel and the bits to an entry, then the entries, unaligned. Such curves are
 * never cut: too small a buffer gives MOX_ERR_PARAMETER. A reference that cannot be followed gives
 * MOX_ERR_OPERATION_TYPE, MOX_ERR_CURVE_ENTRY_SIZE, MOX_ERR_TAG_TYPE, MOX_ERR_CONFIGURATION or
 * MOX_ERR_TAG_TRUNCATED. */
ZOEPCM_API EngineError MOX_GetOperationParms(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                             uint32_t index, void* buffer, uint32_t* size);
ZOEPCM_API EngineError MOXGetOperationParms(ProfileRecord* profile, uint32_t id, uint32_t index, void* buffer,
                                            uint32_t* size);

/* ---- PI tables and opaque data ----
 * An unknown id gives MOX_ERR_TAG_NOT_FOUND. */

#define MOX_PI_WITH_CENTERS 1u /* PITable.kind of a grid that is followed by its cell centres */

/* The head of a PI table. Its entries follow: a byte each, or 16 bits in host order above 8 output bits. */
typedef struct PITable {
    uint32_t kind;
    ICSignature parentTag; /* the ICC tag that holds the grid, or 0 when the entries begin with it */
    uint8_t inputChannels;
    uint8_t inputBits;
    uint8_t outputChannels;
    uint8_t outputBits;
    uint8_t gridPoints3D; /* for three inputs */
    uint8_t gridPointsND; /* for any other number */
    uint8_t reserved[2];
} PITable;

/* A table travels as a PITable and its entries. */
ZOEPCM_API EngineError MOX_GetPITable(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                      void* buffer, uint32_t* size);
ZOEPCM_API EngineError MOXGetPITable(ProfileRecord* profile, uint32_t id, void* buffer, uint32_t* size);

ZOEPCM_API EngineError MOX_SetPITable(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                      const void* data, uint32_t size);
ZOEPCM_API EngineError MOXSetPITable(ProfileRecord* profile, uint32_t id, const void* data, uint32_t size);

/* Opaque data is never converted between byte orders. */
ZOEPCM_API EngineError MOX_GetPrivateData(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                          void* buffer, uint32_t* size);
ZOEPCM_API EngineError MOXGetPrivateData(ProfileRecord* profile, uint32_t id, void* buffer, uint32_t* size);

ZOEPCM_API EngineError MOX_SetPrivateData(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                          const void* data, uint32_t size);
ZOEPCM_API EngineError MOXSetPrivateData(ProfileRecord* profile, uint32_t id, const void* data,
                                         uint32_t size);

ZOEPCM_END_DECLS

#endif
