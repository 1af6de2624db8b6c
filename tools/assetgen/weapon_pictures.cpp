// Stand-in weapon pictures named by the catalogue: the shop card, the top bar's slot
// picture, the Punch button's two weapon faces, and the picture each fighter holds and
// throws (in that fighter's folder). Each shows a shape of the weapon's kind, and its name
// where the picture never mirrors.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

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


// A white name in the selected face, shrunk to fit, on a dark outline.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth) {
  assetgen::draw::outlinedText(cr, text, cx, cy, size, maxWidth, {1, 1, 1}, assetgen::draw::kNameOutline,
                               assetgen::draw::Fit::Scale);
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

void card(cairo_t* cr, const rows::WeaponRow& w, double cw, double ch, bool pressed, bool caption = true) {
  const Colour c = categoryColour(w.CATEGORY);
  const double k = pressed ? 0.6 : 1.0;
  assetgen::draw::roundRect(cr, 2, 2, cw - 4, ch - 4, std::min(cw, ch) * 0.12);
  cairo_set_source_rgb(cr, 0.12 * k + 0.1, 0.12 * k + 0.1, 0.16 * k + 0.1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, c.r * k, c.g * k, c.b * k);
  cairo_set_line_width(cr, std::max(2.0, cw * 0.04));
  cairo_stroke(cr);
  shape(cr, w, cw * 0.1, ch * 0.08, cw * 0.8, ch * 0.62);
  if (caption) label(cr, std::string(w.EQUIP_DISPLAY_NAME), cw / 2, ch * 0.84, ch * 0.13, cw * 0.86);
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
                   // Screens write the count at the card's lower right: the name stands at the top only.
                   card(cr, w, cw, ch, false, false);
                   label(cr, std::string(w.NAME), cw / 2, ch * 0.08 + 6, ch * 0.08, cw * 0.86);
                 });
    writePicture(images / "Weapons" / ("UI_DropWeapon" + n + ".png"), 78, 78,
                 [&](cairo_t* cr, double cw, double ch) { card(cr, w, cw, ch, false); });
    for (bool pressed : {false, true})
      writePicture(images / "Weapons" / ((pressed ? "UI_ButtonWeaponOn" : "UI_ButtonWeapon") + n + ".png"), 109,
                   115, [&](cairo_t* cr, double cw, double ch) { card(cr, w, cw, ch, pressed); });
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
