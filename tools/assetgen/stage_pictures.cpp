// Stand-in pictures of the screens between fights: the stage screen's header bar and QUICK
// EQUIP, the ladder's trail (drawn through the ladder's own slot places), slot panels, ring
// and arrow, the quick-equip alert's check box, and the championship screen's text panel,
// CONTINUE and play-next-belt buttons (FIGHT and SHARE are the share pictures' family's).
// Pressed twins ("On") are darker and marked "ON". Names and sizes come from the game's own
// table; each is drawn at its size in points with an "@2x" twin.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "career/stage_pictures.h"
#include "draw.h"
#include "family.h"

namespace fs = std::filesystem;
namespace sp = stage_pictures;
using assetgen::draw::Colour;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;
using assetgen::draw::writeBoth;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The screens' buttons: a lit face, the pressed twin darker, sunk and marked "ON".
const assetgen::draw::ButtonLook kFace{
    .top = 1.2, .bottom = 0.7, .pressedTop = 1.2 * 0.65, .textCap = 30, .onMark = true};

void face(cairo_t* cr, double w, double h, Colour c, const std::string& text, bool pressed, double textY = -1) {
  assetgen::draw::buttonFace(cr, w, h, c, text, pressed, kFace, textY);
}

void pair(const fs::path& out, const sp::Picture& normal, const sp::Picture& pressed, Colour c, const std::string& text) {
  writeBoth(out, normal, [&](cairo_t* cr) { face(cr, normal.w, normal.h, c, text, false); });
  writeBoth(out, pressed, [&](cairo_t* cr) { face(cr, pressed.w, pressed.h, c, text, true); });
}

// The ladder's road: a wide dirt band through every slot place, in ladder order, with a
// dashed centre line.
void trail(cairo_t* cr) {
  const double cx = sp::kTrail.w / 2, cy = sp::kTrail.h / 2;
  auto path = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + sp::kTrailSlots[0].x - 40, cy + sp::kTrailSlots[0].y);
    for (size_t i = 0; i < sp::kTrailSlots.size(); ++i) {
      const auto& s = sp::kTrailSlots[i];
      if (i == 0) {
        cairo_line_to(cr, cx + s.x, cy + s.y);
        continue;
      }
      const auto& p = sp::kTrailSlots[i - 1];
      // A bend where the trail turns back, a straight run between slots of one row.
      if (p.TO_RIGHT != s.TO_RIGHT || std::abs(p.y - s.y) > 1) {
        const double bx = p.TO_RIGHT ? std::max(p.x, s.x) + 45 : std::min(p.x, s.x) - 45;
        cairo_curve_to(cr, cx + bx, cy + p.y, cx + bx, cy + s.y, cx + s.x, cy + s.y);
      } else {
        cairo_line_to(cr, cx + s.x, cy + s.y);
      }
    }
    cairo_line_to(cr, cx + sp::kTrailBeltX, cy + sp::kTrailBeltY);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  path();
  cairo_set_line_width(cr, 46);
  setColour(cr, {0.25, 0.16, 0.08});
  cairo_stroke(cr);
  path();
  cairo_set_line_width(cr, 38);
  setColour(cr, {0.62, 0.45, 0.25});
  cairo_stroke(cr);
  path();
  const double dash[] = {10, 12};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 3);
  setColour(cr, {0.95, 0.88, 0.6});
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The name panel: a round platform the avatar stands on over a plaque for the name.
void namePanel(cairo_t* cr) {
  const double w = sp::kNamePanel.w, h = sp::kNamePanel.h;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h * 0.22);
  cairo_scale(cr, w * 0.42, h * 0.16);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  setColour(cr, {0.2, 0.2, 0.24});
  cairo_fill(cr);
  roundRect(cr, 3, h * 0.36, w - 6, h * 0.6, 10);
  setColour(cr, {0.1, 0.1, 0.14});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, {0.85, 0.65, 0.15});
  cairo_stroke(cr);
}

void creditPanel(cairo_t* cr, Colour c) {
  roundRect(cr, 2, 2, sp::kCreditPanel.w - 4, sp::kCreditPanel.h - 4, 12);
  setColour(cr, c);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, {0.9, 0.9, 0.9});
  cairo_stroke(cr);
}

}  // namespace

static assetgen::Family stagePictures("stage_pictures", [](const assetgen::Context& ctx) {
  const fs::path& out = ctx.out;
  const Colour green{0.2, 0.62, 0.25}, blue{0.2, 0.45, 0.85}, gold{0.95, 0.7, 0.12}, silver{0.7, 0.72, 0.78};

  // ---- Stage screen ----
  writeBoth(out, sp::kHeaderBar, [](cairo_t* cr) {
    const double w = sp::kHeaderBar.w, h = sp::kHeaderBar.h;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.16, 0.14, 0.22);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.07, 0.06, 0.1);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, h - 6, w, 6);
    setColour(cr, {0.85, 0.65, 0.15});
    cairo_fill(cr);
  });
  // QUICK EQUIP: the caption on the upper half; the screen writes the price on the lower one.
  writeBoth(out, sp::kQuickEquip, [&](cairo_t* cr) {
    const double w = sp::kQuickEquip.w, h = sp::kQuickEquip.h;
    face(cr, w, h, blue, "QUICK EQUIP", false, h * 0.3);
    roundRect(cr, 12, h * 0.55, w - 24, h * 0.36, 10);
    setColour(cr, {0.05, 0.08, 0.2}, 0.75);
    cairo_fill(cr);
  });

  // ---- Ladder ----
  writeBoth(out, sp::kTrail, trail);
  writeBoth(out, sp::kNamePanel, namePanel);
  writeBoth(out, sp::kCreditPanel, [](cairo_t* cr) { creditPanel(cr, {0.05, 0.05, 0.06}); });
  writeBoth(out, sp::kCreditPanelRed, [](cairo_t* cr) { creditPanel(cr, {0.75, 0.08, 0.08}); });
  writeBoth(out, sp::kRing, [](cairo_t* cr) {
    cairo_arc(cr, sp::kRing.w / 2, sp::kRing.h / 2, std::min(sp::kRing.w, sp::kRing.h) / 2 - 6, 0, 2 * kPi);
    cairo_set_line_width(cr, 9);
    setColour(cr, {1, 0.82, 0.1});
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {0.5, 0.3, 0});
    cairo_stroke(cr);
  });
  writeBoth(out, sp::kArrow, [](cairo_t* cr) {
    const double w = sp::kArrow.w, h = sp::kArrow.h;
    cairo_move_to(cr, 3, 3), cairo_line_to(cr, w - 3, 3), cairo_line_to(cr, w / 2, h - 3);
    cairo_close_path(cr);
    setColour(cr, {1, 0.82, 0.1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {0.5, 0.3, 0});
    cairo_stroke(cr);
  });

  // ---- The don't-show box ----
  writeBoth(out, sp::kCheckSlot, [](cairo_t* cr) {
    roundRect(cr, 2, 2, sp::kCheckSlot.w - 4, sp::kCheckSlot.h - 4, 6);
    setColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {0.3, 0.3, 0.3});
    cairo_stroke(cr);
  });
  writeBoth(out, sp::kTick, [](cairo_t* cr) {
    cairo_move_to(cr, 4, 15), cairo_line_to(cr, 11, 23), cairo_line_to(cr, 24, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 5);
    setColour(cr, {0.1, 0.6, 0.15});
    cairo_stroke(cr);
  });

  // ---- Championship screen ----
  writeBoth(out, sp::kTextPanel, [](cairo_t* cr) {
    roundRect(cr, 4, 4, sp::kTextPanel.w - 8, sp::kTextPanel.h - 8, 30);
    setColour(cr, {0.05, 0.05, 0.1}, 0.8);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColour(cr, {0.95, 0.75, 0.2});
    cairo_stroke(cr);
  });
  pair(out, sp::kContinue, sp::kContinueOn, green, "CONTINUE");
  const char* captions[] = {"PLAY SILVER BELT", "PLAY GOLD BELT", "PLAY GOLD AGAIN"};
  const Colour colours[] = {silver, gold, gold};
  for (size_t i = 0; i < sp::kPlayNextBelt.size(); ++i) {
    for (bool pressed : {false, true}) {
      const std::string file = sp::playNextBeltFile(sp::kPlayNextBelt[i], pressed);
      assetgen::draw::writeBoth(out / file, int(sp::kPlayNextBeltW), int(sp::kPlayNextBeltH), [&](cairo_t* cr) {
        face(cr, sp::kPlayNextBeltW, sp::kPlayNextBeltH, colours[i], captions[i], pressed);
      });
    }
  }
});
