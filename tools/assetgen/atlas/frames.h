#pragma once
// The atlas frames drawn as what they stand for, family by family. Each drawer paints the
// picture named pic.name into its kept part (x, y, w, h, in the picture's own coordinates) and
// answers the family that drew it, or "" when the name is none of its own.
#include <cairo.h>

#include <string>

#include "atlas/builder.h"

namespace assetgen::atlas {

std::string drawControlFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h);  // buttons, stick, bars, panels
std::string drawWordFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h);     // titles, hit words, digits
std::string drawEffectFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h);   // effect sequences, aura, confetti
std::string drawPrizeFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h);    // cards, stamps, cups, gauges
std::string drawSpecialFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h);  // the sled, the group's kids

// Shared by the drawers.
namespace frame_art {
struct Rgb {
  double r, g, b;
};
Rgb mix(Rgb a, Rgb b, double t);
Rgb scaled(Rgb c, double k);
// 0 at a sequence's first frame, 1 at its last (0 for a still picture).
double progress(const Pic& pic);
// The name without its trailing digits, "On" mark or separators: "fx_punch7" -> "fx_punch".
std::string familyOf(const std::string& name);
// The number the name ends with, or -1.
int trailingNumber(const std::string& name);
bool endsWith(const std::string& s, const std::string& tail);
bool startsWith(const std::string& s, const std::string& head);

// A call-out: `text` in the game's condensed bold face, leaning forward, filled top-to-bottom
// from `top` to `bottom` with a thick dark outline, as large as fits (x, y, w, h).
void callout(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb top, Rgb bottom,
             double lean = 0.18);
// Plain label text centred on (cx, cy), fitted into maxW, white with a dark edge.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Rgb c = {1, 1, 1});
// A round glossy button face filling the circle (cx, cy, r); pressed faces are sunk and darker.
void roundFace(cairo_t* cr, double cx, double cy, double r, Rgb c, bool pressed);
// A rounded, glossy button face filling (x, y, w, h).
void pillFace(cairo_t* cr, double x, double y, double w, double h, Rgb c, bool pressed);
void rounded(cairo_t* cr, double x, double y, double w, double h, double r);
// A star with `points` points as the current path.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
// Marks drawn in white (or `c`) centred on (cx, cy) within size s.
void fist(cairo_t* cr, double cx, double cy, double s, Rgb c);
void foot(cairo_t* cr, double cx, double cy, double s, Rgb c);
void pauseBars(cairo_t* cr, double cx, double cy, double s, Rgb c);
// An arrow pointing at `angle` (radians, 0 right, pi/2 down).
void arrowMark(cairo_t* cr, double cx, double cy, double s, double angle, Rgb c);
}  // namespace frame_art

}  // namespace assetgen::atlas
