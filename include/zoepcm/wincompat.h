/* A small Windows-style system API over POSIX, on which the front end is written and which drivers may use.
 *
 * The calls take the Windows argument lists; arguments that a comment does not mention are ignored. They
 * report failure by their result only: null, 0 or WCL_FAILED. Views are kept in a process-wide list without
 * a lock, so map and unmap from one thread at a time. */
#ifndef ZOEPCM_WINCOMPAT_H
#define ZOEPCM_WINCOMPAT_H

#include <pthread.h>
#include <stdarg.h>
#include <zoepcm/base.h>

ZOEPCM_BEGIN_DECLS

/* A file, file mapping, library, event or thread. */
typedef struct WclHandle WclHandle;

/* 1 for success, 0 for failure. */
typedef int32_t WclBool;

/* The failure value of positions, sizes, attributes and waits. */
#define WCL_FAILED 0xFFFFFFFFu

/* Releases a handle of any type. If the system refuses to close it, the handle stays valid. A running
 * thread runs on. No thread may be waiting on the handle. */
ZOEPCM_API WclBool zoWclCloseHandle(WclHandle* handle);

/* The calling thread's errno. */
ZOEPCM_API uint32_t zoWclGetLastError(void);
ZOEPCM_API void zoWclSetLastError(uint32_t code);

/* ---- Memory. There is one heap: any of the free calls takes a block from any of the allocating calls. */

#define WCL_HEAP_ZERO_MEMORY 0x8u

/* Each returns a zero-filled block whatever the flags, or null. */
ZOEPCM_API void* zoWclHeapAlloc(void* heap, uint32_t flags, uint32_t size);
ZOEPCM_API void* zoWclVirtualAlloc(void* address, uint32_t size, uint32_t type, uint32_t protection);
ZOEPCM_API void* zowclGlobalAlloc(uint32_t flags, uint32_t size);

/* The first two answer 0 for a null block; zowclGlobalFree always answers null. */
ZOEPCM_API WclBool zoWclHeapFree(void* heap, uint32_t flags, void* block);
ZOEPCM_API WclBool zoWclVirtualFree(void* block, uint32_t size, uint32_t type);
ZOEPCM_API void* zowclGlobalFree(void* block);

/* Resizes a block without clearing added bytes. Null means that the old block is untouched. */
ZOEPCM_API void* zowclGlobalReAlloc(void* block, uint32_t size, uint32_t flags);

/* Both return the block itself. */
ZOEPCM_API void* zowclGlobalHandle(void* block);
ZOEPCM_API void* zowclGlobalLock(void* block);

/* ---- Files */

/* Access. Any other value, both bits included, opens for reading and writing. */
#define WCL_GENERIC_READ 0x80000000u
#define WCL_GENERIC_WRITE 0x40000000u

/* Dispositions. Any other value acts as WCL_OPEN_EXISTING; none truncates. */
#define WCL_CREATE_NEW 1u
#define WCL_OPEN_EXISTING 3u
#define WCL_OPEN_ALWAYS 4u

#define WCL_FILE_BEGIN 0u
#define WCL_FILE_CURRENT 1u
#define WCL_FILE_END 2u

#define WCL_ATTRIBUTE_DIRECTORY 0x10u

/* The room for the multibyte form of a wide path, terminator included. */
#define WCL_PATH_SIZE 1024

/* Opens or creates a file. Its descriptor is closed in child processes (O_CLOEXEC), and a terminal never
 * becomes the controlling terminal (O_NOCTTY). The open never waits for the other end of a named pipe: one
 * opened for writing that no one reads fails. Failure gives null, not an invalid-handle value. */
ZOEPCM_API WclHandle* zoWclCreateFile(const char* path, uint32_t access, uint32_t shareMode, void* security,
                                      uint32_t disposition, uint32_t attributes, WclHandle* templateFile);

/* The same; null too if the current locale cannot spell the path in WCL_PATH_SIZE bytes. */
ZOEPCM_API WclHandle* zoWclCreateFileW(const wchar_t* path, uint32_t access, uint32_t shareMode,
                                       void* security, uint32_t disposition, uint32_t attributes,
                                       WclHandle* templateFile);

ZOEPCM_API WclBool zoWclCreateDirectory(const char* path);

/* WCL_ATTRIBUTE_DIRECTORY, 0 for anything else that exists, or WCL_FAILED. Links are followed. */
ZOEPCM_API uint32_t zoWclGetFileAttributes(const char* path);

/* Transfer up to `size` bytes at the current position and store how many in *done: 0 after a failure. */
ZOEPCM_API WclBool zoWclReadFile(WclHandle* file, void* buffer, uint32_t size, uint32_t* done,
                                 void* overlapped);
ZOEPCM_API WclBool zoWclWriteFile(WclHandle* file, const void* buffer, uint32_t size, uint32_t* done,
                                  void* overlapped);

/* Both answer the low 32 bits of the new position or of the file's size and store the high 32 bits through
 * `highWord` when it is given. Without it, a position or size that does not fit 32 bits answers WCL_FAILED,
 * and the position stays where it was. The distance has 32 bits: the high word is never read. */
ZOEPCM_API uint32_t zoWclSetFilePointer(WclHandle* file, int32_t distance, int32_t* highWord,
                                        uint32_t method);
ZOEPCM_API uint32_t zowclGetFileSize(WclHandle* file, uint32_t* highWord);

/* ---- File mappings */

/* A mapping of the whole file as it is now. It borrows the file: map views before closing that. A file of
 * 4 GiB or more has none: the answer is null. */
ZOEPCM_API WclHandle* zowclCreateFileMapping(WclHandle* file, void* security, uint32_t protection,
                                             uint32_t sizeHigh, uint32_t sizeLow, const char* name);
ZOEPCM_API WclHandle* zowclCreateFileMappingW(WclHandle* file, void* security, uint32_t protection,
                                              uint32_t sizeHigh, uint32_t sizeLow, const wchar_t* name);

/* A read-only view of the whole file, which outlives both handles. An empty file has none. */
ZOEPCM_API void* zowclMapViewOfFile(WclHandle* mapping, uint32_t access, uint32_t offsetHigh,
                                    uint32_t offsetLow, uint32_t size);
ZOEPCM_API WclBool zowclUnmapViewOfFile(const void* view);

/* ---- Libraries */

/* Every load has a handle of its own, and every handle needs its own free. */
ZOEPCM_API WclHandle* zoWclLoadLibrary(const char* path);
ZOEPCM_API WclBool zoWclFreeLibrary(WclHandle* library);
ZOEPCM_API void* zoWclGetProcAddress(WclHandle* library, const char* symbol);

/* Looks for the library's base name with FindPath in LD_LIBRARY_PATH, the lines of /etc/ld.so.conf,
 * /usr/lib and /lib. This need not be the file that was loaded. */
ZOEPCM_API uint32_t zowclGetModuleFileName(WclHandle* library, char* path, uint32_t size);

/* Finds the first readable entry called `name` in a colon-separated list of directories. Writes its
 * normalised path, cut to size - 1 characters and terminated, and returns the length written, or 0. */
ZOEPCM_API uint32_t FindPath(const char* directories, const char* name, char* path, uint32_t size);

/* ---- Events. Whatever `manualReset` says, an event stays set until it is reset or pulsed. */

/* The event starts set if `initialState` is exactly 1. */
ZOEPCM_API WclHandle* zoWclCreateEvent(void* security, WclBool manualReset, WclBool initialState,
                                       const char* name);

/* Releases one of the threads that are waiting now, and every wait that starts later. */
ZOEPCM_API WclBool zoWclSetEvent(WclHandle* event);

/* Releases all threads that are waiting now, and leaves the event reset. */
ZOEPCM_API WclBool zoWclPulseEvent(WclHandle* event);

ZOEPCM_API WclBool zoWclResetEvent(WclHandle* event);

/* ---- Threads */

/* The result is dropped. */
typedef void* (*WclThreadRoutine)(void* parameter);

/* Asks for real-time round-robin scheduling; every other priority means normal time-sharing. */
#define WCL_PRIORITY_REAL_TIME 127

/* Starts a thread at once, whatever the flags. `threadId` may be null. Sets the last error. */
ZOEPCM_API WclHandle* zoWclCreateThread(void* security, uint32_t stackSize, WclThreadRoutine routine,
                                        void* parameter, uint32_t flags, uint32_t* threadId);

/* Cancels the thread, which ends at its next cancellation point. Answers 0 or WCL_FAILED. */
ZOEPCM_API uint32_t zoWclSuspendThread(WclHandle* thread);

/* Does nothing and answers 0: a suspended thread is gone. */
ZOEPCM_API uint32_t zoWclResumeThread(WclHandle* thread);

/* Sets the last error. */
ZOEPCM_API WclBool zoWclSetThreadPriority(WclHandle* thread, int32_t priority);

/* ---- Waiting */

#define WCL_INFINITE 0xFFFFFFFFu

#define WCL_WAIT_SIGNALLED 0u
#define WCL_WAIT_NOT_SET 128u /* a wait of 0 milliseconds on an event that is not set */
#define WCL_WAIT_TIMEOUT 258u

/* Waits for an event, or for a thread to end; other handles give WCL_FAILED. A thread wait has no time-out
 * and holds up the other calls on that handle; for a suspended thread it returns at once. */
ZOEPCM_API uint32_t zoWclWaitForSingleObject(WclHandle* handle, uint32_t milliseconds);

/* ---- Critical sections. The thread that holds one may enter it again. */

typedef pthread_mutex_t WclCriticalSection;

ZOEPCM_API void zoWclInitializeCriticalSection(WclCriticalSection* section);
ZOEPCM_API void zoWclDeleteCriticalSection(WclCriticalSection* section);
ZOEPCM_API void zoWclEnterCriticalSection(WclCriticalSection* section);
ZOEPCM_API void zoWclLeaveCriticalSection(WclCriticalSection* section);

/* ---- Strings */

/* Both convert a terminated text by the current locale, write at most `capacity` units and return how many,
 * the terminator not counted. If the text and its terminator need more, the output holds the first
 * `capacity` units and no terminator. They answer 0 for a text that has no such form, or if `capacity` is
 * below `length`, which serves no other purpose. With a null output they only count. */
ZOEPCM_API int32_t zoWclMultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* text,
                                            int32_t length, wchar_t* output, int32_t capacity);
ZOEPCM_API int32_t zoWclWideCharToMultiByte(uint32_t codePage, uint32_t flags, const wchar_t* text,
                                            int32_t length, char* output, int32_t capacity,
                                            const char* defaultCharacter, WclBool* usedDefault);

/* sprintf and vsprintf. */
ZOEPCM_API int32_t zoWclwsprintf(char* output, const char* format, ...);
ZOEPCM_API int32_t zoWclwvsprintf(char* output, const char* format, va_list arguments);

/* Does nothing: the library writes no log. */
ZOEPCM_API void zoWclDebugMessage(const char* format, ...);

ZOEPCM_END_DECLS

#endif
