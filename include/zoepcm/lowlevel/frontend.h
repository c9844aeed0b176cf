/* What the front end's components share: the printer table, the data directory, and small services. */
#ifndef ZOEPCM_LOWLEVEL_FRONTEND_H
#define ZOEPCM_LOWLEVEL_FRONTEND_H

#include <zoepcm/info_module.h>
#include <zoepcm/wincompat.h>

ZOEPCM_BEGIN_DECLS

/* ---- Printers */

typedef struct PrnIDEntry {
    const char* model;
    uint16_t pdl;
    uint16_t printerId;     /* 0 ends the table */
    const char* moduleName; /* null: the model has no info module */
    const char* moduleExtension;
} PrnIDEntry;

/* The models that are known by name. */
extern ZOEPCM_API PrnIDEntry PrnIDTable[];

/* The identifier of a listed model, else a default that follows from the PDL's bits. */
ZOEPCM_API uint16_t GetPrnID(const char* model, uint16_t pdl);

/* The identifier of a listed model, else 0. The PDL is ignored. */
ZOEPCM_API uint16_t IsSupportPrn(const char* model, uint16_t pdl);

/* The table by index. GetPrnName returns the length of the name that it copied. */
ZOEPCM_API uint16_t GetPrnCount(void);
ZOEPCM_API uint16_t GetPrnName(uint16_t index, char* model);
ZOEPCM_API uint16_t GetPrnPdlID(uint16_t index);

#define INFO_FILE_NAME_SIZE 1015

/* Writes the file name of the printer's info module and returns `name`; null if it has none. A listed
 * model has the module that its entry names, any other the one of the family with exactly that PDL. */
ZOEPCM_API char* GetInfoFileName(const char* model, uint16_t pdl, char* name);

/* ---- Info modules, from the side of the contexts */

#define DATA_DIRECTORY_SIZE 1024

/* The directory that the latest start call was given, as modules are told it. No lock guards it. */
extern ZOEPCM_API char gszDllDir[DATA_DIRECTORY_SIZE];

typedef struct InfoInstance {
    InfoInstanceWord word;
    InfoRelease release; /* null unless it has yet to be called */
} InfoInstance;

/* A 16-bit count in a 32-bit slot, and then that many SubObjEntry records. */
typedef struct SubObjTable SubObjTable;

/* ---- The grid of 16 nodes at 0, 17, ... 255 */

extern ZOEPCM_API const uint32_t dt_Lut17Up4TBL[256];  /* a code's cell */
extern ZOEPCM_API const uint32_t dt_Lut17Low5TBL[256]; /* its place in the cell, 0 to 16 */
extern ZOEPCM_API const uint32_t dt_Lut17add1TBL[16];  /* the next node; the last is its own */

/* ---- Files and strings */

/* Maps a whole file read-only; *view and *data both receive the address, which the caller unmaps with
 * zowclUnmapViewOfFile. `size` may be null. Failure answers 0 and leaves *view and *data alone; so does a
 * named pipe, at once, and a file of 4 GiB or more, whose size does not fit *size. */
ZOEPCM_API WclBool MAPFILE(const wchar_t* path, const void** view, const void** data, uint32_t* size);

/* Convert a text by the current locale and return `output`, which is empty after a failure. It needs one
 * wide character for each byte of the text, or four bytes for each wide character, terminator included. */
ZOEPCM_API wchar_t* toExUNICODE(wchar_t* output, const char* text);
ZOEPCM_API char* toExANSI(char* output, const wchar_t* text);

/* strlen, equality, strcpy and strcat that take null. PrnStrCpy returns the length of what it copied. */
ZOEPCM_API uint16_t PrnStrLen(const char* text);
ZOEPCM_API WclBool PrnStrEqual(const char* a, const char* b);
ZOEPCM_API uint16_t PrnStrCpy(char* destination, const char* source);
ZOEPCM_API void PrnStrCat(char* destination, const char* source);

/* ---- Byte order */

ZOEPCM_API WclBool is_bigendian(void);

/* The value of a word stored big-endian, or (REV) little-endian. */
ZOEPCM_API uint32_t CMDF_DWORDDATA(uint32_t stored);
ZOEPCM_API uint16_t CMDF_WORDDATA(uint16_t stored);
ZOEPCM_API uint16_t CMDF_REVWORDDATA(uint16_t stored);

ZOEPCM_END_DECLS

#endif
