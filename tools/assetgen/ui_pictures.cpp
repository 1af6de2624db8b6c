// Stand-in pictures of the framework's alerts and buttons: panels, the gold label button,
// the picture buttons (each pressed twin darker, shifted and marked "ON"), the stars,
// badge, close button, credit card, burst and the shop lock's prize circles. Each is drawn at
// its size in points with an "@2x" twin, as the thing it stands for.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "atlas/builder.h"
#include "career/career_pictures.h"
#include "draw.h"
#include "family.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

using assetgen::draw::Colour;
using assetgen::draw::centredText;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;

// "dir/name.png" and its "@2x" twin.
void writeBoth(const fs::path& root, const std::string& path, int w, int h, const assetgen::draw::Drawing& draw) {
  // Lets the calls below name pictures by a path relative to the output folder.
  assetgen::draw::writeBoth(root / path, w, h, draw);
}

// A rounded button face; the pressed twin is darker, its highlight gone, marked "ON".
const assetgen::draw::ButtonLook kButton{.inset = 1,
                                         .bottom = 0.8,
                                         .pressedTop = 0.6,
                                         .pressedBottom = 0.45,
                                         .rimWidth = 2,
                                         .rimShade = 0.35,
                                         .textCap = 30,
                                         .textWidth = 0.86,
                                         .onMark = true,
                                         .onRight = 14,
                                         .onY = 10};

// Gives every label button here the look in kButton. An empty text leaves the face blank for a
// label written later.
void buttonFace(cairo_t* cr, int w, int h, Colour c, const std::string& text, bool pressed) {
  assetgen::draw::buttonFace(cr, w, h, c, text, pressed, kButton);
}

// Draws both states with one size, colour and text, so swapping the pictures changes only the
// look. Both names are passed in full because the pressed suffix varies between "Click" and "On".
void pictureButton(const fs::path& root, const std::string& normal, const std::string& pressed, int w, int h, Colour c,
                   const std::string& text) {
  writeBoth(root, normal, w, h, [&](cairo_t* cr) { buttonFace(cr, w, h, c, text, false); });
  writeBoth(root, pressed, w, h, [&](cairo_t* cr) { buttonFace(cr, w, h, c, text, true); });
}

// A popup's panel: a cream card with a brown rim and a thin inner line; the popup writes
// everything on it.
void panel(cairo_t* cr, int w, int h) {
  // The path is inset by half the 6-wide rim, so the rim's outer edge falls on the picture's edge.
  // The stroke below reuses this path after the gradient fill.
  roundRect(cr, 3, 3, w - 6, h - 6, 28);
  assetgen::draw::fillGradient(cr, 0, h, {0.98, 0.96, 0.90}, {0.86, 0.82, 0.72});
  cairo_set_line_width(cr, 6);
  setColour(cr, {0.55, 0.35, 0.08});
  cairo_stroke(cr);
  // The rim ends 6 in and this line begins at about 13, which leaves a band of card between them.
  roundRect(cr, 14, 14, w - 28, h - 28, 20);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, {0.55, 0.35, 0.08}, 0.35);
  cairo_stroke(cr);
}

// A prize circle of the shop's lock: a coloured disc holding a picture of the prize (the
// popup writes its caption under it).
enum class Prize { Weapons, Moves, Lives };
// Draws the disc first, then the prize in its own coordinates, centred on 0, 0. The radius comes
// from the shorter side less 2, so the 3-wide rim, half of it outside the radius, still fits with
// 0.5 to spare.
void prizeCircle(cairo_t* cr, int w, int h, Colour c, Prize prize) {
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 2;
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  assetgen::draw::fillGradient(cr, cy - r, cy + r, assetgen::draw::times(c, 1.25), assetgen::draw::times(c, 0.8));
  cairo_set_line_width(cr, 3);
  setColour(cr, assetgen::draw::times(c, 0.5));
  cairo_stroke(cr);
  // A 112 x 120 picture has r = 54 and u = 1.35; an 82 x 82 one has r = 39 and u = 0.975. The
  // scale also applies to pen widths set below, so a line of 1.5 comes out about 2 wide in the
  // first. The disc's rim was stroked before the scale and stays at 3.
  const double u = r / 40;  // drawn on a 40-point radius
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, u, u);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (prize == Prize::Weapons) {
    // A bat across the disc and a grenade beside it.
    cairo_save(cr);
    // With y pointing down, a negative angle turns anticlockwise, so the bat's thick end rises to
    // the upper right and its grip points to the lower left.
    cairo_rotate(cr, -kPi / 4);
    roundRect(cr, -30, -5, 56, 10, 5);
    setColour(cr, {0.85, 0.65, 0.35});
    cairo_fill_preserve(cr);
    setColour(cr, {0.35, 0.22, 0.1});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The grip starts 4 beyond the bat's end and overlaps it by 10, so the two read as one piece.
    roundRect(cr, -34, -3, 14, 6, 3);
    setColour(cr, {0.3, 0.2, 0.1});
    cairo_fill(cr);
    // Ends the bat's rotation; without this the grenade would be tilted too.
    cairo_restore(cr);
    // The grenade's body reaches up to y = 0, and its cap below spans -4 to 2, centred on the same
    // x of 12, so the two overlap without a gap.
    cairo_arc(cr, 12, 12, 12, 0, 2 * kPi);
    setColour(cr, {0.25, 0.4, 0.2});
    cairo_fill_preserve(cr);
    setColour(cr, {0.1, 0.15, 0.08});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    roundRect(cr, 8, -4, 8, 6, 1.5);
    setColour(cr, {0.6, 0.6, 0.62});
    cairo_fill(cr);
  } else if (prize == Prize::Moves) {
    // A lightning bolt over a star burst: a special move's power.
    assetgen::draw::starPath(cr, 0, 0, 30, 14, 8);
    // Partly transparent, so the disc's colour shows through the burst and the bolt drawn over it
    // stands out.
    setColour(cr, {1, 0.85, 0.3}, 0.6);
    cairo_fill(cr);
    // Six corners make the zigzag. The farthest are about 29 from the centre, well within the
    // 40-point radius.
    cairo_move_to(cr, 6, -28), cairo_line_to(cr, -12, 4), cairo_line_to(cr, 0, 4);
    cairo_line_to(cr, -6, 28), cairo_line_to(cr, 14, -6), cairo_line_to(cr, 2, -6);
    cairo_close_path(cr);
    setColour(cr, {1, 0.95, 0.5});
    cairo_fill_preserve(cr);
    setColour(cr, {0.45, 0.25, 0});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  } else {
    // A heart.
    cairo_move_to(cr, 0, 24);
    // The two curves mirror each other in x: the first climbs the left side from the point at (0,
    // 24) to the notch at (0, -12), the second comes back down the right. Change their control
    // points together or the heart turns lopsided.
    cairo_curve_to(cr, -34, 2, -22, -28, 0, -12);
    cairo_curve_to(cr, 22, -28, 34, 2, 0, 24);
    cairo_close_path(cr);
    setColour(cr, {0.9, 0.15, 0.2});
    cairo_fill_preserve(cr);
    setColour(cr, {0.4, 0.02, 0.06});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Undoes the shift, the scale and the round line caps, so the caller gets its context back as it
  // was.
  cairo_restore(cr);
}

}  // namespace

// Draws the pictures one after another, each independent of the others. The colours are shared, so
// changing one here recolours every button or prize that uses it.
static assetgen::Family uiPictures("ui_pictures", [](const assetgen::Context& ctx) {
  const fs::path& out = ctx.out;
  const Colour gold{0.93, 0.68, 0.12}, red{0.85, 0.18, 0.15}, green{0.2, 0.65, 0.25}, blue{0.2, 0.45, 0.85},
      purple{0.55, 0.3, 0.8}, yellow{0.98, 0.85, 0.1};

  // The drawing function receives only the context, so the size is repeated inside the lambda.
  // Change both together, or the panel no longer fits its picture.
  writeBoth(out, "Images/Menu/modal_background_large.png", 697, 637,
            [](cairo_t* cr) { panel(cr, 697, 637); });
  writeBoth(out, "Images/Menu/modal_background.png", 693, 453,
            [](cairo_t* cr) { panel(cr, 693, 453); });

  // The gold label button carries no text: the alert writes its label on it.
  writeBoth(out, "Images/Menu/UI_Gold_Btn.png", 280, 106, [&](cairo_t* cr) { buttonFace(cr, 280, 106, gold, "", false); });

  pictureButton(out, "Images/Menu/button_iloveit.png", "Images/Menu/button_iloveitClick.png", 239, 65, red, "I LOVE IT");
  pictureButton(out, "Images/Shop/button_moreCredits.png", "Images/Shop/button_moreCreditsClick.png", 239, 65, green,
                "MORE CREDITS");
  pictureButton(out, "Images/Game/button_SendSnap.png", "Images/Game/button_SendSnapOn.png", 239, 65, yellow,
                "SEND A SNAP");
  pictureButton(out, "Images/Menu/button_freespecialmove.png", "Images/Menu/button_freespecialmoveClick.png", 239, 65,
                purple, "FREE SPECIAL MOVE");
  pictureButton(out, "Images/Menu/button_submit.png", "Images/Menu/button_submitClick.png", 239, 65, green, "SUBMIT");
  pictureButton(out, "Images/Menu/button_enablenotifs.png", "Images/Menu/button_enablenotifsClick.png", 239, 65, blue,
                "ENABLE NOTIF");
  // The street-credit buttons write their amounts on these faces.
  namespace cp = career_pictures;
  // This face has no pressed twin, unlike the red one below.
  writeBoth(out, cp::kCoinButton, 236, 68, [&](cairo_t* cr) { buttonFace(cr, 236, 68, gold, "", false); });
  pictureButton(out, cp::kRedButton, cp::kRedButtonPressed, 239, 65, red, "");

  // Returns the drawing function for one state. The inner lambda must capture the flag by value,
  // since the parameter is gone by the time the returned function runs.
  auto close = [](bool pressed) {
    return [pressed](cairo_t* cr) {
      // Centred in the 75 x 75 picture; radius 34 plus half the 4-wide ring reaches 36 of the 37.5
      // available.
      cairo_arc(cr, 37.5, 37.5, 34, 0, 2 * kPi);
      // Only the red part differs between the states, so the pressed disc is a darker red.
      cairo_set_source_rgb(cr, pressed ? 0.5 : 0.85, 0.12, 0.1);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 4);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_stroke(cr);
      // The cross keeps the ring's white and needs only a wider pen. Its arms run from 24 to 51,
      // which is 13.5 either side of the centre.
      cairo_set_line_width(cr, 8);
      cairo_move_to(cr, 24, 24), cairo_line_to(cr, 51, 51);
      cairo_move_to(cr, 51, 24), cairo_line_to(cr, 24, 51);
      cairo_stroke(cr);
      if (pressed) centredText(cr, "ON", 60, 10, 9, 20, {1, 1, 0.6});
    };
  };
  writeBoth(out, "Images/Menu/buttonClose.png", 75, 75, close(false));
  writeBoth(out, "Images/Menu/buttonCloseOn.png", 75, 75, close(true));

  writeBoth(out, "Images/Menu/rating-star.png", 61, 58, [](cairo_t* cr) {
    assetgen::draw::starPath(cr, 30.5, 31, 28, 12, 5);
    cairo_set_source_rgb(cr, 1, 0.8, 0.1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.6, 0.4, 0);
    cairo_stroke(cr);
  });
  writeBoth(out, "Images/Menu/badge_plusone.png", 48, 48, [](cairo_t* cr) {
    // There is no rim here, so radius 22 leaves a clear margin of 2 round the disc.
    cairo_arc(cr, 24, 24, 22, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_fill(cr);
    centredText(cr, "+1", 24, 24, 20, 40, {1, 1, 1});
  });
  writeBoth(out, "Images/Menu/rewards_image.png", 176, 176, [](cairo_t* cr) {
    roundRect(cr, 20, 60, 136, 100, 10);
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.25);
    cairo_fill(cr);
    // Both ribbons go into one path and are filled once. They wind the same way, so cairo's
    // default rule fills their crossing too. The upright one, from 80 to 96, is centred on the
    // picture's width of 176.
    cairo_rectangle(cr, 80, 60, 16, 100);
    cairo_rectangle(cr, 20, 100, 136, 16);
    cairo_set_source_rgb(cr, 1, 0.85, 0.2);
    cairo_fill(cr);
    centredText(cr, "REWARDS", 88, 30, 22, 160, {0.3, 0.15, 0.05});
  });
  writeBoth(out, "Images/Game/Card_streetcredit_blank.png", 362, 234, [](cairo_t* cr) {
    roundRect(cr, 4, 4, 354, 226, 22);
    // The gradient runs from corner to corner, so the card darkens towards the lower right.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 362, 234);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.15, 0.5, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.25, 0.12);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped while it is still
    // the source. The path was preserved and is stroked next.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0.9, 0.8, 0.3);
    cairo_stroke(cr);
    centredText(cr, "STREET CREDITS", 181, 50, 26, 320, {0.95, 0.9, 0.5});
  });
  writeBoth(out, "Images/Game/small_rotato.png", 182, 169, [](cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
      // Rays start every 30 degrees and are 15 wide, so the gaps are as wide as the rays. The
      // first runs from 0 to 15 degrees, the second from 30 to 45.
      double a0 = i * kPi / 6, a1 = a0 + kPi / 12;
      cairo_move_to(cr, 91, 84.5);
      // An arc first draws a line from the current point, here the centre, to its start; closing
      // the path adds the other side. Radius 84 just fits the half height of 84.5.
      cairo_arc(cr, 91, 84.5, 84, a0, a1);
      cairo_close_path(cr);
    }
    // All twelve rays are filled in one go, so their transparency is even, also where they meet at
    // the centre.
    cairo_set_source_rgba(cr, 1, 0.9, 0.3, 0.8);
    cairo_fill(cr);
  });
  // Where the picture is not square, the disc is sized by the shorter side and centred in the
  // longer one.
  writeBoth(out, "Images/Menu/icon_weapons.png", 112, 120, [&](cairo_t* cr) { prizeCircle(cr, 112, 120, red, Prize::Weapons); });
  writeBoth(out, "Images/Menu/icon_equip.png", 110, 116, [&](cairo_t* cr) { prizeCircle(cr, 110, 116, purple, Prize::Moves); });
  writeBoth(out, "Images/Menu/icon_lives.png", 82, 82, [&](cairo_t* cr) { prizeCircle(cr, 82, 82, green, Prize::Lives); });

  // Comes after the last picture, so nothing here draws text once the caches are released.
  assetgen::atlas::releaseFontCaches();
});
