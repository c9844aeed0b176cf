/* A host that has its own symbols under two of the library's names, and reads the library's variables. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zoepcm/context.h>
#include <zoepcm/driver.h>
#include <zoepcm/lowlevel/frontend.h>

/* The library calls the first when it starts a context, and copies the second into one. */
ZOEPCM_API void* zoWclHeapAlloc(void* heap, uint32_t flags, uint32_t size) {
    (void)heap, (void)flags, (void)size;
    abort();
}
ZOEPCM_API const uint8_t Dither_Mono_1bit[256] = {0};

static int failures = 0;

static void expect(int holds, const char* what) {
    if (!holds) failures += printf("not so: %s\n", what) > 0;
}

int main(void) {
    const uint32_t version = MOX_ENGINE_VERSION;
    expect(MOXInitialize(&version) == MOX_OK && mox_GlobalContext, "the host sees the process-wide context");
    MOXTerminate();

    expect(strcmp(gszDllDir, "/usr/local/share/zvdrcm") == 0, "the host sees the default data directory");
    HtHandle* handle = zohtInitialize("", 0, 0, 0, 0, 0, 8, 0, "/elsewhere");
    expect(strcmp(gszDllDir, "/elsewhere") == 0, "the host sees the job's data directory");

    const uint8_t light[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t dots = 0xFF;
    zohtConvertLine(handle, light, &dots, 0, 0, 0);
    expect(dots == 0, "the library dithers with its own matrix");
    zohtTerminate(handle);
    return failures;
}
