#pragma once
// How a quad lies on screen, for the renderers' quicker paths: an upright rectangle whose
// picture runs along its sides is one filled rectangle or one texture copy.
#include <utility>

#include "engine/display/renderer.h"

namespace engine::display {

// A quad whose corners lie on a rectangle with sides along the screen's axes.
struct UprightQuad {
  float left = 0, top = 0, right = 0, bottom = 0;
  float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;  // texture coordinates at each side
  int topLeft = 0;                                     // the corner at (left, top)
};

enum class QuadShape {
  Upright,  // the picture runs along the sides (mirrored or not): one copy draws it
  Turned,   // upright corners, the picture turned a quarter (its rows run down the screen)
  Other,    // turned by another angle or sheared: triangles
};

// Corners 0..3 go round the quad. Fills `upright` for an Upright quad; texture coordinates
// count only for a textured one.
QuadShape quadShape(const Vertex* corners, bool textured, UprightQuad& upright);

// The quad's two triangles as 0 1 2 and 0 2 3, the way the painter hands over every quad.
bool isQuadFan(const int* indices);

// Whole pixels (start, length) of a span, as SDL's software renderer places an upright
// rectangle: the start truncated, the length truncated (with a hair of slack, so float error
// never loses a pixel of a whole length).
std::pair<int, int> pixelSpan(float from, float to);

// Whole texels (start, length) between two texture coordinates of a picture `size` long.
std::pair<int, int> texelSpan(float from, float to, int size);

}  // namespace engine::display
