/* The inside of a transform, and the contract that every pixel operator keeps.
 *
 * An operator is three functions. Init builds a state from a parameter record and takes over the tables
 * that the record points to; if it fails, nothing stays allocated and the tables stay the caller's. Run
 * converts pixels in place. Kill frees the state with all its tables.
 *
 * A pixel of up to four channels has four slots, one of five to ten channels has ten, and the channels fill
 * the last slots. A slot is a uint16_t, a byte in the compact layout of folded transforms, or a float under
 * XFORM_FLOAT. The buffer has room for `count` pixels of ten slots, with one exception: the only operator of
 * a folded transform into four channels may be given the caller's own four-byte pixels. */
#ifndef ZOEPCM_LOWLEVEL_XFORM_H
#define ZOEPCM_LOWLEVEL_XFORM_H

#include <zoepcm/transform.h>

ZOEPCM_BEGIN_DECLS

#define MOX_MAX_OPERATORS 20
#define MOX_UNKNOWN_CHANNELS 0xFFFFu

typedef EngineError (*XformOperRun)(EngineContext* context, void* pixels, void* state, uint16_t count);
typedef EngineError (*XformOperKill)(EngineContext* context, void* state);

/* Names the kind of operator in a slot. Several operators share an id, so it says nothing of the state. */
typedef uint16_t XformOperId;

struct Xform {
    XformOperId operId[MOX_MAX_OPERATORS];
    XformOperRun run[MOX_MAX_OPERATORS];
    XformOperKill kill[MOX_MAX_OPERATORS];
    void* state[MOX_MAX_OPERATORS];
    struct Cache* cache;
    uint32_t cacheMode;
    uint16_t operCount;
    uint16_t inChannels;
    uint16_t outChannels;
    ICSignature inSpace;
    ICSignature outSpace;
    XformFlags flags;   /* XFORM_DRAFT or XFORM_COMPOSE here means that the chain was folded */
    uint32_t isMatch;   /* 1: converts colours; 0: checks them against a gamut */
    uint32_t in3;       /* 1 with three input channels */
    uint32_t cost;      /* of the chain before folding */
    uint32_t composing; /* 1 while the chain is sampled: matching then copies codes unscaled */
    Xform* kXform;      /* the second transform, for black and neutral pixels, or null */
};

/* Kills the operators and frees the second transform, but keeps the record. Always answers MOX_OK. */
ZOEPCM_API EngineError disposeXformOper(EngineContext* context, Xform* xform);

/* The channel count of a colour space, or MOX_UNKNOWN_CHANNELS. */
ZOEPCM_API uint16_t computNumComps(ICSignature space);

ZOEPCM_END_DECLS

#endif
