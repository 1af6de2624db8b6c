#pragma once
// The leaderboards atlas's stand-in frames drawn as what they are (row bars the texts sit on,
// headers with their columns' headings, the selection ring, the globe, a turning spinner, the
// titles) instead of the builder's labelled boxes, which would lie under the board's texts.
#include <cairo.h>

#include "atlas/builder.h"

namespace assetgen::atlas {

// Draws `pic` into (x, y, w, h) and answers true when it is one of those frames.
bool drawLeaderboardFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h);

}  // namespace assetgen::atlas
