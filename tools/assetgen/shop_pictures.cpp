// Stand-in pictures of the shop: the equipment screen's two tabs and their panels (each panel
// with its own tab raised at its position, so the selected tab looks joined to it), the tabs'
// title pictures, the weapon card and its count badge, the street-credit screen's title and
// free-credit button, and the heart of the gift card's lives. Names, sizes and the tabs'
// places come from the game's own table; each is drawn at its size in points with an "@2x"
// twin. The pictures the shop shares with other screens are drawn by their own families.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "draw.h"
#include "family.h"
#include "menus/shop_pictures.h"

namespace fs = std::filesystem;
namespace sp = shop_pictures;
using assetgen::draw::Colour;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;
using assetgen::draw::writeBoth;

namespace {

constexpr double kPi = 3.14159265358979323846;

using assetgen::draw::times;
using assetgen::draw::fillGradient;

// A tab: a box with rounded top corners, open at the bottom.
void tabShape(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y + h);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_line_to(cr, x + w - r, y);
  cairo_arc(cr, x + w - r, y + r, r, 1.5 * kPi, 2 * kPi);
  cairo_line_to(cr, x + w, y + h);
  cairo_close_path(cr);
}

const Colour kPanel{0.16, 0.18, 0.3}, kRim{0.95, 0.72, 0.12}, kIdle{0.3, 0.3, 0.38};

// The unselected tab: a dim box whose lower part the panel covers.
void idleTab(cairo_t* cr, double w, double h) {
  tabShape(cr, 3, 3, w - 6, h - 3, 18);
  fillGradient(cr, 0, h, times(kIdle, 1.3), kIdle);
  cairo_set_line_width(cr, 4);
  setColour(cr, {0.08, 0.08, 0.12});
  cairo_stroke(cr);
}

// A panel: the body under its raised tab, one outline around both. (tx, ty) is the tab's
// centre from the panel's centre.
void panel(cairo_t* cr, double w, double h, double tabW, double tabH, double tx, double ty) {
  const double left = w / 2 + tx - tabW / 2 + 3, top = h / 2 + ty - tabH / 2 + 3;
  const double bodyTop = sp::kPanelBodyTop;
  cairo_new_path(cr);
  tabShape(cr, left, top, tabW - 6, bodyTop - top + 20, 18);
  roundRect(cr, 3, bodyTop, w - 6, h - bodyTop - 3, 22);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  fillGradient(cr, 0, h, times(kPanel, 1.5), kPanel);
  cairo_new_path(cr);
  // The outline: the body's, broken where the tab joins it, then the tab's sides and top.
  cairo_set_line_width(cr, 5);
  setColour(cr, kRim);
  roundRect(cr, 3, bodyTop, w - 6, h - bodyTop - 3, 22);
  cairo_stroke(cr);
  tabShape(cr, left, top, tabW - 6, bodyTop - top + 2, 18);
  cairo_stroke(cr);
  // Close the join: the tab's inside flows into the body.
  cairo_rectangle(cr, left + 3, bodyTop - 4, tabW - 12, 10);
  fillGradient(cr, 0, h, times(kPanel, 1.5), kPanel);
  cairo_new_path(cr);
  // A faint grid on the body so the panel reads as a surface.
  setColour(cr, {1, 1, 1}, 0.04);
  for (double x = 40; x < w - 20; x += 40) cairo_rectangle(cr, x, bodyTop + 12, 1.5, h - bodyTop - 30);
  cairo_fill(cr);
}

// A title picture: gold capitals with a dark edge, nothing behind them.
void title(cairo_t* cr, double w, double h, const std::string& text) {
  assetgen::draw::outlinedText(cr, text, w / 2, h / 2, h * 0.72, w - 10, {1.0, 0.82, 0.2},
                               {.ink = {0.15, 0.07, 0}, .width = 5});
}

}  // namespace

static assetgen::Family shopPictures("shop_pictures", [](const assetgen::Context& ctx) {
  const fs::path& out = ctx.out;

  // ---- Tabs and panels ----
  for (const auto& pos : sp::kPositions) {
    writeBoth(out, pos.tab, [&](cairo_t* cr) { idleTab(cr, pos.tab.w, pos.tab.h); });
    writeBoth(out, pos.panel,
          [&](cairo_t* cr) { panel(cr, pos.panel.w, pos.panel.h, pos.tab.w, pos.tab.h, pos.tabX, pos.tabY); });
  }
  writeBoth(out, sp::kTitleSpecial, [](cairo_t* cr) { title(cr, sp::kTitleSpecial.w, sp::kTitleSpecial.h, "SPECIAL MOVES"); });
  writeBoth(out, sp::kTitleInventory,
        [](cairo_t* cr) { title(cr, sp::kTitleInventory.w, sp::kTitleInventory.h, "WEAPONS"); });

  // ---- Weapon card and its count badge ----
  writeBoth(out, sp::kItemCard, [](cairo_t* cr) {
    const double w = sp::kItemCard.w, h = sp::kItemCard.h;
    roundRect(cr, 3, 3, w - 6, h - 6, 16);
    fillGradient(cr, 0, h, {0.32, 0.34, 0.5}, {0.12, 0.12, 0.2});
    cairo_set_line_width(cr, 4);
    setColour(cr, {0.85, 0.85, 0.95});
    cairo_stroke(cr);
    // A lighter window where the weapon stands.
    roundRect(cr, 14, 78, w - 28, 150, 12);
    setColour(cr, {1, 1, 1}, 0.08);
    cairo_fill(cr);
  });
  writeBoth(out, sp::kQuantity, [](cairo_t* cr) {
    const double w = sp::kQuantity.w, h = sp::kQuantity.h;
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    fillGradient(cr, 0, h, {0.9, 0.2, 0.15}, {0.6, 0.08, 0.06});
    cairo_set_line_width(cr, 3);
    setColour(cr, {1, 1, 1});
    cairo_stroke(cr);
  });

  // ---- Street-credit screen ----
  writeBoth(out, sp::kStoreTitle, [](cairo_t* cr) { title(cr, sp::kStoreTitle.w, sp::kStoreTitle.h, "STREET CREDIT"); });
  writeBoth(out, sp::kFreeCredits, [](cairo_t* cr) {
    const double w = sp::kFreeCredits.w, h = sp::kFreeCredits.h;
    roundRect(cr, 3, 3, w - 6, h - 6, 20);
    fillGradient(cr, 0, h, {0.35, 0.85, 0.3}, {0.1, 0.5, 0.12});
    cairo_set_line_width(cr, 4);
    setColour(cr, {0.05, 0.2, 0.05});
    cairo_stroke(cr);
    assetgen::draw::centredText(cr, "FREE", w / 2, h * 0.34, 26, w * 0.8, {1, 1, 1});
    assetgen::draw::centredText(cr, "STREET CRED", w / 2, h * 0.68, 24, w * 0.8, {1, 1, 0.75});
  });
  writeBoth(out, sp::kHeart, [](cairo_t* cr) {
    const double w = sp::kHeart.w, h = sp::kHeart.h;
    cairo_move_to(cr, w / 2, h - 4);
    cairo_curve_to(cr, -w * 0.1, h * 0.5, w * 0.12, -h * 0.15, w / 2, h * 0.26);
    cairo_curve_to(cr, w * 0.88, -h * 0.15, w * 1.1, h * 0.5, w / 2, h - 4);
    cairo_close_path(cr);
    fillGradient(cr, 0, h, {1, 0.35, 0.4}, {0.75, 0.05, 0.12});
    cairo_set_line_width(cr, 3);
    setColour(cr, {0.3, 0, 0.04});
    cairo_stroke(cr);
  });
});
