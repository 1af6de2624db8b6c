// Stand-in pictures of the stage ambience ("AnimatedObject"): the newspaper sheet and two
// leaves that drift across the street stages, the can on the pavement, the ring's fans in
// three kinds of seven looks, and the pier's dock, Ferris wheel and two carts. Files and
// sizes come from the game's own table.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "draw.h"
#include "family.h"
#include "src/fight/ambience_pictures.h"

namespace fs = std::filesystem;
using assetgen::draw::Colour;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;

namespace {

constexpr double kPi = 3.14159265358979323846;
namespace pics = ambience_pictures;

// The origin moves to the middle so that the slight tilt turns the sheet about its centre, and
// everything after is measured from there.
void newspaper(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, -0.06);
  roundRect(cr, -w * 0.45, -h * 0.42, w * 0.9, h * 0.84, 6);
  setColour(cr, {0.93, 0.92, 0.86});
  // Preserving the path lets the same outline be stroked afterwards; a plain fill would clear it.
  cairo_fill_preserve(cr);
  setColour(cr, {0.4, 0.4, 0.38});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  assetgen::draw::centredText(cr, "NEWS", 0, -h * 0.26, 34, w * 0.7, {0.12, 0.12, 0.12});
  setColour(cr, {0.55, 0.55, 0.52});
  // All eighteen bars gather in one path and are filled together. Columns are 0.28 w apart and
  // 0.24 w wide, leaving a gap of 0.04 w, while rows step by a fixed 14 units whatever the height.
  for (int col = 0; col < 3; ++col)
    for (int line = 0; line < 6; ++line)
      cairo_rectangle(cr, -w * 0.4 + col * w * 0.28, -h * 0.08 + line * 14, w * 0.24, 5);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Two curves run from tip to tip, one above and one below the axis, and meet at -l and l. The
// upper and lower control points mirror each other, so the leaf is symmetric before it is turned
// by 0.5 radians.
void leaf(cairo_t* cr, double w, double h, Colour face) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, 0.5);
  const double l = w * 0.46, b = h * 0.3;
  cairo_move_to(cr, -l, 0);
  cairo_curve_to(cr, -l * 0.4, -b * 1.6, l * 0.5, -b * 1.2, l, 0);
  cairo_curve_to(cr, l * 0.5, b * 1.2, -l * 0.4, b * 1.6, -l, 0);
  setColour(cr, face);
  cairo_fill_preserve(cr);
  // The rim is the face colour at 55 percent, so a red of 0.85 becomes about 0.47, and each leaf
  // gets a matching outline.
  setColour(cr, {face.r * 0.55, face.g * 0.55, face.b * 0.55});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The middle vein reuses the rim's colour and width and stops short of the right tip.
  cairo_move_to(cr, -l, 0);
  cairo_line_to(cr, l * 0.85, 0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void can(cairo_t* cr, double w, double h) {
  roundRect(cr, w * 0.1, h * 0.04, w * 0.8, h * 0.92, w * 0.18);
  setColour(cr, {0.85, 0.1, 0.12});
  cairo_fill_preserve(cr);
  setColour(cr, {0.45, 0.05, 0.06});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  setColour(cr, {0.8, 0.8, 0.82});
  // The lid and bottom bands lie inside the body, which reaches from 0.04 h to 0.96 h, so neither
  // sticks out of the outline.
  cairo_rectangle(cr, w * 0.14, h * 0.05, w * 0.72, h * 0.07);
  cairo_rectangle(cr, w * 0.14, h * 0.88, w * 0.72, h * 0.07);
  cairo_fill(cr);
  setColour(cr, {1, 1, 1});
  cairo_set_line_width(cr, 6);
  cairo_move_to(cr, w * 0.12, h * 0.55);
  // One control point lies above the line and the other below it, which bends the stripe into a
  // wave.
  cairo_curve_to(cr, w * 0.4, h * 0.42, w * 0.6, h * 0.68, w * 0.88, h * 0.5);
  cairo_stroke(cr);
  // A ring-pull on the lid.
  setColour(cr, {0.6, 0.6, 0.62});
  cairo_set_line_width(cr, 2);
  cairo_arc(cr, w * 0.5, h * 0.085, w * 0.1, 0, 2 * kPi);
  cairo_stroke(cr);
}

// A fan standing on the picture's bottom edge: the front kind is the brightest, the back
// kind the darkest; each look wears its own colour and raises its arms its own way.
void fan(cairo_t* cr, double w, double h, int kind, int look) {
  // Looks 1 to 7 give hues from 51 to 357, so none wraps round to another's. Brightness falls with
  // the kind: 0.95, 0.75 and 0.55 for kinds 1 to 3.
  const Colour shirt = assetgen::draw::hsv(look * 51.0, 0.75, 0.95 - 0.2 * (kind - 1));
  // Darkens the skin along with the shirt: 1, 0.78 and 0.56 for kinds 1 to 3.
  const double shade = 1.0 - 0.22 * (kind - 1);
  const Colour skin{0.95 * shade, 0.76 * shade, 0.6 * shade};
  const double cx = w / 2, headR = w * 0.2, shoulders = h * 0.38;
  // Arms: up for odd looks, waving for even.
  setColour(cr, skin);
  // The arms go first because the body, drawn over them, hides where they start.
  cairo_set_line_width(cr, w * 0.12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // y grows downwards, so the smaller value of odd looks puts the hands higher.
  const double reach = look % 2 ? h * 0.06 : h * 0.2;
  cairo_move_to(cr, cx - w * 0.22, shoulders + 8);
  cairo_line_to(cr, cx - w * 0.38, reach);
  cairo_move_to(cr, cx + w * 0.22, shoulders + 8);
  // The right hand hangs 0, 10 or 20 units lower than the left, so looks with equal reach still
  // differ: look 2 gets 20, look 4 gets 10.
  cairo_line_to(cr, cx + w * 0.38, reach + (look % 3) * 10);
  cairo_stroke(cr);
  // Body down to the bottom edge.
  roundRect(cr, cx - w * 0.3, shoulders, w * 0.6, h - shoulders, 14);
  setColour(cr, shirt);
  cairo_fill(cr);
  // Head.
  cairo_arc(cr, cx, shoulders - headR * 0.9, headR, 0, 2 * kPi);
  // The head's centre is 0.9 of its radius above the shoulders, so it overlaps the shirt a little
  // and leaves no gap.
  setColour(cr, skin);
  cairo_fill(cr);
  setColour(cr, {0.1, 0.1, 0.1});
  // With y downwards, the angles 0 to pi cover the lower half, which makes a smile.
  cairo_arc(cr, cx, shoulders - headR * 0.9 + 6, headR * 0.35, 0, kPi);
  cairo_fill(cr);
}

// Painted from back to front: the deck covers the tops of the pilings, and the booths cover the
// rail behind them.
void dock(cairo_t* cr, double w, double h) {
  const Colour wood{0.55, 0.36, 0.2}, dark{0.32, 0.2, 0.1};
  // Pilings into the water.
  setColour(cr, dark);
  for (double x = 20; x < w; x += 70) cairo_rectangle(cr, x, h * 0.55, 14, h * 0.45);
  cairo_fill(cr);
  // The deck and its rail.
  setColour(cr, wood);
  cairo_rectangle(cr, 0, h * 0.45, w, h * 0.14);
  cairo_fill(cr);
  setColour(cr, {0.95, 0.95, 0.92});
  cairo_set_line_width(cr, 4);
  cairo_move_to(cr, 0, h * 0.33);
  cairo_line_to(cr, w, h * 0.33);
  cairo_stroke(cr);
  for (double x = 10; x < w; x += 36) {
    cairo_move_to(cr, x, h * 0.33);
    cairo_line_to(cr, x, h * 0.45);
  }
  cairo_stroke(cr);
  // Two booths.
  for (int i = 0; i < 2; ++i) {
    // The booths start at 0.18 w and 0.6 w, and their lower edge at 0.45 h rests on the deck.
    const double bx = w * (0.18 + 0.42 * i);
    setColour(cr, i ? Colour{0.2, 0.5, 0.8} : Colour{0.85, 0.3, 0.25});
    cairo_rectangle(cr, bx, h * 0.1, w * 0.16, h * 0.35);
    cairo_fill(cr);
    setColour(cr, {1, 1, 1});
    // Four stripes, each half as wide as their spacing, end at 0.14 w and so stay within the
    // booth's 0.16 w.
    for (int s = 0; s < 4; ++s) cairo_rectangle(cr, bx + s * w * 0.04, h * 0.06, w * 0.02, h * 0.06);
    cairo_fill(cr);
  }
  // A string of pennants from the booths' roofs to a flagpole at the end of the deck.
  setColour(cr, {0.85, 0.85, 0.85});
  cairo_rectangle(cr, w * 0.9, h * 0.02, 5, h * 0.43);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, w * 0.18, h * 0.06);
  cairo_curve_to(cr, w * 0.45, h * 0.16, w * 0.7, h * 0.16, w * 0.9, h * 0.03);
  cairo_stroke(cr);
  const Colour pennants[] = {{0.9, 0.2, 0.2}, {0.98, 0.85, 0.3}, {0.2, 0.5, 0.85}, {0.95, 0.95, 0.95}};
  for (int i = 0; i < 12; ++i) {
    // t is the middle of each of twelve equal shares of the span. The sine follows the sag of the
    // string above: at t = 0.5 it gives 0.135 h, where the curve's own middle is at about 0.131 h.
    const double t = (i + 0.5) / 12, x = w * (0.18 + 0.72 * t), y = h * (0.06 + 0.09 * std::sin(t * kPi) - 0.03 * t);
    cairo_move_to(cr, x - 7, y), cairo_line_to(cr, x + 7, y), cairo_line_to(cr, x, y + 16);
    cairo_close_path(cr);
    setColour(cr, pennants[i % 4]);
    cairo_fill(cr);
  }
  // The flag begins at the right edge of the pole, which is 5 wide.
  cairo_move_to(cr, w * 0.9 + 5, h * 0.02), cairo_line_to(cr, w * 0.9 + 40, h * 0.05), cairo_line_to(cr, w * 0.9 + 5, h * 0.08);
  cairo_close_path(cr);
  setColour(cr, {0.9, 0.2, 0.2});
  cairo_fill(cr);
}

void wheel(cairo_t* cr, double w, double h) {
  // The radius comes from the width alone, so the picture has to be about as high as wide. The
  // margin of 6 leaves room for the rim's line, half of which lies outside the circle.
  const double cx = w / 2, cy = h / 2, r = w / 2 - 6;
  setColour(cr, {0.95, 0.95, 0.95});
  cairo_set_line_width(cr, 6);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 3);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * kPi);
  cairo_stroke(cr);
  for (int i = 0; i < 16; ++i) {
    const double a = i * kPi / 8;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_stroke(cr);
  // One red spoke shows the turn.
  setColour(cr, {0.9, 0.2, 0.2});
  cairo_set_line_width(cr, 5);
  // It lies over the white spoke at angle 0. Without it, a turn by one spoke, 22.5 degrees, would
  // look like no turn at all.
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_stroke(cr);
  setColour(cr, {0.3, 0.3, 0.35});
  // The hub comes last, to cover the point where the spokes cross.
  cairo_arc(cr, cx, cy, 14, 0, 2 * kPi);
  cairo_fill(cr);
}

// The cart hangs from a rod at the middle of the top edge, so the picture can be attached by that
// point.
void cart(cairo_t* cr, double w, double h, Colour face) {
  setColour(cr, {0.3, 0.3, 0.3});
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, w / 2, 0);
  cairo_line_to(cr, w / 2, h * 0.3);
  cairo_stroke(cr);
  roundRect(cr, 2, h * 0.3, w - 4, h * 0.66, 6);
  setColour(cr, face);
  cairo_fill_preserve(cr);
  setColour(cr, {0.2, 0.2, 0.2});
  // Still uses the width of 2 set for the rod.
  cairo_stroke(cr);
  setColour(cr, {0.85, 0.95, 1.0});
  cairo_rectangle(cr, 6, h * 0.38, w - 12, h * 0.2);
  cairo_fill(cr);
}

}  // namespace

static assetgen::Family ambiencePictures("ambience_pictures", [](const assetgen::Context& ctx) {
  auto at = [&](const char* file) { return ctx.out / file; };
  auto both = [](const fs::path& file, double w, double h, const std::function<void(cairo_t*, double, double)>& f) {
    assetgen::draw::writeBoth(file, int(w), int(h), [&](cairo_t* cr) { f(cr, w, h); });
  };
  both(at(pics::kNewspaper.file), pics::kNewspaper.w, pics::kNewspaper.h, newspaper);
  both(at(pics::kLeafA.file), pics::kLeafA.w, pics::kLeafA.h,
       [](cairo_t* cr, double w, double h) { leaf(cr, w, h, {0.85, 0.55, 0.15}); });
  both(at(pics::kLeafB.file), pics::kLeafB.w, pics::kLeafB.h,
       [](cairo_t* cr, double w, double h) { leaf(cr, w, h, {0.45, 0.7, 0.2}); });
  both(at(pics::kCan.file), pics::kCan.w, pics::kCan.h, can);
  // Kinds and looks count from 1, as fan() expects: it subtracts 1 from the kind, so kind 1 keeps
  // full brightness.
  for (int kind = 1; kind <= pics::kFanKinds; ++kind)
    for (int look = 1; look <= pics::kFanLooks; ++look)
      both(ctx.out / pics::fanFile(kind, look), pics::kFanW, pics::kFanH,
           [kind, look](cairo_t* cr, double w, double h) { fan(cr, w, h, kind, look); });
  both(at(pics::kDock.file), pics::kDock.w, pics::kDock.h, dock);
  both(at(pics::kWheel.file), pics::kWheel.w, pics::kWheel.h, wheel);
  both(ctx.out / pics::cartFile(1), pics::kCartW, pics::kCartH,
       [](cairo_t* cr, double w, double h) { cart(cr, w, h, {0.95, 0.8, 0.2}); });
  both(ctx.out / pics::cartFile(2), pics::kCartW, pics::kCartH,
       [](cairo_t* cr, double w, double h) { cart(cr, w, h, {0.25, 0.6, 0.9}); });
});
