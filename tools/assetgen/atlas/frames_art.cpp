/*
 * Builds the shared shapes of the frame drawers on a cairo context: faces, marks, lettering and
 * colour arithmetic, with a few helpers that read a picture's name or step. Most painters save the
 * context, paint and restore it. The current path is not part of what cairo saves, so they clear
 * or consume it themselves. The rounded rectangle and the star only build a path and leave the
 * painting to the caller. Sizes are fractions of the size passed in, so a shape keeps its
 * proportions at any resolution, apart from a few minimum line widths.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "atlas/frames.h"

namespace assetgen::atlas::frame_art {

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scaled(Rgb c, double k) { return {std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k)}; }

// Step 3 of 5 gives 2 / 4 = 0.5. The test for more than one step also keeps the divisor from being
// zero.
double progress(const Pic& pic) { return pic.steps > 1 ? double(pic.step - 1) / double(pic.steps - 1) : 0.0; }

// Digits and separators go first, then a single "On", so "joystick_baseOn" and "joystick_base"
// share a family. The match is case-sensitive, which keeps the "on" of "UI_ButtonWeapon3" in
// place.
std::string familyOf(const std::string& name) {
  std::string f = name;
  while (!f.empty() && (std::isdigit(static_cast<unsigned char>(f.back())) || f.back() == '_' || f.back() == '-')) f.pop_back();
  if (endsWith(f, "On")) f.resize(f.size() - 2);
  return f;
}

// Leading zeros are harmless ("x07" gives 7), but std::stoi throws when the digits exceed an int.
int trailingNumber(const std::string& name) {
  size_t i = name.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
  return i == name.size() ? -1 : std::stoi(name.substr(i));
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// Appends to the current path, so several shapes can share one fill. The new sub-path prevents a
// line from the previous point, and cairo joins the four arcs with the straight sides. The radius
// is held to half the shorter side and never below 0, so callers may pass a negative one: 10 x 4
// with r = 5 uses 2.
void rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void callout(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb top, Rgb bottom,
             double lean) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  const double edge = 0.1;  // the outline, as a share of the letters' height
  const double wantW = w * 0.92, wantH = h * 0.8;
  // Measured at size 100, then scaled by the tighter side. The lean widens the word by height x
  // lean and the outline adds an edge on both sides: a 300 x 75 word in a 200 x 100 box gives 184
  // / 328.5 = 0.56 against 80 / 90 = 0.89, so 0.56 wins.
  const double k = std::min(wantW / (e.width + e.height * (lean + 2 * edge)), wantH / (e.height * (1 + 2 * edge)));
  const double cx = x + w / 2, cy = y + h / 2;
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, k, k);
  cairo_matrix_t skew;
  // x becomes x - lean * y. With y growing downwards, points above the centre move right: at y =
  // -50 a lean of 0.18 shifts by 9.
  cairo_matrix_init(&skew, 1, 0, -lean, 1, 0, 0);
  cairo_transform(cr, &skew);
  // Subtracting the bearings centres the inked box, not the text's origin.
  cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
  cairo_text_path(cr, text.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Twice the edge, because the fill painted afterwards covers the inner half of the stroke.
  cairo_set_line_width(cr, e.height * edge * 2);
  cairo_set_source_rgba(cr, 0.08, 0.04, 0.1, 1);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -e.height / 2, 0, e.height / 2);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Rgb c) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_text_extents_t e;
  // Shrinks by 8% a round and leaves e measured at the final size, which the centring below relies
  // on. A width of 100 against 80 takes three rounds (92, 84.6, 77.9). At size 5 or less it stops
  // even if the text is still too wide.
  for (;;) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.width <= maxW || size <= 5) break;
    size *= 0.92;
  }
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, text.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, std::max(1.0, size * 0.14));
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.1, 0.85);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {
// Raised faces run from 1.3 down to 0.7 of the colour; pressed ones from 0.527 up to 0.62, so the
// light seems to come from below. The path survives the fill, so callers must clear it.
void glossyFill(cairo_t* cr, double y0, double y1, Rgb c, bool pressed) {
  const double k = pressed ? 0.62 : 1.0;
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  const Rgb top = scaled(c, (pressed ? 0.85 : 1.3) * k), bottom = scaled(c, (pressed ? 1.0 : 0.7) * k);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}
}  // namespace

void roundFace(cairo_t* cr, double cx, double cy, double r, Rgb c, bool pressed) {
  cairo_save(cr);
  // A dark rim, then the face: pressed, the face sinks into the rim and loses its shine.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.06, 0.06, 0.09, 0.9);
  cairo_fill(cr);
  // With r = 50 a raised face has radius 44 and sits 1.5 higher; a pressed one has 42 and sits 2
  // lower.
  const double face = r * (pressed ? 0.84 : 0.88), dy = pressed ? r * 0.04 : -r * 0.03;
  cairo_arc(cr, cx, cy + dy, face, 0, 2 * M_PI);
  glossyFill(cr, cy - face, cy + face, c, pressed);
  cairo_new_path(cr);
  if (!pressed) {
    // A unit circle under an uneven scale gives the elliptical shine. Its path stays in place
    // after the restore, so the fill uses the normal scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + dy - face * 0.45);
    cairo_scale(cr, face * 0.7, face * 0.38);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void pillFace(cairo_t* cr, double x, double y, double w, double h, Rgb c, bool pressed) {
  cairo_save(cr);
  // A 100 x 40 pill gets a corner of 14 and a rim of 2.8; on small pills the rim stays at 2.
  const double r = std::min(w, h) * 0.35, rim = std::max(2.0, std::min(w, h) * 0.07);
  cairo_new_path(cr);
  rounded(cr, x, y, w, h, r);
  cairo_set_source_rgba(cr, 0.06, 0.06, 0.09, 0.9);
  cairo_fill(cr);
  const double dy = pressed ? rim * 0.5 : -rim * 0.3;
  rounded(cr, x + rim, y + rim + dy, w - 2 * rim, h - 2 * rim, r - rim);
  glossyFill(cr, y, y + h, c, pressed);
  cairo_new_path(cr);
  if (!pressed) {
    rounded(cr, x + rim * 2, y + rim * 1.5 + dy, w - 4 * rim, (h - 2 * rim) * 0.38, (r - rim) * 0.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Outer and inner corners alternate, starting at the top: 5 points make 10 corners 36 degrees
// apart. Any earlier path is dropped.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    const double a = turn - M_PI / 2 + i * M_PI / points, r = i % 2 ? inner : outer;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void fist(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  // Four knuckles on top of a rounded palm, a thumb across the front.
  cairo_save(cr);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_new_path(cr);
  rounded(cr, cx - s * 0.34, cy - s * 0.2, s * 0.62, s * 0.5, s * 0.14);
  cairo_fill(cr);
  // Fingers are 0.15 s wide at a pitch of 0.155 s, leaving hairline gaps that the lines below
  // follow.
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    rounded(cr, cx - s * 0.36 + i * s * 0.155, cy - s * 0.36, s * 0.15, s * 0.26, s * 0.07);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  rounded(cr, cx - s * 0.4, cy - s * 0.02, s * 0.5, s * 0.16, s * 0.08);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.35);
  cairo_set_line_width(cr, s * 0.03);
  // Stroked before the fill, so only the outer half of the thumb's outline remains.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_fill(cr);
  // Lines between the fingers.
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.35);
  for (int i = 1; i < 4; ++i) {
    cairo_move_to(cr, cx - s * 0.36 + i * s * 0.155, cy - s * 0.32);
    cairo_line_to(cr, cx - s * 0.36 + i * s * 0.155, cy - s * 0.14);
  }
  cairo_stroke(cr);
  // The wrist.
  cairo_new_path(cr);
  rounded(cr, cx + s * 0.22, cy - s * 0.12, s * 0.2, s * 0.36, s * 0.05);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_fill(cr);
  cairo_restore(cr);
}

void foot(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  // A leg coming down into a shoe pointing forward.
  cairo_save(cr);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_new_path(cr);
  rounded(cr, cx - s * 0.3, cy - s * 0.42, s * 0.24, s * 0.6, s * 0.08);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.32, cy + s * 0.05);
  cairo_line_to(cr, cx + s * 0.12, cy + s * 0.05);
  cairo_curve_to(cr, cx + s * 0.36, cy + s * 0.05, cx + s * 0.44, cy + s * 0.2, cx + s * 0.42, cy + s * 0.3);
  cairo_line_to(cr, cx - s * 0.32, cy + s * 0.3);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.4);
  cairo_rectangle(cr, cx - s * 0.32, cy + s * 0.24, s * 0.74, s * 0.06);
  cairo_fill(cr);
  cairo_restore(cr);
}

void pauseBars(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_new_path(cr);
  rounded(cr, cx - s * 0.3, cy - s * 0.34, s * 0.2, s * 0.68, s * 0.05);
  rounded(cr, cx + s * 0.1, cy - s * 0.34, s * 0.2, s * 0.68, s * 0.05);
  cairo_fill(cr);
  cairo_restore(cr);
}

void arrowMark(cairo_t* cr, double cx, double cy, double s, double angle, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The arrow is built pointing right; with y downwards a positive angle turns it clockwise, so
  // pi/2 points down.
  cairo_rotate(cr, angle);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_new_path(cr);
  cairo_move_to(cr, s * 0.42, 0);
  cairo_line_to(cr, s * 0.02, -s * 0.36);
  cairo_line_to(cr, s * 0.02, -s * 0.14);
  cairo_line_to(cr, -s * 0.4, -s * 0.14);
  cairo_line_to(cr, -s * 0.4, s * 0.14);
  cairo_line_to(cr, s * 0.02, s * 0.14);
  cairo_line_to(cr, s * 0.02, s * 0.36);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace assetgen::atlas::frame_art
