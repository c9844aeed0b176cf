/* What the engine asks of the system: the default callbacks, block and stream transfers, and the date. */
#ifndef ZOEPCM_LOWLEVEL_SYSTEM_H
#define ZOEPCM_LOWLEVEL_SYSTEM_H

#include <stdio.h>
#include <zoepcm/context.h>

ZOEPCM_BEGIN_DECLS

/* The default memory callbacks, over the standard heap. */
ZOEPCM_API void* moxSystem_ALLOC_HANDLE(UserWord user, uint32_t size);
ZOEPCM_API void* moxSystem_REALLOC_HANDLE(UserWord user, void* block, uint32_t size);
ZOEPCM_API void moxSystem_FREE_HANDLE(UserWord user, void* block);

/* The default file callbacks, over standard streams. They serve MOX_PROFILE_FILE descriptors only. The open
 * takes the modes of fopen whose meaning is certain: r, w or a, then any of +, b, t, e, m and c, and x after
 * w, each at most once, in any order and at most six of them, and means by them what fopen means; b and t
 * mean nothing, and with c no callback on the stream is a point where its thread can be cancelled. It
 * refuses any other mode with errno EINVAL before it opens or creates anything. Every file it opens is closed
 * in child processes (O_CLOEXEC), and a terminal never becomes the controlling terminal (O_NOCTTY). A thread
 * cancelled while the open or the close waits, on a named pipe, keeps nothing of the file open and loses no
 * memory; the close then drops what it had not yet written. */
ZOEPCM_API void* moxSystem_FOPEN(EngineContext* context, UserWord user, const ProfileDescriptor* descriptor,
                                 const char* mode);
ZOEPCM_API int32_t moxSystem_FCLOSE(EngineContext* context, UserWord user, void* file);
ZOEPCM_API int32_t moxSystem_FREMOVE(EngineContext* context, UserWord user,
                                     const ProfileDescriptor* descriptor);
ZOEPCM_API uint32_t moxSystem_FREAD(EngineContext* context, UserWord user, void* buffer, uint32_t itemSize,
                                    uint32_t itemCount, void* file);
ZOEPCM_API uint32_t moxSystem_FWRITE(EngineContext* context, UserWord user, const void* buffer,
                                     uint32_t itemSize, uint32_t itemCount, void* file);
ZOEPCM_API int32_t moxSystem_FSEEK(EngineContext* context, UserWord user, void* file, int32_t offset,
                                   int32_t origin);
ZOEPCM_API int32_t moxSystem_FTELL(EngineContext* context, UserWord user, void* file);

/* Stream transfers. They answer the number of complete items. */
ZOEPCM_API uint32_t pfread(void* buffer, uint32_t itemSize, uint32_t itemCount, FILE* stream);
ZOEPCM_API uint32_t pfwrite(const void* buffer, uint32_t itemSize, uint32_t itemCount, FILE* stream);

/* Moves bytes; the ranges may overlap. The source comes first. */
ZOEPCM_API void BlockMove(const void* source, void* destination, uint32_t count);
ZOEPCM_API void pmemset(void* destination, uint8_t value, uint32_t count);

/* 0 for equal blocks, else the difference of the first unequal bytes, taken as signed. */
ZOEPCM_API int32_t pmemcmp(const void* a, const void* b, uint32_t count);
ZOEPCM_API int32_t BlockCompare(const void* a, const void* b, uint32_t count);

/* The local year, month, day, hours, minutes and seconds; MOX_ERR_LAYOUT if the system cannot tell. */
ZOEPCM_API EngineError getDateTime(uint16_t* date);

/* The callback's answer, or 0 when there is no callback. */
ZOEPCM_API uint32_t execCallback(ProgressCallback callback, uint32_t value, UserWord user);

ZOEPCM_END_DECLS

#endif
