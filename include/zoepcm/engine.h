/* The colour engine: profiles, transforms, pixel matching and PostScript. A printer driver's raster calls are
 * in driver.h. */
#ifndef ZOEPCM_ENGINE_H
#define ZOEPCM_ENGINE_H

#include <zoepcm/context.h>
#include <zoepcm/match.h>
#include <zoepcm/named_colors.h>
#include <zoepcm/postscript.h>
#include <zoepcm/private_tags.h>
#include <zoepcm/profile.h>
#include <zoepcm/profile_search.h>
#include <zoepcm/transform.h>

#endif
