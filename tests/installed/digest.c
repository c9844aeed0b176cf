/* Prints digests of transforms, PostScript texts and halftoned pages. Every build of the library must print
 * the same.
 *
 * Usage: digest DATA_DIRECTORY SRGB_PROFILE CMYK_PROFILE [PROFILE...] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zoepcm/driver.h>
#include <zoepcm/engine.h>

/* Works only on a true array; a pointer would give a wrong count without an error. */
#define COUNT(array) (sizeof(array) / sizeof *(array))

enum { COLORS = 2000, WIDTH = 1001, HEIGHT = 40 };

static const uint32_t emptyDigest = 2166136261u;

/* FNV-1a in 32 bits. It takes the digest so far, so a result can be built up piece by piece, and
   begins with emptyDigest. */
static uint32_t digestOf(uint32_t digest, const void* data, size_t size) {
    const uint8_t* bytes = data;
    while (size-- > 0) digest = (digest ^ *bytes++) * 16777619u;
    return digest;
}

/* A linear congruential generator of its own, because rand() differs between C libraries. It uses
   the top byte, as the low bits of such a generator repeat after a short period. Seed 0 gives 60
   as its first byte. */
static void fillWithNoise(void* data, size_t size, uint32_t seed) {
    uint8_t* bytes = data;
    while (size-- > 0) *bytes++ = (uint8_t)((seed = seed * 1664525u + 1013904223u) >> 24);
}

/* For failures that leave nothing to compare. Errors that count as results are printed instead. */
static void require(int success, const char* what) {
    if (success) return;
    fprintf(stderr, "digest: %s failed\n", what);
    exit(1);
}

static ProfileDescriptor describe(const char* path) {
    ProfileDescriptor descriptor = {.version = MOX_DESCRIPTOR_VERSION, .clientVersion = MOX_ENGINE_VERSION};
    /* Cuts a path that is too long and still ends it with a null. */
    snprintf(descriptor.location, sizeof descriptor.location, "%s", path);
    return descriptor;
}

/* A refusal is a result too. Answers how many transforms there were. */
static int printTransforms(const char* from, const char* to) {
    static const XformFlags paths[] = {0,           XFORM_HQ,    XFORM_COMPOSE,   XFORM_COMPOSE | XFORM_HQ,
                                       XFORM_DRAFT, XFORM_FLOAT, XFORM_FORCE_CAT, XFORM_K_COLORS};
    static Color colors[COLORS];
    int made = 0;
    printf("%s to %s:", from, to);
    for (size_t i = 0; i < COUNT(paths); ++i) {
        ProfileDescriptor source = describe(from);
        ProfileDescriptor destination = describe(to);
        Xform* xform = NULL;
        const EngineError error = MOXCreateColorMatchingXform(&source, &destination, NULL, &xform, NULL, 0,
                                                              paths[i], MOX_INTENT_PERCEPTUAL);
        if (error != MOX_OK) {
            /* The error takes the place of the digest, so the line keeps one result for each of
               the eight flag sets. */
            printf(" error %u", (unsigned)error);
            continue;
        }
        /* Matching overwrites the colours in place, so they are filled anew for each flag set,
           from the same seed. The digest covers whole Color values, and the noise gives even bytes
           that matching leaves alone a known content. */
        fillWithNoise(colors, sizeof colors, 1);
        require(MOXMatchColors(xform, colors, colors, COLORS) == MOX_OK, "matching");
        printf(" %08x", (unsigned)digestOf(emptyDigest, colors, sizeof colors));
        MOXDisposeXform(xform);
        ++made;
    }
    printf("\n");
    return made;
}

static void printPostScript(const char* path) {
    static uint8_t text[1 << 20];
    ProfileDescriptor descriptor = describe(path);
    ProfileRecord* profile = NULL;
    require(MOXOpenProfile(&descriptor, &profile, MOX_OPEN_READ) == MOX_OK, "opening a profile");
    printf("%s in PostScript:", path);
    /* The first pass writes the colour space, the second the rendering dictionary. */
    for (int dictionary = 0; dictionary < 2; ++dictionary) {
        /* Goes in as the room in the buffer and comes back as the length of the text, so it must
           be set again for each pass. */
        uint32_t size = sizeof text;
        const EngineError error =
            dictionary ? MOXGetPS2ColorRendering(profile, MOX_INTENT_PERCEPTUAL, text, &size, NULL)
                       : MOXGetPS2ColorSpace(profile, text, &size, NULL);
        if (error == MOX_OK) {
            printf(" %08x", (unsigned)digestOf(emptyDigest, text, size));
        } else {
            printf(" error %u", (unsigned)error);
        }
    }
    printf("\n");
    MOXCloseProfile(profile);
}

/* Sends noise through the four driver stages, as a print job would: tone, matching, inks, then
   halftoning of each plane. One digest runs over all planes of all lines, so a change anywhere
   shows in the single number printed. */
static void printPage(const char* directory, uint16_t method) {
    const CmObjSelector matched = {.kind = CM_KIND_ENGINE};
    TnlContext* tone = zotnlInitialize("", 0, 3, -4, 2, 5, 0);
    CmContext* matching =
        zocmsInitialize("", CM_OUTPUT_COLOR, 600, &matched, &matched, &matched, NULL, 0, directory);
    CtContext* inking = zoctInitialize("", 1, 0, 0, 2, NULL, 0, 0, directory);
    HtHandle* halftoning = zohtInitialize("", HT_PLANES_COLOR, 0, 0, method, 3, WIDTH, 0, directory);
    require(tone && matching && inking && halftoning, "starting a job");

    uint32_t digest = emptyDigest;
    for (int y = 0; y < HEIGHT; ++y) {
        /* The digest reads the whole of dots, but packed dots may fill only part of it: 1001 dots
           of one bit need 126 bytes. Zeros give the rest a known value. */
        uint8_t rgb[3 * WIDTH], inks[4 * WIDTH], dots[WIDTH] = {0};
        /* The line number is the seed, so lines differ but all the methods get the same page. */
        fillWithNoise(rgb, sizeof rgb, y);
        /* The && keeps the stages in order and stops at the first that fails. Tone and matching
           work in place on rgb. */
        require(zotnlConvertRGBLine(tone, rgb, rgb, WIDTH) &&
                    zocmsMatchLine(matching, rgb, rgb, WIDTH, 0, CM_FORMAT_RGB) &&
                    zoctConvertLine(inking, rgb, inks, WIDTH, CT_SET_NORMAL, 0, CT_FORMAT_RGB),
                "converting a line");
        /* The inks of all four planes lie together in one line, and the plane number tells the
           halftoning which to take. */
        for (uint32_t plane = 0; plane < 4; ++plane) {
            zohtConvertLine(halftoning, inks, dots, plane, y, 0);
            digest = digestOf(digest, dots, sizeof dots);
        }
    }
    printf("page with method %#x: %08x\n", method, (unsigned)digest);

    zohtTerminate(halftoning);
    zoctTerminate(inking);
    zocmsTerminate(matching);
    zotnlTerminate(tone);
}

int main(int argc, char** argv) {
    static const uint16_t methods[] = {0, HT_2_BIT, HT_4_BIT, HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION};
    const uint32_t version = MOX_ENGINE_VERSION;
    require(argc >= 4, "reading the arguments");
    require(MOXInitialize(&version) == MOX_OK && mox_GlobalContext, "starting the engine");
    /* At least one flag set must work here. Otherwise two builds that refuse everything would
       print the same errors and seem to agree. */
    require(printTransforms(argv[2], argv[3]) > 0, "making a transform");
    /* Starts at the CMYK profile itself, which is thus also matched to itself. Each further
       profile serves once as source, once as destination and once for PostScript. */
    for (int i = 3; i < argc; ++i) {
        printTransforms(argv[i], argv[3]);
        printTransforms(argv[2], argv[i]);
        printPostScript(argv[i]);
    }
    MOXTerminate();

    for (size_t i = 0; i < COUNT(methods); ++i) printPage(argv[1], methods[i]);
    return 0;
}
