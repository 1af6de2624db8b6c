#pragma once
// The roster's avatar drawing, for families whose atlases carry avatars too.
#include <cairo.h>

namespace assetgen {

// The avatar of the character with this asset index (its colours, face and short name) drawn
// into the box (x, y, w, h); false, drawing nothing, for an index the roster does not have.
bool drawAvatarAt(cairo_t* cr, double x, double y, double w, double h, int assetIndex);

}  // namespace assetgen
