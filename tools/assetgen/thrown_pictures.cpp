// Stand-in pictures of the thrown objects: the special moves' fireball, hat, egg and
// envelope, the unique moves' pixel box and glove, the safe's body, door and bills, and the
// gift box with its four burst pieces. Each is drawn at its size, in the thrower's folder,
// laid out for a thrower facing left. No writing: they mirror for a thrower facing right and
// turn in flight, as the held weapons do; each one's shape and colour tell what it is.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"
#include "family.h"
#include "src/effects/thrown_pictures.h"

namespace fs = std::filesystem;
namespace pictures = effects::thrown_pictures;

namespace {

using assetgen::draw::Colour;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;

// Paints the current path and outlines it in near-black. The preserving fill keeps the path for
// the stroke, and the stroke then clears it, so the next shape starts empty. The alpha reaches
// only the inside, and the 3-wide rim reaches 1.5 outside the path.
void fill(cairo_t* cr, Colour c, double alpha = 1) {
  setColour(cr, c, alpha);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

using Draw = void (*)(cairo_t*, double, double);

// A flame ball with its tail trailing to the right (it flies left).
void fireball(cairo_t* cr, double w, double h) {
  // The outline starts at the tail's tip and runs over the top, round the ball and back along the
  // bottom.
  cairo_move_to(cr, w * 0.98, h * 0.5);
  cairo_curve_to(cr, w * 0.7, h * 0.05, w * 0.45, h * 0.1, w * 0.35, h * 0.12);
  // The negative arc runs from the top through the left side to the bottom; a plain arc would take
  // the right side and cut into the tail. It starts at 0.5 - 0.38 = 0.12 of the height, just where
  // the curve before it ends.
  cairo_arc_negative(cr, w * 0.35, h * 0.5, h * 0.38, -M_PI / 2, M_PI / 2);
  cairo_curve_to(cr, w * 0.45, h * 0.9, w * 0.7, h * 0.95, w * 0.98, h * 0.5);
  cairo_close_path(cr);
  fill(cr, {1, 0.5, 0.1});
  cairo_arc(cr, w * 0.35, h * 0.5, h * 0.22, 0, 2 * M_PI);
  setColour(cr, {1, 0.9, 0.3});
  cairo_fill(cr);
}

// The brim comes first, so the crown, which reaches down to 0.74 of the height, covers the brim's
// upper edge at 0.72. The red band goes on last and has no rim.
void hat(cairo_t* cr, double w, double h) {
  roundRect(cr, w * 0.05, h * 0.72, w * 0.9, h * 0.2, h * 0.08);
  fill(cr, {0.12, 0.12, 0.14});
  cairo_rectangle(cr, w * 0.25, h * 0.08, w * 0.5, h * 0.66);
  fill(cr, {0.15, 0.15, 0.18});
  cairo_rectangle(cr, w * 0.25, h * 0.56, w * 0.5, h * 0.1);
  setColour(cr, {0.75, 0.1, 0.15});
  cairo_fill(cr);
}

// A unit circle stretched into an ellipse. The restore must come before the fill: the path keeps
// its stretched shape, while the pen goes back to an even width all round.
void egg(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h * 0.53);
  cairo_scale(cr, w * 0.46, h * 0.45);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  fill(cr, {0.98, 0.95, 0.85});
}

// The flap is an open line from corner to corner through the point at 0.45 of the height, stroked
// without a fill. The seal is centred on that point and drawn last, so it hides the fold's tip.
void envelope(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, w * 0.06, h * 0.06, w * 0.88, h * 0.88);
  fill(cr, {0.95, 0.93, 0.88});
  cairo_move_to(cr, w * 0.06, h * 0.06);
  cairo_line_to(cr, w * 0.5, h * 0.45);
  cairo_line_to(cr, w * 0.94, h * 0.06);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, w * 0.5, h * 0.45, w * 0.1, 0, 2 * M_PI);
  setColour(cr, {0.8, 0.1, 0.1});
  cairo_fill(cr);
}

// A block of 4 x 4 pixels in two greens.
void pixelBox(cairo_t* cr, double w, double h) {
  const double cw = w / 4, ch = h / 4;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      cairo_rectangle(cr, i * cw, j * ch, cw, ch);
      // Neighbours differ in i + j by one, so the shades alternate both ways; the top left cell (0
      // + 0) is the darker green.
      setColour(cr, (i + j) % 2 ? Colour{0.2, 0.8, 0.3} : Colour{0.1, 0.55, 0.2});
      cairo_fill(cr);
    }
  // Inset by half the pen's width, so the whole 3-wide border stays inside the picture.
  cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A glove, fist to the left, on a spring coming from the right.
void glove(cairo_t* cr, double w, double h) {
  // The spring is drawn before the glove, so the glove's rim lies over its near end. The six
  // slanted strokes start at 0.55 to 0.90 of the width, and the glove's right edge is at 0.03 +
  // 0.52 = 0.55.
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.65);
  cairo_set_line_width(cr, 6);
  for (int i = 0; i < 6; ++i) {
    const double x = w * (0.55 + 0.07 * i);
    cairo_move_to(cr, x, h * 0.3);
    cairo_line_to(cr, x + w * 0.035, h * 0.7);
  }
  // Each move_to began a separate line, so one stroke draws all six without joining them.
  cairo_stroke(cr);
  roundRect(cr, w * 0.03, h * 0.12, w * 0.52, h * 0.76, h * 0.3);
  fill(cr, {0.85, 0.1, 0.1});
}

// The body's path is inset by 6, which keeps its rim inside the picture. The insets and corner
// radius are fixed, while the round dial follows the size.
void safeBody(cairo_t* cr, double w, double h) {
  roundRect(cr, 6, 6, w - 12, h - 12, 24);
  fill(cr, {0.45, 0.47, 0.5});
  cairo_arc(cr, w * 0.3, h * 0.5, w * 0.12, 0, 2 * M_PI);
  fill(cr, {0.7, 0.7, 0.72});
}

// The handle sits near the left edge, and being drawn second it lies on top of the door.
void safeDoor(cairo_t* cr, double w, double h) {
  roundRect(cr, 4, 4, w - 8, h - 8, 16);
  fill(cr, {0.32, 0.34, 0.37});
  cairo_rectangle(cr, w * 0.1, h * 0.45, w * 0.12, h * 0.1);
  fill(cr, {0.8, 0.7, 0.2});
}

// A banknote: green, with its round portrait.
void bill(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 3, 3, w - 6, h - 6);
  fill(cr, {0.45, 0.75, 0.4});
  // The radius follows the shorter side, so the portrait stays a true circle within the note
  // whatever its proportions.
  cairo_arc(cr, w / 2, h / 2, std::min(w, h) * 0.25, 0, 2 * M_PI);
  fill(cr, {0.75, 0.9, 0.65});
}

void giftBox(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 8, h * 0.2, w - 16, h * 0.78);
  fill(cr, {0.85, 0.15, 0.2});
  cairo_rectangle(cr, w * 0.44, h * 0.2, w * 0.12, h * 0.78);
  fill(cr, {0.95, 0.85, 0.2});
  cairo_rectangle(cr, 2, h * 0.12, w - 4, h * 0.12);
  fill(cr, {0.9, 0.2, 0.25});
  cairo_arc(cr, w * 0.42, h * 0.1, w * 0.08, 0, 2 * M_PI);
  fill(cr, {0.95, 0.85, 0.2});
  cairo_arc(cr, w * 0.58, h * 0.1, w * 0.08, 0, 2 * M_PI);
  fill(cr, {0.95, 0.85, 0.2});
}

// Both triangles belong to one path and meet at the centre, so a single fill colours and outlines
// them together.
void bow(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w / 2, h / 2);
  cairo_line_to(cr, 4, 6);
  cairo_line_to(cr, 4, h - 6);
  cairo_close_path(cr);
  cairo_move_to(cr, w / 2, h / 2);
  cairo_line_to(cr, w - 4, 6);
  cairo_line_to(cr, w - 4, h - 6);
  cairo_close_path(cr);
  fill(cr, {0.9, 0.2, 0.6});
}

void star(cairo_t* cr, double w, double h) {
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting straight up; even ones are tips and odd ones notches.
    // In a 100 x 100 picture the first tip is at (50, 3) and the notches lie 20 from the centre.
    const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 ? 0.2 : 0.47) * std::min(w, h);
    const double x = w / 2 + r * std::cos(a), y = h / 2 + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  fill(cr, {1, 0.85, 0.15});
}

void bell(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w * 0.1, h * 0.8);
  // The curve doesn't reach its control points at 0.1 of the height: its top is at (0.8 + 3 * 0.1
  // + 3 * 0.1 + 0.8) / 8 = 0.275.
  cairo_curve_to(cr, w * 0.2, h * 0.1, w * 0.8, h * 0.1, w * 0.9, h * 0.8);
  cairo_close_path(cr);
  fill(cr, {0.95, 0.75, 0.2});
}

// One outline of straight edges: the leg runs down from the top and the foot turns to the right.
void sock(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w * 0.35, h * 0.05);
  cairo_line_to(cr, w * 0.7, h * 0.05);
  cairo_line_to(cr, w * 0.7, h * 0.6);
  cairo_line_to(cr, w * 0.95, h * 0.75);
  cairo_line_to(cr, w * 0.8, h * 0.95);
  cairo_line_to(cr, w * 0.35, h * 0.8);
  cairo_close_path(cr);
  fill(cr, {0.85, 0.1, 0.15});
}

// The file goes into the folder of the object's owner. Draw is a plain function pointer, so the
// shapes can't capture anything and depend only on the size they are given.
void write(const fs::path& out, const pictures::PictureFile& p, Draw draw) {
  const fs::path file = out / "spine-data" / "Characters" / std::string(p.owner) / std::string(p.file);
  assetgen::draw::writePicture(file, p.width, p.height, [&](cairo_t* cr, double w, double h) { draw(cr, w, h); });
}

}  // namespace

static assetgen::Family thrownPictures("thrown_pictures", [](const assetgen::Context& ctx) {
  write(ctx.out, pictures::kFireball, fireball);
  write(ctx.out, pictures::kHat, hat);
  write(ctx.out, pictures::kEgg, egg);
  write(ctx.out, pictures::kEnvelope, envelope);
  write(ctx.out, pictures::kPixelBox, pixelBox);
  write(ctx.out, pictures::kGlove, glove);
  write(ctx.out, pictures::kSafeBody, safeBody);
  write(ctx.out, pictures::kSafeDoor, safeDoor);
  write(ctx.out, pictures::kSafeBill, bill);
  write(ctx.out, pictures::kGiftBox, giftBox);
  // Matched to kGiftPieces by position, so both must keep the same order. The loop counts by
  // kGiftPieces, which therefore must not grow beyond this array.
  const Draw pieces[] = {bow, star, bell, sock};
  for (size_t i = 0; i < pictures::kGiftPieces.size(); ++i) write(ctx.out, pictures::kGiftPieces[i], pieces[i]);
});
