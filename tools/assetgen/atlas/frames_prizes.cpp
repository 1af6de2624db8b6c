// Prizes and their cards: cups, badges, stamps, the reputation pips, the gauges and the card
// blanks the shop writes on.
#include <cmath>

#include "atlas/frames.h"

namespace assetgen::atlas {

using namespace frame_art;

namespace {

// Fills the outline in one closed path: along the rim, down the right of the bowl to the stem and
// foot, then the same points mirrored up the left. All sizes are shares of the cell, so a cell
// that isn't square stretches the bowl, while the star and the handle arcs take their size from
// the width alone and stay round.
void cup(cairo_t* cr, double x, double y, double w, double h) {
  const double cx = x + w / 2;
  cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.8, 0.55, 0.1);
  cairo_pattern_add_color_stop_rgb(g, 0.4, 1, 0.9, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.7, 0.45, 0.05);
  cairo_set_source(cr, g);
  cairo_new_path(cr);
  cairo_move_to(cr, x + w * 0.2, y + h * 0.08);
  cairo_line_to(cr, x + w * 0.8, y + h * 0.08);
  cairo_curve_to(cr, x + w * 0.8, y + h * 0.45, x + w * 0.65, y + h * 0.55, cx + w * 0.06, y + h * 0.6);
  cairo_line_to(cr, cx + w * 0.06, y + h * 0.75);
  cairo_line_to(cr, x + w * 0.72, y + h * 0.82);
  cairo_line_to(cr, x + w * 0.72, y + h * 0.94);
  cairo_line_to(cr, x + w * 0.28, y + h * 0.94);
  cairo_line_to(cr, x + w * 0.28, y + h * 0.82);
  cairo_line_to(cr, cx - w * 0.06, y + h * 0.75);
  cairo_line_to(cr, cx - w * 0.06, y + h * 0.6);
  cairo_curve_to(cr, x + w * 0.35, y + h * 0.55, x + w * 0.2, y + h * 0.45, x + w * 0.2, y + h * 0.08);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Handles.
  cairo_set_line_width(cr, w * 0.06);
  cairo_new_path(cr);
  // The gradient is still the current source after the fill, so the handles come out in the same
  // gold. With y pointing down, this arc runs from the bottom (a quarter turn) through the left to
  // the top; the right handle goes the negative way round to bulge to the right.
  cairo_arc(cr, x + w * 0.2, y + h * 0.25, w * 0.13, M_PI / 2, 3 * M_PI / 2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc_negative(cr, x + w * 0.8, y + h * 0.25, w * 0.13, M_PI / 2, -M_PI / 2);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  starPath(cr, cx, y + h * 0.3, w * 0.13, w * 0.06, 5);
  cairo_set_source_rgb(cr, 1, 1, 0.85);
  cairo_fill(cr);
}

// Only builds the path; the caller sets the colour and fills. It starts at the bottom tip, 0.35 s
// below the centre, swings up the left lobe to the notch 0.2 s above the centre, and comes back
// down the right.
void heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.35);
  cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.05, cx - s * 0.3, cy - s * 0.5, cx, cy - s * 0.2);
  cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.5, cx + s * 0.6, cy - s * 0.05, cx, cy + s * 0.35);
  cairo_close_path(cr);
}

// Draws only the plain face, so the emblem has to be drawn after it. The radius stops 2 units
// short of the nearer cell edge, which needs a cell more than 4 units on its shorter side.
void badge(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2 - 2;
  roundFace(cr, cx, cy, r, c, false);
}

// A tube a gauge fills: dark inside a rim.
void tube(cairo_t* cr, double x, double y, double w, double h, Rgb rim) {
  // The corner radius is half the inset height, which makes the ends full half circles. With h =
  // 40 the rim runs from 1 to 39 and the dark inside from 6 to 34, leaving a rim 5 units thick.
  rounded(cr, x + 1, y + 1, w - 2, h - 2, h / 2 - 1);
  cairo_set_source_rgb(cr, rim.r, rim.g, rim.b);
  cairo_fill(cr);
  rounded(cr, x + h * 0.15, y + h * 0.15, w - h * 0.3, h * 0.7, h * 0.35);
  cairo_set_source_rgb(cr, 0.08, 0.06, 0.12);
  cairo_fill(cr);
}

// A card blank: a rounded card in its metal's sheen, a stripe and a chip, no writing.
void card(cairo_t* cr, double x, double y, double w, double h, Rgb a, Rgb b, bool gift) {
  // Inset by 3 because the edge line is 4 wide and centred on this path: it reaches 2 units
  // outward and so ends 1 unit inside the cell.
  rounded(cr, x + 3, y + 3, w - 6, h - 6, h * 0.08);
  // Lit from above: a vertical sheen keeps each row one colour (small, quick to write).
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(g, 1, a.r, a.g, a.b);
  cairo_set_source(cr, g);
  // The path is kept for the edge line below. The pattern can be released straight after, since
  // the context holds its own reference to its source.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_stroke(cr);
  if (gift) {
    // A ribbon across the card and a bow where it crosses.
    cairo_set_source_rgb(cr, 0.85, 0.12, 0.2);
    cairo_rectangle(cr, x + w * 0.68, y + 3, w * 0.07, h - 6);
    cairo_rectangle(cr, x + 3, y + h * 0.3, w - 6, h * 0.08);
    cairo_fill(cr);
    // The bow's centre is where the ribbons cross: 0.68 + 0.07 / 2 = 0.715 of the width, and 0.3 +
    // 0.08 / 2 = 0.34 of the height.
    const double bx = x + w * 0.715, by = y + h * 0.34;
    for (int side : {-1, 1}) {
      cairo_save(cr);
      cairo_translate(cr, bx + side * w * 0.06, by - h * 0.05);
      cairo_rotate(cr, side * 0.5);
      // A unit circle under this scale becomes a tilted ellipse. The scale is undone before the
      // stroke, because a line drawn under it would be thick in one direction and thin in the
      // other; the path itself survives the restore. The ribbon's red was set before the save, so
      // it is still the source.
      cairo_scale(cr, w * 0.07, h * 0.07);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_line_width(cr, w * 0.018);
      cairo_stroke(cr);
    }
    cairo_arc(cr, bx, by, w * 0.025, 0, 2 * M_PI);
    cairo_fill(cr);
    // A gift card ends here, with the ribbon and bow in place of the chip and stripe.
    return;
  }
  rounded(cr, x + w * 0.08, y + h * 0.34, w * 0.14, h * 0.2, h * 0.03);
  cairo_set_source_rgb(cr, 0.92, 0.78, 0.35);
  cairo_fill(cr);
  // The stripe is translucent black, so the card's sheen shows through and one stripe suits each
  // metal.
  cairo_rectangle(cr, x + 3, y + h * 0.68, w - 6, h * 0.1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
}

}  // namespace

// Picks the drawing by the frame's name and returns a short tag for the kind of picture drawn. An
// unknown name draws nothing and returns an empty string, so a new prize needs its own branch
// here.
std::string drawPrizeFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h) {
  const std::string& n = pic.name;
  const double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h);
  // The comma draws first and then yields the tag as the return value; the gauges and cards below
  // use the same form.
  if (n == "Achiev_Cup") return cup(cr, x, y, w, h), "cup";
  if (n == "badge_fame") {
    badge(cr, x, y, w, h, {0.55, 0.25, 0.75});
    starPath(cr, cx, cy, s * 0.3, s * 0.13, 5);
    cairo_set_source_rgb(cr, 1, 0.85, 0.2);
    cairo_fill(cr);
    return "badge";
  }
  if (n == "badge_live") {
    badge(cr, x, y, w, h, {0.2, 0.6, 0.3});
    heart(cr, cx, cy + s * 0.04, s * 0.55);
    cairo_set_source_rgb(cr, 0.95, 0.2, 0.3);
    cairo_fill(cr);
    return "badge";
  }
  if (n == "interfece_EndGame-prize") {
    // A prize circle: a gold ring round a dark face, with rays.
    for (int i = 0; i < 12; ++i) {
      // Saving and restoring on each pass keeps the turns from adding up, so the rays stand 30
      // degrees apart. They start at the centre, but the face and ring drawn afterwards cover them
      // out to 0.41 s, leaving just the tips in view.
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, i * M_PI / 6);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, s * 0.5, -s * 0.08);
      cairo_line_to(cr, s * 0.5, s * 0.08);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.35);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    cairo_arc(cr, cx, cy, s * 0.38, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_source_rgb(cr, 0.98, 0.78, 0.2);
    cairo_stroke(cr);
    return "prize_circle";
  }
  // Only the end of the name decides the state: a name ending in 2 is lit, any other is dim.
  if (startsWith(n, "interfece_EndGame-reppoint")) {
    // A reputation pip: a lit star, or a dim one.
    const bool lit = endsWith(n, "2");
    starPath(cr, cx, cy, s * 0.46, s * 0.2, 5);
    cairo_set_source_rgb(cr, lit ? 1.0 : 0.35, lit ? 0.82 : 0.33, lit ? 0.2 : 0.4);
    cairo_fill(cr);
    return "reputation";
  }
  if (n == "interfece_EndGame-rep" || n == "interfece_EndGame-5rep") {
    // A row of star pips on a dark strip.
    rounded(cr, x + 1, y + 1, w - 2, h - 2, h * 0.45);
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.2, 0.85);
    cairo_fill(cr);
    const int count = n == "interfece_EndGame-5rep" ? 5 : 2;
    for (int i = 0; i < count; ++i) {
      // Each star sits in the middle of its equal share of the strip: five at 0.1, 0.3, 0.5, 0.7
      // and 0.9 of the width, two at 0.25 and 0.75. Their size follows the height, so a strip too
      // short for its height would make them overlap.
      starPath(cr, x + w * (i + 0.5) / count, cy, h * 0.36, h * 0.15, 5);
      cairo_set_source_rgb(cr, 1, 0.82, 0.2);
      cairo_fill(cr);
    }
    return "reputation";
  }
  if (n == "pointgauge_bar") return tube(cr, x, y, w, h, {0.6, 0.55, 0.85}), "gauge";
  if (n == "pointgauge_barStreetCred") return tube(cr, x, y, w, h, {0.95, 0.75, 0.2}), "gauge";
  if (n == "pointgauge_fill") {
    // The same outline as the tube's outer rim, so in cells of equal size the two shapes coincide.
    rounded(cr, x + 1, y + 1, w - 2, h - 2, h / 2 - 1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.9, 0.4);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.5, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return "gauge";
  }
  if (n == "pointgauge_curve") {
    cairo_new_path(cr);
    // A quarter ring centred on the cell's bottom right corner, going from straight left to
    // straight up. The line covers 0.69 s to 0.91 s from that corner, so it stays inside the cell.
    // Its colour matches the rim of pointgauge_bar.
    cairo_arc(cr, x + w, y + h, s * 0.8, M_PI, 1.5 * M_PI);
    cairo_set_line_width(cr, s * 0.22);
    cairo_set_source_rgb(cr, 0.6, 0.55, 0.85);
    cairo_stroke(cr);
    return "gauge";
  }
  if (n == "stamp" || n == "stamp_purchased") {
    // An ink stamp: a double ring and a tick.
    const double r = s / 2 - 4;
    const Rgb ink = n == "stamp" ? Rgb{0.85, 0.15, 0.15} : Rgb{0.15, 0.6, 0.25};
    // The restore at the end undoes the round line cap as well as the tilt, so neither carries
    // over to later drawing. One ink serves both rings and the tick.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.25);
    cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, 0.9);
    cairo_set_line_width(cr, r * 0.1);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r * 0.92, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.04);
    cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -r * 0.35, 0);
    cairo_line_to(cr, -r * 0.08, r * 0.28);
    cairo_line_to(cr, r * 0.4, -r * 0.3);
    cairo_stroke(cr);
    cairo_restore(cr);
    return "stamp";
  }
  if (n == "streetcredit" || n == "streetcredit_end") {
    // Street credits: a stack of gold coins with a bill behind.
    rounded(cr, x + w * 0.08, y + h * 0.18, w * 0.5, h * 0.5, 3);
    cairo_set_source_rgb(cr, 0.35, 0.7, 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_save(cr);
      // The coins go from the bottom up, at 0.76, 0.60 and 0.44 of the height. Each is 0.24 tall
      // but only 0.16 above the last, so it laps over the one below and the top coin shows whole.
      cairo_translate(cr, x + w * 0.66, y + h * (0.76 - 0.16 * i));
      cairo_scale(cr, w * 0.26, h * 0.12);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgb(cr, 0.95, 0.75, 0.15);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.6, 0.42, 0.05);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    return "money";
  }
  // The first colour lies at the top and bottom edges and the second in the band just below the
  // middle; the flag chooses the gift ribbon.
  if (n == "Card_Black_blank") return card(cr, x, y, w, h, {0.08, 0.08, 0.1}, {0.3, 0.3, 0.35}, false), "card";
  if (n == "Card_Gold_blank") return card(cr, x, y, w, h, {0.8, 0.6, 0.15}, {1, 0.9, 0.5}, false), "card";
  if (n == "Card_Platinum_blank") return card(cr, x, y, w, h, {0.6, 0.62, 0.68}, {0.92, 0.94, 0.98}, false), "card";
  if (n == "Card_Gift_blank") return card(cr, x, y, w, h, {0.3, 0.15, 0.55}, {0.6, 0.35, 0.85}, true), "card";
  if (n == "Card_STPlogo") {
    // The game's mark: a gold star with a fist on it.
    starPath(cr, cx, cy, s * 0.48, s * 0.24, 5);
    cairo_set_source_rgb(cr, 0.98, 0.75, 0.15);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.45, 0.25, 0.05);
    cairo_stroke(cr);
    fist(cr, cx, cy + s * 0.04, s * 0.36, {0.85, 0.18, 0.14});
    return "logo";
  }
  return "";
}

}  // namespace assetgen::atlas
