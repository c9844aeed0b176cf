/* The record behind the handles of the Windows-style API, and the calls that make and delete one. */
#ifndef ZOEPCM_LOWLEVEL_HANDLE_H
#define ZOEPCM_LOWLEVEL_HANDLE_H

#include <zoepcm/wincompat.h>

ZOEPCM_BEGIN_DECLS

#define WCL_HANDLE_FILE 0u
#define WCL_HANDLE_LIBRARY 1u
#define WCL_HANDLE_EVENT 2u
#define WCL_HANDLE_THREAD 3u
#define WCL_HANDLE_MAPPING 4u

typedef struct WclMapping {
    int32_t descriptor; /* the file handle's, not a duplicate */
    uint32_t size;      /* a file's whole size: a larger file has no mapping */
} WclMapping;

struct WclHandle {
    uint32_t type;
    pthread_mutex_t mutex; /* serialises the event, thread and wait calls */
    union {
        int32_t file;
        pthread_t thread;
    } descriptor;
    void* payload;    /* the loader's handle, the event's condition variable, or a WclMapping */
    uint32_t state;   /* exactly 1: the event is set, or the thread was suspended */
    WclBool joinable; /* `descriptor` names a thread that nobody has joined */
    char* baseName;   /* of a library's file; the handle owns it */
};

/* A record of that type with its mutex ready and all else zero, or null. */
ZOEPCM_API WclHandle* HandleNew(uint32_t type);

/* Frees the record alone. Answers 0 for null. */
ZOEPCM_API WclBool HandleDelete(WclHandle* handle);

/* What zoWclCloseHandle does for these types. The first two answer 0 for null; ThreadDelete always 1. */
ZOEPCM_API WclBool FileMapDelete(WclHandle* mapping);
ZOEPCM_API WclBool EventDelete(WclHandle* event);
ZOEPCM_API WclBool ThreadDelete(WclHandle* thread);

ZOEPCM_END_DECLS

#endif
