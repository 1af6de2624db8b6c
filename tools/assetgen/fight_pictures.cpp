// Stand-in pictures of the fight scene: each stage's street (1456 wide, its height from the
// stage table, the fighters' ground line 96 points above its bottom edge drawn as the curb
// or the ring's edge) and its background (1266 x 760, a scene of its own without writing), the
// countdown's versus and FIGHT pictures, the WIN, DRAW and LOSE titles, and the meteor's
// stock picture of the final blow. Names and sizes come from the game's own tables.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "draw.h"
#include "family.h"

namespace fs = std::filesystem;
using assetgen::draw::Colour;
using assetgen::draw::fillGradient;
using assetgen::draw::hsv;
using assetgen::draw::times;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGroundAboveBottom = 96;  // where the fight stands its fighters

// A small deterministic draw for the skylines and crowds.
struct Lcg {
  uint32_t s;
  double next() {
    s = s * 1664525u + 1013904223u;
    return double(s >> 8) / double(1u << 24);
  }
};

uint32_t seedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

struct Look {
  Colour skyTop, skyBottom, ground, accent;
  enum class Kind { Street, Hall, Ring, Pier } kind;
};

Look lookOf(const std::string& stage) {
  if (stage == "Baverly") return {{0.35, 0.62, 0.92}, {0.95, 0.80, 0.60}, {0.36, 0.36, 0.40}, {0.98, 0.85, 0.30}, Look::Kind::Street};
  if (stage == "Housing") return {{0.30, 0.30, 0.50}, {0.80, 0.55, 0.45}, {0.33, 0.31, 0.30}, {0.85, 0.35, 0.25}, Look::Kind::Street};
  if (stage == "Museum") return {{0.55, 0.70, 0.85}, {0.88, 0.88, 0.82}, {0.45, 0.43, 0.40}, {0.80, 0.75, 0.60}, Look::Kind::Hall};
  if (stage == "Uni Studio") return {{0.15, 0.12, 0.35}, {0.70, 0.35, 0.55}, {0.28, 0.28, 0.34}, {0.40, 0.85, 0.95}, Look::Kind::Street};
  if (stage == "Boxing Ring") return {{0.08, 0.08, 0.12}, {0.25, 0.20, 0.22}, {0.20, 0.35, 0.65}, {0.90, 0.15, 0.15}, Look::Kind::Ring};
  return {{0.40, 0.70, 0.95}, {0.95, 0.75, 0.50}, {0.55, 0.38, 0.22}, {0.15, 0.45, 0.70}, Look::Kind::Pier};
}

void gradient(cairo_t* cr, double w, double h, Colour top, Colour bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// ---- Backgrounds ----
// Each stage is told apart by its scene, with no writing (the camera cuts the picture's top
// during the intro and its sides in the zoom). The horizon stands where the street covers
// the picture; what matters is drawn between the top tenth and the horizon.

constexpr double kHorizonShare = 0.72;

void fillRect(cairo_t* cr, double x, double y, double w, double h, Colour c, double alpha = 1) {
  setColour(cr, c, alpha);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// A palm: a leaning trunk and a crown of drooping fronds.
void palm(cairo_t* cr, double x, double base, double height, double lean, Colour trunk, Colour leaves) {
  const double topX = x + lean, topY = base - height;
  cairo_move_to(cr, x - 9, base);
  cairo_curve_to(cr, x - 6, base - height * 0.5, topX - 10, topY + height * 0.3, topX - 4, topY);
  cairo_line_to(cr, topX + 4, topY);
  cairo_curve_to(cr, topX + 2, topY + height * 0.3, x + 6, base - height * 0.5, x + 9, base);
  cairo_close_path(cr);
  setColour(cr, trunk);
  cairo_fill(cr);
  setColour(cr, leaves);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 7; ++i) {
    const double a = kPi + kPi * i / 6.0, reach = height * 0.32;
    const double ex = topX + std::cos(a) * reach, ey = topY + std::sin(a) * reach * 0.45 + reach * 0.35;
    cairo_move_to(cr, topX, topY);
    cairo_curve_to(cr, topX + std::cos(a) * reach * 0.5, topY - reach * 0.35, ex, ey - reach * 0.2, ex, ey);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
  }
}

// Beverly-style boulevard: hills, white villas with tiled roofs, hedges and tall palms.
void boulevard(cairo_t* cr, double w, double h, Lcg& rnd) {
  const double horizon = h * kHorizonShare;
  setColour(cr, {0.55, 0.68, 0.55});
  cairo_move_to(cr, 0, horizon);
  for (double x = 0; x <= w; x += 40) cairo_line_to(cr, x, horizon - 170 - 50 * std::sin(x / 170) - 25 * std::sin(x / 61));
  cairo_line_to(cr, w, horizon);
  cairo_close_path(cr);
  cairo_fill(cr);
  for (double x = -30; x < w;) {
    const double vw = 190 + rnd.next() * 90, vh = 110 + rnd.next() * 50, top = horizon - vh;
    fillRect(cr, x, top, vw, vh, {0.96, 0.93, 0.86});
    // The tiled roof, wider than the walls.
    cairo_move_to(cr, x - 14, top), cairo_line_to(cr, x + vw * 0.2, top - 46);
    cairo_line_to(cr, x + vw * 0.8, top - 46), cairo_line_to(cr, x + vw + 14, top);
    cairo_close_path(cr);
    setColour(cr, {0.78, 0.38, 0.22});
    cairo_fill(cr);
    for (double wx = x + 22; wx < x + vw - 40; wx += 56) {
      fillRect(cr, wx, top + 26, 30, 40, {0.25, 0.42, 0.6});
      fillRect(cr, wx - 4, top + 66, 38, 5, {0.85, 0.82, 0.75});
    }
    // An arched door.
    const double dx = x + vw / 2;
    cairo_move_to(cr, dx - 16, horizon);
    cairo_line_to(cr, dx - 16, horizon - 40);
    cairo_arc(cr, dx, horizon - 40, 16, kPi, 2 * kPi);
    cairo_line_to(cr, dx + 16, horizon);
    cairo_close_path(cr);
    setColour(cr, {0.45, 0.28, 0.15});
    cairo_fill(cr);
    x += vw + 70 + rnd.next() * 40;
  }
  // Hedges along the pavement.
  setColour(cr, {0.2, 0.45, 0.22});
  for (double x = 0; x < w; x += 36) {
    cairo_arc(cr, x, horizon - 6, 22, 0, 2 * kPi);
    cairo_fill(cr);
  }
  for (double x = 70; x < w; x += 230)
    palm(cr, x + rnd.next() * 40, horizon, 300 + rnd.next() * 80, -30 + rnd.next() * 60, {0.5, 0.36, 0.22},
         {0.18, 0.52, 0.2});
}

// Housing blocks: tall brick slabs with rows of windows, balconies, tanks on the roofs and a
// washing line between two of them.
void housing(cairo_t* cr, double w, double h, Lcg& rnd) {
  const double horizon = h * kHorizonShare;
  std::vector<std::pair<double, double>> tops;  // (x, top) of each block's right edge
  for (double x = -20; x < w;) {
    const double bw = 170 + rnd.next() * 90, bh = 260 + rnd.next() * 130, top = horizon - bh;
    const Colour brick = hsv(10 + rnd.next() * 18, 0.55, 0.45 + rnd.next() * 0.15);
    fillRect(cr, x, top, bw, bh, brick);
    fillRect(cr, x - 4, top - 8, bw + 8, 10, times(brick, 0.7));
    // A water tank on the roof.
    const double tx = x + bw * (0.25 + rnd.next() * 0.4);
    fillRect(cr, tx, top - 44, 34, 30, {0.35, 0.3, 0.28});
    fillRect(cr, tx + 4, top - 14, 4, 8, {0.25, 0.22, 0.2});
    fillRect(cr, tx + 26, top - 14, 4, 8, {0.25, 0.22, 0.2});
    for (double wy = top + 20; wy < horizon - 40; wy += 44) {
      for (double wx = x + 16; wx < x + bw - 30; wx += 34)
        fillRect(cr, wx, wy, 20, 24, rnd.next() > 0.6 ? Colour{0.98, 0.85, 0.45} : Colour{0.2, 0.22, 0.3});
      // Every other floor has balconies: a rail under its windows.
      if (int((wy - top) / 44) % 2 == 0) {
        fillRect(cr, x + 10, wy + 28, bw - 20, 4, {0.75, 0.75, 0.78});
        for (double px = x + 12; px < x + bw - 12; px += 10) fillRect(cr, px, wy + 28, 2, 12, {0.75, 0.75, 0.78});
      }
    }
    tops.push_back({x + bw, top});
    x += bw + 26 + rnd.next() * 30;
  }
  // A washing line across the first gap, with clothes on it.
  if (tops.size() > 1) {
    const double x0 = tops[0].first, x1 = x0 + 40, y = std::max(tops[0].second, tops[1].second) + 120;
    setColour(cr, {0.9, 0.9, 0.9});
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x0 - 60, y), cairo_curve_to(cr, x0, y + 18, x1, y + 18, x1 + 80, y);
    cairo_stroke(cr);
    const Colour clothes[] = {{0.9, 0.3, 0.3}, {0.3, 0.6, 0.9}, {0.95, 0.85, 0.3}, {0.95, 0.95, 0.95}};
    for (int i = 0; i < 4; ++i) fillRect(cr, x0 - 50 + i * 40, y + 6, 24, 30, clothes[i]);
  }
}

// A gilt frame with a small painting in it: a landscape or a portrait.
void painting(cairo_t* cr, double x, double y, double w, double h, int kind, Lcg& rnd) {
  fillRect(cr, x - 10, y - 10, w + 20, h + 20, {0.78, 0.6, 0.2});
  fillRect(cr, x - 4, y - 4, w + 8, h + 8, {0.55, 0.4, 0.12});
  if (kind % 2 == 0) {
    fillRect(cr, x, y, w, h, {0.55, 0.75, 0.95});
    setColour(cr, {0.3, 0.6, 0.3});
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + h * 0.6);
    cairo_curve_to(cr, x + w * 0.3, y + h * (0.35 + rnd.next() * 0.2), x + w * 0.6, y + h * 0.8, x + w, y + h * 0.55);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, {1, 0.9, 0.4});
    cairo_arc(cr, x + w * 0.75, y + h * 0.25, h * 0.1, 0, 2 * kPi);
    cairo_fill(cr);
  } else {
    fillRect(cr, x, y, w, h, {0.25, 0.2, 0.18});
    setColour(cr, {0.45, 0.3, 0.5});
    cairo_arc(cr, x + w / 2, y + h * 1.05, w * 0.42, kPi, 2 * kPi);
    cairo_fill(cr);
    setColour(cr, {0.92, 0.75, 0.6});
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h * 0.42);
    cairo_scale(cr, w * 0.2, h * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
}

// A museum hall: a stone wall under a cornice, fluted columns and framed paintings between them.
void museum(cairo_t* cr, double w, double h, Lcg& rnd) {
  const double horizon = h * kHorizonShare;
  gradient(cr, w, h, {0.72, 0.66, 0.56}, {0.9, 0.85, 0.76});
  // Stone courses.
  setColour(cr, {0.6, 0.54, 0.45}, 0.5);
  for (double y = 190; y < horizon; y += 46) cairo_rectangle(cr, 0, y, w, 2);
  cairo_fill(cr);
  // The cornice and its dentils.
  fillRect(cr, 0, 120, w, 44, {0.62, 0.56, 0.47});
  fillRect(cr, 0, 160, w, 8, {0.5, 0.44, 0.36});
  for (double x = 0; x < w; x += 22) fillRect(cr, x, 168, 12, 12, {0.55, 0.49, 0.4});
  const double colW = 52, gap = 230;
  int kind = 0;
  for (double cx = 60; cx < w + colW; cx += gap) {
    // Column: base, fluted shaft, capital.
    fillRect(cr, cx - colW / 2 - 10, horizon - 30, colW + 20, 30, {0.82, 0.78, 0.7});
    fillRect(cr, cx - colW / 2, 200, colW, horizon - 230, {0.93, 0.9, 0.84});
    setColour(cr, {0.7, 0.66, 0.58});
    for (double fx = cx - colW / 2 + 8; fx < cx + colW / 2 - 4; fx += 11) cairo_rectangle(cr, fx, 206, 3, horizon - 242);
    cairo_fill(cr);
    fillRect(cr, cx - colW / 2 - 12, 180, colW + 24, 20, {0.85, 0.8, 0.72});
    // A painting in the bay to the right of the column.
    const double pw = kind % 2 ? 86 : 120, ph = kind % 2 ? 116 : 84;
    painting(cr, cx + gap / 2 - pw / 2, 270 + (kind % 2 ? 0 : 16), pw, ph, kind, rnd);
    ++kind;
  }
  // The skirting where the wall meets the floor.
  fillRect(cr, 0, horizon - 16, w, 16, {0.35, 0.25, 0.18});
}

// A film studio at night: searchlights, arched sound stages with their big doors, a water
// tower and palm shadows.
void studio(cairo_t* cr, double w, double h, Lcg& rnd) {
  const double horizon = h * kHorizonShare;
  setColour(cr, {1, 1, 0.9}, 0.8);
  for (int i = 0; i < 60; ++i) {
    cairo_arc(cr, rnd.next() * w, 90 + rnd.next() * 220, 1.2 + rnd.next() * 1.2, 0, 2 * kPi);
    cairo_fill(cr);
  }
  for (double bx : {w * 0.2, w * 0.55, w * 0.85}) {
    const double a = -kPi / 2 + (rnd.next() - 0.5) * 0.9;
    cairo_move_to(cr, bx, horizon);
    cairo_line_to(cr, bx + std::cos(a - 0.08) * 900, horizon + std::sin(a - 0.08) * 900);
    cairo_line_to(cr, bx + std::cos(a + 0.08) * 900, horizon + std::sin(a + 0.08) * 900);
    cairo_close_path(cr);
    setColour(cr, {1, 0.95, 0.7}, 0.18);
    cairo_fill(cr);
  }
  // The water tower.
  const double tx = w * 0.66, ttop = horizon - 330;
  setColour(cr, {0.3, 0.28, 0.35});
  cairo_set_line_width(cr, 6);
  for (double lx : {-40.0, -14.0, 14.0, 40.0}) {
    cairo_move_to(cr, tx + lx * 0.7, ttop + 90);
    cairo_line_to(cr, tx + lx, horizon);
  }
  cairo_stroke(cr);
  fillRect(cr, tx - 48, ttop + 20, 96, 72, {0.55, 0.55, 0.62});
  cairo_move_to(cr, tx - 54, ttop + 22), cairo_line_to(cr, tx, ttop - 10), cairo_line_to(cr, tx + 54, ttop + 22);
  cairo_close_path(cr);
  setColour(cr, {0.4, 0.4, 0.48});
  cairo_fill(cr);
  // Sound stages: long halls with round roofs and a big sliding door.
  for (double x = -40; x < w;) {
    const double sw = 260 + rnd.next() * 80, sh = 150 + rnd.next() * 40, top = horizon - sh;
    const Colour wall = hsv(30 + rnd.next() * 20, 0.2, 0.75 + rnd.next() * 0.1);
    cairo_move_to(cr, x, horizon);
    cairo_line_to(cr, x, top);
    cairo_curve_to(cr, x + sw * 0.2, top - 70, x + sw * 0.8, top - 70, x + sw, top);
    cairo_line_to(cr, x + sw, horizon);
    cairo_close_path(cr);
    setColour(cr, wall);
    cairo_fill(cr);
    fillRect(cr, x + sw * 0.3, horizon - sh * 0.7, sw * 0.4, sh * 0.7, times(wall, 0.7));
    setColour(cr, times(wall, 0.55));
    for (double dx = x + sw * 0.3 + 16; dx < x + sw * 0.7; dx += 16) cairo_rectangle(cr, dx, horizon - sh * 0.7, 2, sh * 0.7);
    cairo_fill(cr);
    fillRect(cr, x + sw * 0.08, horizon - 60, 30, 60, times(wall, 0.6));
    // A red lamp over the door: shooting in progress.
    setColour(cr, {0.95, 0.15, 0.1});
    cairo_arc(cr, x + sw * 0.5, horizon - sh * 0.7 - 16, 8, 0, 2 * kPi);
    cairo_fill(cr);
    x += sw + 50 + rnd.next() * 30;
  }
  for (double x = 140; x < w; x += 420)
    palm(cr, x + rnd.next() * 60, horizon, 260, 25, {0.12, 0.1, 0.16}, {0.1, 0.08, 0.14});
}

// The sea from the pier: a low sun, a lighthouse on its rock, waves, gulls and mooring posts
// (the pier's deck and wheel stand in front, as the stage's moving details).
void seaside(cairo_t* cr, double w, double h, Lcg& rnd) {
  const double horizon = h * kHorizonShare, sea = horizon - 150;
  cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.3, sea - 40, 10, w * 0.3, sea - 40, 200);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.5, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  setColour(cr, {1, 0.85, 0.45});
  cairo_arc(cr, w * 0.3, sea - 40, 46, 0, 2 * kPi);
  cairo_fill(cr);
  // The sea, darker towards the shore, with lighter wave crests.
  cairo_rectangle(cr, 0, sea, w, h - sea);
  fillGradient(cr, sea, horizon, {0.2, 0.5, 0.72}, {0.08, 0.3, 0.5});
  cairo_new_path(cr);
  setColour(cr, {0.8, 0.92, 1}, 0.6);
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 40; ++i) {
    const double x = rnd.next() * w, y = sea + 10 + rnd.next() * (horizon - sea - 20), r = 10 + rnd.next() * 14;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, kPi * 1.15, kPi * 1.85);
  }
  cairo_stroke(cr);
  // The lighthouse on its rock, red and white bands.
  const double lx = w * 0.1, base = sea + 20;
  setColour(cr, {0.35, 0.32, 0.3});
  cairo_arc(cr, lx, base + 30, 70, kPi, 2 * kPi);
  cairo_fill(cr);
  for (int band = 0; band < 5; ++band) {
    const double y0 = base - 40 * (band + 1), y1 = base - 40 * band, inset0 = 4 * (band + 1), inset1 = 4 * band;
    cairo_move_to(cr, lx - 30 + inset1, y1), cairo_line_to(cr, lx - 30 + inset0, y0);
    cairo_line_to(cr, lx + 30 - inset0, y0), cairo_line_to(cr, lx + 30 - inset1, y1);
    cairo_close_path(cr);
    setColour(cr, band % 2 ? Colour{0.95, 0.95, 0.95} : Colour{0.85, 0.15, 0.12});
    cairo_fill(cr);
  }
  fillRect(cr, lx - 16, base - 236, 32, 36, {1, 0.95, 0.6});
  cairo_move_to(cr, lx - 22, base - 236), cairo_line_to(cr, lx, base - 262), cairo_line_to(cr, lx + 22, base - 236);
  cairo_close_path(cr);
  setColour(cr, {0.2, 0.2, 0.22});
  cairo_fill(cr);
  // Gulls.
  setColour(cr, {0.15, 0.15, 0.2});
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 6; ++i) {
    const double gx = w * (0.4 + rnd.next() * 0.55), gy = 150 + rnd.next() * 150, s = 9 + rnd.next() * 6;
    cairo_move_to(cr, gx - s, gy - s * 0.4);
    cairo_curve_to(cr, gx - s * 0.5, gy - s * 0.8, gx - s * 0.2, gy - s * 0.4, gx, gy);
    cairo_curve_to(cr, gx + s * 0.2, gy - s * 0.4, gx + s * 0.5, gy - s * 0.8, gx + s, gy - s * 0.4);
  }
  cairo_stroke(cr);
  // Mooring posts in the shallows, a rope slung between them.
  for (double x = 20; x < w; x += 120) {
    fillRect(cr, x, horizon - 90, 22, 90, {0.42, 0.28, 0.15});
    fillRect(cr, x - 2, horizon - 96, 26, 8, {0.3, 0.2, 0.1});
  }
  setColour(cr, {0.85, 0.75, 0.5});
  cairo_set_line_width(cr, 4);
  for (double x = 20; x + 120 < w; x += 120) {
    cairo_move_to(cr, x + 11, horizon - 80);
    cairo_curve_to(cr, x + 50, horizon - 50, x + 90, horizon - 50, x + 131, horizon - 80);
  }
  cairo_stroke(cr);
}

// The arena around the ring: the lighting rig under the roof, a big screen, tiers of seats
// full of spectators and spotlights cutting through the dark.
void arena(cairo_t* cr, double w, double h, Lcg& rnd) {
  const double horizon = h * kHorizonShare;
  // Tiers: each row a step lighter, heads in the seats.
  for (int row = 0; row < 7; ++row) {
    const double y = horizon - 30 - row * 44;
    fillRect(cr, 0, y - 10, w, 44, {0.14 + 0.015 * row, 0.1 + 0.01 * row, 0.14 + 0.015 * row});
    for (double x = 8 + (row % 2) * 14; x < w; x += 28) {
      setColour(cr, hsv(rnd.next() * 360, 0.35, 0.35 + rnd.next() * 0.2));
      cairo_arc(cr, x + rnd.next() * 6, y, 11, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  // The screen over the stands: a glove on it.
  const double sx = w / 2, sy = 150;
  fillRect(cr, sx - 130, sy - 10, 260, 130, {0.08, 0.08, 0.1});
  fillRect(cr, sx - 120, sy, 240, 110, {0.15, 0.3, 0.6});
  setColour(cr, {0.9, 0.15, 0.15});
  roundRect(cr, sx - 34, sy + 22, 68, 60, 24);
  cairo_fill(cr);
  roundRect(cr, sx - 52, sy + 40, 30, 30, 14);
  cairo_fill(cr);
  fillRect(cr, sx - 26, sy + 80, 52, 18, {0.95, 0.95, 0.95});
  // The rig: a truss across the roof with lamps.
  fillRect(cr, 0, 96, w, 10, {0.35, 0.35, 0.4});
  fillRect(cr, 0, 124, w, 6, {0.35, 0.35, 0.4});
  setColour(cr, {0.35, 0.35, 0.4});
  cairo_set_line_width(cr, 3);
  for (double x = 0; x < w; x += 30) {
    cairo_move_to(cr, x, 106);
    cairo_line_to(cr, x + 15, 124);
    cairo_line_to(cr, x + 30, 106);
  }
  cairo_stroke(cr);
  for (double x = 90; x < w; x += 180) {
    // A spotlight's cone down to the ring, then its lamp.
    cairo_move_to(cr, x - 10, 136);
    cairo_line_to(cr, w / 2 + (x - w / 2) * 0.35 - 90, horizon);
    cairo_line_to(cr, w / 2 + (x - w / 2) * 0.35 + 90, horizon);
    cairo_line_to(cr, x + 10, 136);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 0.85}, 0.1);
    cairo_fill(cr);
    setColour(cr, {1, 1, 0.85});
    cairo_arc(cr, x, 136, 12, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void background(cairo_t* cr, double w, double h, const std::string& stage) {
  const Look look = lookOf(stage);
  gradient(cr, w, h, look.skyTop, look.skyBottom);
  Lcg rnd{seedOf(stage)};
  // Below the horizon, which the zoom can show under the street: the ground of the place.
  const double horizon = h * kHorizonShare;
  if (stage == "Baverly") fillRect(cr, 0, horizon, w, h - horizon, {0.7, 0.66, 0.58});
  else if (stage == "Housing") fillRect(cr, 0, horizon, w, h - horizon, {0.3, 0.28, 0.3});
  else if (stage == "Uni Studio") fillRect(cr, 0, horizon, w, h - horizon, {0.22, 0.2, 0.26});
  if (stage == "Baverly") boulevard(cr, w, h, rnd);
  else if (stage == "Housing") housing(cr, w, h, rnd);
  else if (stage == "Museum") museum(cr, w, h, rnd);
  else if (stage == "Uni Studio") studio(cr, w, h, rnd);
  else if (stage == "Boxing Ring") arena(cr, w, h, rnd);
  else seaside(cr, w, h, rnd);
}

// The street: the strip behind the ground line (sidewalk, ring apron, pier rail), the curb
// at the ground line, and the road, canvas or planks in front of it.
void street(cairo_t* cr, double w, double h, const std::string& stage) {
  const Look look = lookOf(stage);
  const double ground = h - kGroundAboveBottom;
  Colour back = look.kind == Look::Kind::Street ? Colour{0.62, 0.60, 0.56}
                : look.kind == Look::Kind::Hall ? Colour{0.78, 0.74, 0.68}
                : look.kind == Look::Kind::Ring ? Colour{0.85, 0.85, 0.88}
                                                : Colour{0.65, 0.48, 0.30};
  setColour(cr, back);
  cairo_rectangle(cr, 0, 0, w, ground);
  cairo_fill(cr);
  setColour(cr, look.ground);
  cairo_rectangle(cr, 0, ground, w, h - ground);
  cairo_fill(cr);
  // The ground line itself, where the fighters' feet are.
  setColour(cr, look.kind == Look::Kind::Ring ? look.accent : Colour{0.9, 0.9, 0.85});
  cairo_rectangle(cr, 0, ground - 3, w, 6);
  cairo_fill(cr);
  if (look.kind == Look::Kind::Street) {
    setColour(cr, {0.55, 0.53, 0.50});
    for (double x = 0; x < w; x += 64) cairo_rectangle(cr, x, 0, 2, ground - 3);
    cairo_fill(cr);
    setColour(cr, look.accent);
    for (double x = 20; x < w; x += 120) cairo_rectangle(cr, x, ground + (h - ground) * 0.55, 60, 8);
    cairo_fill(cr);
  } else if (look.kind == Look::Kind::Hall) {
    // Marble tiles behind the ground line, a polished floor with a long rug in front.
    setColour(cr, {0.66, 0.62, 0.56});
    for (double x = 0; x < w; x += 80)
      for (double y = 0; y < ground - 3; y += 40)
        if (int(x / 80 + y / 40) % 2) cairo_rectangle(cr, x, y, 80, 40);
    cairo_fill(cr);
    setColour(cr, {0.62, 0.12, 0.14});
    cairo_rectangle(cr, 0, ground + (h - ground) * 0.35, w, (h - ground) * 0.4);
    cairo_fill(cr);
    setColour(cr, {0.85, 0.7, 0.25});
    cairo_rectangle(cr, 0, ground + (h - ground) * 0.35, w, 3);
    cairo_rectangle(cr, 0, ground + (h - ground) * 0.75 - 3, w, 3);
    cairo_fill(cr);
  } else if (look.kind == Look::Kind::Ring) {
    setColour(cr, {0.95, 0.95, 0.95});
    cairo_set_line_width(cr, 4);
    for (double y : {ground * 0.25, ground * 0.55}) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
  } else {
    setColour(cr, {0.35, 0.24, 0.14});
    for (double x = 0; x < w; x += 48) cairo_rectangle(cr, x, ground, 3, h - ground);
    cairo_fill(cr);
  }
}

void title(cairo_t* cr, double w, double h, const std::string& word, Colour face) {
  roundRect(cr, 4, 4, w - 8, h - 8, h * 0.2);
  setColour(cr, {0.08, 0.06, 0.1}, 0.85);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 6);
  setColour(cr, face);
  cairo_stroke(cr);
  assetgen::draw::centredText(cr, word, w / 2, h / 2, h * 0.62, w * 0.86, face);
}

}  // namespace

static assetgen::Family fightPictures("fight_pictures", [](const assetgen::Context& ctx) {
  const fs::path game = ctx.out / "Images" / "Game";
  std::set<std::string> drawn;
  const auto& ids = FW_Constants::stageIDS();
  const auto& specs = FW_Constants::BG_SPEC();
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& stage = ids[i];
    if (stage == FW_Constants::RANDOM_STAGE || !drawn.insert(stage).second) continue;
    const int height = i < specs.size() && specs[i].STREET_HEIGHT > 0 ? int(specs[i].STREET_HEIGHT) : 246;
    assetgen::draw::writePicture(game / "GameBG" / (stage + " Street.png"), FW_Constants::FloorBackground_Width, height,
                                 [&](cairo_t* cr, double w, double h) { street(cr, w, h, stage); });
    assetgen::draw::writePicture(game / "GameBG" / (stage + ".jpg"), FW_Constants::Background_Width, 760,
                                 [&](cairo_t* cr, double w, double h) { background(cr, w, h, stage); });
  }
  assetgen::draw::writeBoth(game / "Fx_versus.png", 220, 150, [](cairo_t* cr) {
    assetgen::draw::centredText(cr, "VS", 110, 75, 120, 210, {0.98, 0.78, 0.15});
  });
  assetgen::draw::writeBoth(game / "txt_fight.png", 640, 277, [](cairo_t* cr) {
    assetgen::draw::centredText(cr, "FIGHT!", 320, 138, 210, 610, {0.95, 0.2, 0.15});
  });
  const struct {
    const char* word;
    int w, h;
    Colour face;
  } titles[] = {{"Win", 446, 161, {0.98, 0.82, 0.2}}, {"Draw", 323, 153, {0.8, 0.8, 0.85}}, {"Lose", 453, 155, {0.9, 0.25, 0.2}}};
  for (const auto& t : titles) {
    std::string word = t.word;
    for (auto& ch : word) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    assetgen::draw::writeBoth(game / (std::string("UI_EndGame_Title") + t.word + ".png"), t.w, t.h,
                              [&](cairo_t* cr) { title(cr, t.w, t.h, word, t.face); });
  }
  assetgen::draw::writePicture(game / "meteorPrintScreen.jpg", 612, 612, [](cairo_t* cr, double w, double h) {
    gradient(cr, w, h, {0.1, 0.05, 0.2}, {0.9, 0.4, 0.1});
    setColour(cr, {1.0, 0.7, 0.2});
    cairo_arc(cr, w * 0.62, h * 0.42, w * 0.14, 0, 2 * kPi);
    cairo_fill(cr);
    setColour(cr, {1.0, 0.9, 0.5}, 0.6);
    cairo_move_to(cr, w * 0.52, h * 0.34);
    cairo_line_to(cr, w * 0.05, h * 0.02);
    cairo_line_to(cr, w * 0.2, h * 0.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    assetgen::draw::centredText(cr, "METEOR!", w / 2, h * 0.85, 90, w * 0.9, {1, 1, 1});
  });
});
