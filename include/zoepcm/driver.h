/* The entry points through which a printer driver runs a job: start a component, pass it lines, end it.
 *
 * Start and end calls share process-wide state, so make them from one thread at a time. A context serves one
 * thread at a time. The model name and the page-description-language value (PDL) choose the printer's info
 * module (see info_module.h); without one, the built-in defaults apply.
 *
 * `object` is an object class, 0, 1 or 2, or one of the module's sub-objects. */
#ifndef ZOEPCM_DRIVER_H
#define ZOEPCM_DRIVER_H

#include <zoepcm/cms.h>
#include <zoepcm/ct.h>
#include <zoepcm/halftone.h>
#include <zoepcm/tone.h>

ZOEPCM_BEGIN_DECLS

/* ---- Colour matching: the application's RGB to the printer's RGB, or to gray (more in cms.h) */

/* How one object class is treated. A method or gamma index out of range counts as 0. */
typedef struct CmObjSelector {
    uint8_t kind;       /* CM_KIND_CURVE or CM_KIND_ENGINE */
    uint8_t method;     /* 0 to 5: perceptual, relative, saturation, absolute, perceptual, saturation */
    uint8_t gammaIndex; /* 0 to 3: gamma 1.0, 1.4, 1.8, 2.2, for CM_KIND_CURVE */
    uint8_t reserved;
    uint32_t sourceProfile; /* an index into srcProfileName, for CM_KIND_ENGINE */
} CmObjSelector;

#define CM_SOURCE_PROFILE_COUNT 6u

/* The file names of the source profiles. */
extern ZOEPCM_API const char* const srcProfileName[CM_SOURCE_PROFILE_COUNT];

/* Starts a job with CM_OUTPUT_COLOR or CM_OUTPUT_MONOCHROME. Mind the order of the selectors. `lutIds`, if
 * not null, receives the module's three table identifiers, or zeros. Answers null for a missing selector or
 * an unknown source profile, and when there is no memory for the context itself.
 *
 * Memory that runs out later fails neither the start nor the lines; what it was for is done without. A
 * profile that cannot be read, or a transform that a class cannot make on its first line, leaves that class
 * unmatched for the rest of the job, as a missing profile does. Settings of the info module that cannot be
 * copied keep their defaults, and sub-objects that cannot be set up run as their class. Only a gray line
 * longer than any before can fail for memory (see zocmsMatchLine).
 *
 * The profiles are files in `dataDirectory`; the library ships none. The job reads each one whole when it
 * starts, so a file changed afterwards changes nothing for it. Unless the module names another, the
 * destination is ZVLK.PRF for monochrome output and ZVL110A.icc for colour (ZVC121A.icc for the model in the
 * printer table). Matching takes RGB to the printer's RGB, in monochrome output too, so the header of the
 * source and of the printer profile must each give RGB as its data colour space. A class whose profiles are
 * missing or damaged, or either of whose profiles gives another space (CMY, Lab, CMYK or gray, say), is not
 * an error: its colours pass unmatched and its lines answer 1, as with no profiles at all. */
ZOEPCM_API CmContext* zocmsInitialize(const char* model, uint16_t outputType, uint16_t resolution,
                                      const CmObjSelector* class2, const CmObjSelector* class1,
                                      const CmObjSelector* class0, uint32_t* lutIds, uint16_t pdl,
                                      const char* dataDirectory);

/* Converts `count` pixels of a CM_FORMAT_. `source` and `destination` hold `count` pixels of the format (a
 * gray byte each at the destination in the gray formats), and a null one answers 0; `destination` may be
 * `source`. A class's first line makes its transform, and a gray line longer than any before grows a buffer;
 * no other line allocates. Answers 1, or 0 for failure (also when that buffer cannot grow; the next line asks
 * again), after which the destination is undefined. */
ZOEPCM_API uint32_t zocmsMatchLine(CmContext* context, const uint8_t* source, uint8_t* destination,
                                   uint32_t count, uint32_t object, uint32_t format);

/* Ends the job and frees the context. Answers 1, or 0 if a transform could not be disposed of.
 *
 * This also ends the engine's process-wide context, FOR EVERY JOB THAT IS STILL OPEN: their matched lines
 * fail or go unmatched from then on. End jobs that overlap together. */
ZOEPCM_API uint32_t zocmsTerminate(CmContext* context);

/* ---- Tone: colour balance, lightness and contrast (more in tone.h) */

/* Starts with the tables for a printer or, if `display` is not 0, for a display. The four settings are steps
 * from -10 to 10, where 0 changes nothing. Answers null for a step out of range, and when memory runs out. */
ZOEPCM_API TnlContext* zotnlInitialize(const char* model, uint16_t display, int16_t colorA, int16_t colorB,
                                       int16_t lightness, int16_t contrast, uint16_t pdl);

/* Adjust R, G, B pixels, gray bytes, or rows of R, G, B pixels that are each padded to a multiple of four
 * bytes. `source` and `destination` hold `count` pixels, or `height` rows of `width`: they are not checked,
 * and may be null only when there is nothing to convert. `destination` may be `source`. Each answers 1, or 0
 * for a null context. */
ZOEPCM_API uint32_t zotnlConvertRGBLine(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                        int32_t count);
ZOEPCM_API uint32_t zotnlConvertGrayLine(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                         int32_t count);
ZOEPCM_API uint32_t zotnlConvertDIBPlane(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                         int32_t width, int32_t height);

/* Frees the context. Answers 1, or 0 for null. */
ZOEPCM_API uint32_t zotnlTerminate(TnlContext* context);

/* ---- Ink conversion: the printer's RGB to its four inks, and gray to black (more in ct.h) */

/* Starts a job: in colour if `color` is 1, else in monochrome. The module words and the value are only
 * handed to the info module (see CtParams; mind the order of the words), and so is `calibration`: a
 * CalibRecord0, CalibRecord1 or CalibRecord2 as its kind says, or null. Answers null when memory runs out.
 *
 * Modules of level 6 and above need kind 2, for which null means ink limits of 100 %. Any other kind leaves
 * the limits at 0, and table types 6 and 7 print nothing. */
ZOEPCM_API CtContext* zoctInitialize(const char* model, uint16_t color, uint16_t secondModuleWord,
                                     uint16_t moduleWord, int16_t calibrationKind,
                                     const CalibRecord* calibration, uint32_t moduleValue, uint16_t pdl,
                                     const char* dataDirectory);

/* The same with any CT_FLAG_ bits, and with the flags of each object class, which are 0x80 above. */
ZOEPCM_API CtContext* zoctInitialize2(const char* model, uint16_t flags, uint16_t secondModuleWord,
                                      uint16_t moduleWord, uint16_t class0Flags, uint16_t class1Flags,
                                      uint16_t class2Flags, int16_t calibrationKind,
                                      const CalibRecord* calibration, uint32_t moduleValue, uint16_t pdl,
                                      const char* dataDirectory);

/* Converts `count` pixels of a CT_FORMAT_ with the tables of a CT_SET_. Writes K, Y, M, C for each pixel, or
 * only black in monochrome: bytes, or uint16_t in high precision. `source` and `destination` hold `count`
 * pixels: they are not checked, and may be null only for a count below 1. Answers 1; or 0 for a null context,
 * and for high precision in monochrome. */
ZOEPCM_API uint32_t zoctConvertLine(CtContext* context, const uint8_t* source, void* destination,
                                    int32_t count, uint32_t set, uint32_t object, uint32_t format);

/* Converts gray bytes to black ink alone, with buffers as above. Answers 1, or 0 for a null context. */
ZOEPCM_API uint32_t zoctGrayToKLine(CtContext* context, const uint8_t* source, void* destination,
                                    int32_t count, uint32_t object);

/* Ends the job and frees the context, which may be null. Answers 1. */
ZOEPCM_API uint32_t zoctTerminate(CtContext* context);

/* Copy a calibration record of kind 0, 1 and 2. */
ZOEPCM_API void copyCalib(CalibRecord0* destination, const CalibRecord* source);
ZOEPCM_API void copyCalib2(CalibRecord1* destination, const CalibRecord* source);
ZOEPCM_API void copyCalib3(CalibRecord2* destination, const CalibRecord* source);

/* ---- Halftoning: ink amounts to dots. The flags and the export record are in halftone.h. */

/* Starts a job whose lines have `count` pixels, the first in page column `xOrigin`. Mind the order of the
 * two words for the info module. Answers null when memory runs out. */
ZOEPCM_API HtHandle* zohtInitialize(const char* model, uint16_t planeFlags, uint16_t secondModuleWord,
                                    uint16_t firstModuleWord, uint16_t methodFlags, int32_t xOrigin,
                                    int32_t count, uint16_t pdl, const char* dataDirectory);

/* The same with a method for each object class. */
ZOEPCM_API HtHandle* zohtInitialize2(const char* model, uint16_t planeFlags, uint16_t secondModuleWord,
                                     uint16_t firstModuleWord, uint16_t class0Flags, uint16_t class1Flags,
                                     uint16_t class2Flags, int32_t xOrigin, int32_t count, uint16_t pdl,
                                     const char* dataDirectory);

/* Halftones one plane of the line that `source` points at: 0 to 3 for K, Y, M, C. A line of one plane is
 * halftoned as plane 0 whichever of 0 to 3 is named, and a plane of 4 or more writes nothing. `source` holds
 * the whole line: `count` samples, four to a pixel in colour, of two bytes each with HT_PLANES_HQ.
 *
 * Dither writes (count * bits + 7) / 8 bytes. The diffusions start at bit xOrigin % 8 and write
 * (xOrigin % 8 + count + 7) / 8, which can be one more. A null `destination` writes nothing, and so does a
 * null `source`, except to noise-table diffusion, which takes it for a blank line. */
ZOEPCM_API void zohtConvertLine(HtHandle* handle, const void* source, uint8_t* destination, uint32_t plane,
                                int32_t line, uint32_t object);

/* Exports an object's dither matrices, for a printer that dithers by itself. Answers the record's length
 * for a null buffer, 0 after filling the buffer, and -1 for a diffusion method. */
ZOEPCM_API int32_t zohtGetDither(HtHandle* handle, void* buffer, uint32_t rotation, uint32_t object);

ZOEPCM_API void zohtTerminate(HtHandle* handle);

ZOEPCM_END_DECLS

#endif
