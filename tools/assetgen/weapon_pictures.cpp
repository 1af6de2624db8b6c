// Stand-in weapon pictures named by the catalogue: the shop card, the top bar's slot
// picture, the Punch button's two weapon faces, and the picture each fighter holds and
// throws (in that fighter's folder). Each shows a shape of the weapon's kind, and its name
// where the picture never mirrors.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/builder.h"
#include "draw.h"
#include "family.h"
#include "src/effects/thrown_pictures.h"
#include "src/effects/weapon_data_rows.h"
#include "weapon_drawing.h"

namespace fs = std::filesystem;
namespace rows = weapon_data::rows;

namespace {

using assetgen::draw::Colour;
using assetgen::draw::writePicture;

// Caption letters, in pixels of each picture, so that the screens showing it at its smallest
// still draw them at 11 points: the top bar's slot at scale 0.85, the Punch button's face
// at its own size, the shop card at 0.7 on the gift card.
constexpr double kSlotCaptionSize = 13, kButtonCaptionSize = 11, kShopCaptionSize = 16;

// Category colours, from the cheap grey-blue to the dearest gold.
Colour categoryColour(int category) {
  switch (category) {
    case 1: return {0.55, 0.65, 0.75};
    case 2: return {0.35, 0.7, 0.35};
    case 3: return {0.3, 0.5, 0.9};
    case 4: return {0.65, 0.35, 0.85};
    case 5: return {0.9, 0.45, 0.2};
    case 6: return {0.95, 0.78, 0.2};
    default: return {0.45, 0.45, 0.45};
  }
}


// A weapon's name as a card writes it: in the condensed face, as large as fits from `size`
// down to `minSize` (the size the screens showing the card still read, at their scale),
// on one line or else on two split at its last blank or full stop; the first of the names
// that fits so is written, the last shrunk to fit where none does (a test names it).
struct Caption {
  std::vector<std::string> lines;
  double size = 0;
};

std::vector<std::vector<std::string>> splits(const std::string& name) {
  std::vector<std::vector<std::string>> out{{name}};
  for (size_t i = name.size(); i-- > 1;) {
    if (name[i] == ' ') out.push_back({name.substr(0, i), name.substr(i + 1)});
    else if (name[i - 1] == '.' && i + 1 < name.size()) out.push_back({name.substr(0, i), name.substr(i)});
    else continue;
    break;
  }
  return out;
}

double widest(cairo_t* cr, const std::vector<std::string>& lines, double size) {
  cairo_set_font_size(cr, size);
  double w = 0;
  for (const auto& l : lines) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, l.c_str(), &e);
    w = std::max(w, e.width);
  }
  return w;
}

Caption fitCaption(cairo_t* cr, const std::vector<std::string>& names, double size, double minSize, double maxW,
                   bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  for (const auto& name : names)
    for (const auto& lines : splits(name))
      for (double s = size; s >= minSize - 1e-9; s -= 0.5)
        if (widest(cr, lines, s) <= maxW) return {lines, s};
  const std::vector<std::string> last{names.back()};
  return {last, minSize * std::min(1.0, maxW / widest(cr, last, minSize))};
}

// White lines on a dark outline, centred together on (cx, cy).
void writeCaption(cairo_t* cr, const Caption& c, double cx, double cy) {
  cairo_set_font_size(cr, c.size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double step = fe.height * 0.9;
  double y = cy - step * double(c.lines.size() - 1) / 2;
  for (const auto& line : c.lines) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, line.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    assetgen::draw::textPath(cr, line);
    const auto& o = assetgen::draw::kNameOutline;
    assetgen::draw::setColour(cr, o.ink, o.alpha);
    cairo_set_line_width(cr, std::max(o.minWidth, o.perSize * c.size));
    cairo_stroke_preserve(cr);
    assetgen::draw::setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    y += step;
  }
}


// The weapon's shape in the box: a long handle for a swung weapon, a round body with a fuse
// for one that explodes, a bottle-like body for glass, a ball otherwise.
void shape(cairo_t* cr, const rows::WeaponRow& w, double x, double y, double bw, double bh) {
  const Colour c = categoryColour(w.CATEGORY);
  const double cx = x + bw / 2, cy = y + bh / 2, r = std::min(bw, bh) * 0.35;
  const std::string_view effect = w.EFFECT;
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  if (w.HIT_COUNT > 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 4);
    assetgen::draw::roundRect(cr, -bw * 0.45, -bh * 0.06, bw * 0.9, bh * 0.12, bh * 0.05);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
    assetgen::draw::roundRect(cr, -bw * 0.45, -bh * 0.08, bw * 0.25, bh * 0.16, bh * 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
  } else if (effect.find("explode") != std::string_view::npos) {
    cairo_arc(cr, cx, cy + r * 0.15, r * 0.85, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 0.5, 0.1);
    cairo_set_line_width(cr, std::max(1.5, r * 0.12));
    cairo_move_to(cr, cx, cy - r * 0.7);
    cairo_curve_to(cr, cx + r * 0.3, cy - r, cx + r * 0.5, cy - r * 0.9, cx + r * 0.6, cy - r * 1.2);
    cairo_stroke(cr);
  } else if (effect.find("Glass") != std::string_view::npos || effect == "potion") {
    assetgen::draw::roundRect(cr, cx - r * 0.5, cy - r * 0.3, r, r * 1.3, r * 0.3);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - r * 0.18, cy - r, r * 0.36, r * 0.75);
    cairo_fill(cr);
  } else {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, r * 0.25, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void cardFace(cairo_t* cr, const rows::WeaponRow& w, double cw, double ch, bool pressed) {
  const Colour c = categoryColour(w.CATEGORY);
  const double k = pressed ? 0.6 : 1.0;
  assetgen::draw::roundRect(cr, 2, 2, cw - 4, ch - 4, std::min(cw, ch) * 0.12);
  cairo_set_source_rgb(cr, 0.12 * k + 0.1, 0.12 * k + 0.1, 0.16 * k + 0.1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, c.r * k, c.g * k, c.b * k);
  cairo_set_line_width(cr, std::max(2.0, cw * 0.04));
  cairo_stroke(cr);
}

// The top bar's slot and the Punch button's weapon faces: the shape over the short name.
// minSize: the caption's smallest letters, in the picture's pixels.
void buttonCard(cairo_t* cr, const rows::WeaponRow& w, double cw, double ch, bool pressed, double minSize) {
  cardFace(cr, w, cw, ch, pressed);
  const double inner = cw - 2 * (2 + std::max(2.0, cw * 0.04) / 2 + 2);  // inside the frame, 2 clear
  const Caption c = fitCaption(cr, {std::string(w.EQUIP_DISPLAY_NAME)}, std::max(minSize, ch * 0.19), minSize, inner,
                               false);
  const bool two = c.lines.size() > 1;
  shape(cr, w, cw * 0.1, ch * 0.08, cw * 0.8, two ? ch * 0.5 : ch * 0.62);
  writeCaption(cr, c, cw / 2, two ? ch * 0.76 : ch * 0.83);
}

}  // namespace

void assetgen::weapon_drawing::drawWeapon(cairo_t* cr, int id, double x, double y, double w, double h) {
  if (id < 1 || size_t(id) > std::size(rows::WEAPONS)) return;
  shape(cr, rows::WEAPONS[size_t(id - 1)], x, y, w, h);
}

static assetgen::Family weaponPictures("weapon_pictures", [](const assetgen::Context& ctx) {
  const fs::path images = ctx.out / "Images";
  for (const auto& w : rows::WEAPONS) {
    const std::string n = std::to_string(w.id);
    writePicture(images / "WeaponsShop" / ("ItemWeapon_" + n + ".png"), 119, 141,
                 [&](cairo_t* cr, double cw, double ch) {
                   // The shape, then the name under it, in the picture's middle band: the shop
                   // card's two-line title reaches down over the picture's top, and the prize
                   // alert and the prize cards write counts in its corners.
                   cardFace(cr, w, cw, ch, false);
                   shape(cr, w, cw * 0.1, ch * 0.08, cw * 0.8, ch * 0.4);
                   const Caption c = fitCaption(cr, {std::string(w.NAME), std::string(w.EQUIP_DISPLAY_NAME)},
                                                kShopCaptionSize + 2, kShopCaptionSize, cw * 0.86, true);
                   writeCaption(cr, c, cw / 2, ch * 0.62);
                 });
    writePicture(images / "Weapons" / ("UI_DropWeapon" + n + ".png"), 78, 78,
                 [&](cairo_t* cr, double cw, double ch) { buttonCard(cr, w, cw, ch, false, kSlotCaptionSize); });
    for (bool pressed : {false, true})
      writePicture(images / "Weapons" / ((pressed ? "UI_ButtonWeaponOn" : "UI_ButtonWeapon") + n + ".png"), 109,
                   115, [&](cairo_t* cr, double cw, double ch) { buttonCard(cr, w, cw, ch, pressed, kButtonCaptionSize); });
  }

  // The held and thrown picture, in the folder of every fighter that carries the weapon.
  for (const auto& own : rows::CHAR_OWN_WEAPONS) {
    const fs::path folder = ctx.out / "spine-data" / "Characters" / std::string(own.id);
    auto held = [&](int id) {
      const auto& w = rows::WEAPONS[size_t(id - 1)];
      // No writing: the picture turns and mirrors with the hand; its shape and colour tell it.
      writePicture(folder / (std::string(w.FILE_NAME) + ".png"), effects::thrown_pictures::kHeldWeaponSize,
                   effects::thrown_pictures::kHeldWeaponSize,
                   [&](cairo_t* cr, double cw, double ch) { shape(cr, w, 0, 0, cw, ch * 0.8); });
    };
    for (int id : rows::COMMON_WEAPONS) held(id);
    for (int id : own.slots) held(id);
  }
  assetgen::atlas::releaseFontCaches();
});
