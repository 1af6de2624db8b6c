// The special moves' own atlases: SANTA's sled and the group fighter's kids.
#include <cmath>
#include <cstdint>

#include "atlas/frames.h"

namespace assetgen::atlas {

using namespace frame_art;

namespace {

// A little fighter seen from the side, facing right: legs swing by `stride` (-1..1), knees
// bend by `crouch` (0 standing, 1 squatting), arms up by `reach`.
void kid(cairo_t* cr, double x, double y, double w, double h, Rgb shirt, double stride, double crouch, double reach) {
  // Body parts are measured in u, the largest unit for which 0.8 u fits the width and u fits the
  // height. In an 80 by 100 cell u is 100: standing, the hip is 42 above the foot, the shoulder 28
  // above that, and the head's top ends 95 above the cell's bottom. A full crouch lowers the hip
  // to 24, and everything above goes down with it, while the feet stay put.
  const double u = std::min(w / 0.8, h), cx = x + w / 2;
  const double foot = y + h - u * 0.02, hip = foot - u * (0.42 - 0.18 * crouch), shoulder = hip - u * 0.28;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, u * 0.09);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
  for (int side : {-1, 1}) {
    const double swing = side * stride * u * 0.16;
    cairo_move_to(cr, cx, hip);
    // The knee is halfway between hip and foot and moves forward with the crouch, so the leg folds
    // as the hip sinks. The two sides swing in opposite directions; at stride 0 the legs coincide.
    cairo_line_to(cr, cx + swing * 0.5 + crouch * u * 0.1, (hip + foot) / 2);
    cairo_line_to(cr, cx + swing, foot);
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, shirt.r, shirt.g, shirt.b);
  rounded(cr, cx - u * 0.11, shoulder - u * 0.02, u * 0.22, hip - shoulder + u * 0.04, u * 0.06);
  cairo_fill(cr);
  cairo_set_line_width(cr, u * 0.07);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, cx, shoulder + u * 0.04);
    // The minus sign swings each arm against the leg of the same side. Reach moves the hand from
    // 0.2 u below the shoulder at 0 to 0.14 u above it at 1.
    cairo_line_to(cr, cx - side * stride * u * 0.14 + u * 0.04, shoulder + u * (0.2 - 0.34 * reach));
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, 0.96, 0.8, 0.62);
  cairo_arc(cr, cx + u * 0.02, shoulder - u * 0.12, u * 0.11, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_arc(cr, cx + u * 0.07, shoulder - u * 0.13, u * 0.018, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Hashes the name only up to its last dash, so frames that differ just after it share one shirt
// colour and a member doesn't change colour while moving.
Rgb memberColour(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name.substr(0, name.rfind('-'))) h = (h ^ c) * 16777619u;
  const double hue = double(h % 360);
  const double k = hue / 60.0, f = k - std::floor(k);
  // One case for each sixth of the colour wheel, with f the place within it. Hue 90 gives k = 1.5
  // and f = 0.5, so case 1 returns {0.6, 0.9, 0.2}. Channels stay between 0.2 and 0.9.
  switch (int(k) % 6) {
    case 0: return {0.9, 0.3 + 0.6 * f, 0.2};
    case 1: return {0.9 - 0.6 * f, 0.9, 0.2};
    case 2: return {0.2, 0.9, 0.2 + 0.6 * f};
    case 3: return {0.2, 0.9 - 0.6 * f, 0.9};
    case 4: return {0.2 + 0.6 * f, 0.2, 0.9};
    default: return {0.9, 0.2, 0.9 - 0.6 * f};
  }
}

}  // namespace

// Chooses by name prefix and returns a tag for the picture, or an empty string with nothing drawn
// when neither prefix fits.
std::string drawSpecialFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h) {
  const std::string& n = pic.name;
  if (startsWith(n, "SANTA-Variation-Santa_")) {
    // The sled flying: a red body on gold runners with a sack of presents, rocking frame by frame.
    const double rock = 0.08 * std::sin(pic.step * 2 * M_PI / 15.0);
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    // The sled tilts at most 0.08 radians either way, and the sine repeats after 15 steps, so step
    // 15 would match step 0 and the loop closes smoothly.
    cairo_rotate(cr, rock);
    const double u = std::min(w / 1.8, h);
    cairo_set_line_width(cr, u * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
    cairo_move_to(cr, -u * 0.8, u * 0.36);
    cairo_line_to(cr, u * 0.65, u * 0.36);
    cairo_curve_to(cr, u * 0.85, u * 0.36, u * 0.9, u * 0.2, u * 0.8, u * 0.12);
    cairo_stroke(cr);
    cairo_move_to(cr, -u * 0.5, u * 0.36);
    cairo_line_to(cr, -u * 0.5, u * 0.2);
    cairo_move_to(cr, u * 0.4, u * 0.36);
    cairo_line_to(cr, u * 0.4, u * 0.2);
    cairo_stroke(cr);
    rounded(cr, -u * 0.75, -u * 0.1, u * 1.4, u * 0.32, u * 0.1);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.12);
    cairo_fill(cr);
    cairo_arc(cr, -u * 0.35, -u * 0.18, u * 0.26, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.55, 0.35, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, u * 0.25, -u * 0.28, u * 0.16, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.85, 0.15, 0.15);
    cairo_fill(cr);
    cairo_arc(cr, u * 0.25, -u * 0.5, u * 0.11, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.96, 0.8, 0.62);
    cairo_fill(cr);
    cairo_restore(cr);
    return "sled";
  }
  if (startsWith(n, "CREWLINEMINI-")) {
    const Rgb c = memberColour(n);
    if (n.find("-Run_") != std::string::npos) {
      // The stride repeats every four frames: 1, 0, -1, 0 for frames 1 to 4, so the legs pass each
      // other between the two long steps.
      kid(cr, x, y, w, h, c, std::sin(trailingNumber(n) * M_PI / 2), 0.1, 0.2);
    } else {
      // The leap: a crouch, up with arms raised, then down and standing.
      const int k = trailingNumber(n);
      // Frames 1 and 2 crouch at 1.0 and 0.7, frames 3 to 8 hold 0.2 with the arms up, and frame 9
      // lands at 0.6, easing by 0.15 a frame to 0 at frame 13, where the max holds it. Only the
      // pose changes; the feet stay at the bottom of the cell.
      const double crouch = k <= 2 ? 1.0 - 0.3 * (k - 1) : k >= 9 ? std::max(0.0, 0.6 - 0.15 * (k - 9)) : 0.2;
      kid(cr, x, y, w, h, c, 0, crouch, k >= 3 && k <= 8 ? 1.0 : 0.1);
    }
    return "kid";
  }
  return "";
}

}  // namespace assetgen::atlas
