// Stand-in character pictures named by the roster: avatars, name pictures, full-body poses,
// biography photos and share pictures. Each shows the character's name and a figure in its
// own colours, so a screen that picks the wrong one is easy to spot.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "atlas/builder.h"
#include "draw.h"
#include "family.h"
#include "roster_drawing.h"
#include "menus/menu_pictures.h"
#include "src/fighter/character_data.h"
#include "src/fighter/character_data_rows.h"

namespace fs = std::filesystem;
namespace rows = character_data::rows;

namespace {

using assetgen::draw::Colour;
using assetgen::draw::writePicture;
constexpr auto hue = assetgen::draw::hsv;

// Two colours per character, spread around the hue circle by asset index.
Colour mainColour(int index) { return hue(std::fmod(index * 47.0, 360.0), 0.75, 0.85); }
Colour accentColour(int index) { return hue(std::fmod(index * 47.0 + 180.0, 360.0), 0.6, 0.55); }

void set(cairo_t* cr, Colour c, double a = 1) { assetgen::draw::setColour(cr, c, a); }


// Text centred at (cx, cy) in the selected face, shrunk to fit `maxWidth`, on a dark outline.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
           Colour fill = {1, 1, 1}) {
  assetgen::draw::outlinedText(cr, text, cx, cy, size, maxWidth, fill, assetgen::draw::kNameOutline,
                               assetgen::draw::Fit::Scale);
}

// A face: head disc in the main colour with accent hair and two eyes.
void face(cairo_t* cr, double cx, double cy, double r, int index) {
  set(cr, mainColour(index));
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  set(cr, accentColour(index));
  cairo_arc(cr, cx, cy, r, M_PI * 1.05, M_PI * 1.95);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  for (double dx : {-0.35, 0.35}) {
    cairo_arc(cr, cx + dx * r, cy + 0.1 * r, r * 0.12, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// A standing figure filling the box: head, torso, arms and legs.
void figure(cairo_t* cr, double x, double y, double w, double h, int index) {
  const double cx = x + w / 2, head = std::min(w * 0.22, h * 0.1);
  face(cr, cx, y + head * 1.1, head, index);
  set(cr, accentColour(index));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, std::max(2.0, w * 0.09));
  const double shoulder = y + head * 2.5, hip = y + h * 0.58;
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * w * 0.16, shoulder);
    cairo_line_to(cr, cx + side * w * 0.38, y + h * 0.45);
    cairo_move_to(cr, cx + side * w * 0.08, hip);
    cairo_line_to(cr, cx + side * w * 0.2, y + h * 0.97);
  }
  cairo_stroke(cr);
  set(cr, mainColour(index));
  cairo_rectangle(cr, cx - w * 0.17, shoulder - head * 0.2, w * 0.34, hip - shoulder + head * 0.2);
  cairo_fill(cr);
}

void backdrop(cairo_t* cr, double w, double h, int index) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  const Colour a = accentColour(index), b = mainColour(index);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r * 0.6, a.g * 0.6, a.b * 0.6);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r * 0.5, b.g * 0.5, b.b * 0.5);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void avatar(const fs::path& path, int size, const rows::AssetRow& r) {
  writePicture(path, size, size, [&](cairo_t* cr, double w, double h) {
    backdrop(cr, w, h, r.index);
    face(cr, w / 2, h * 0.42, w * 0.3, r.index);
    label(cr, std::string(r.shortName), w / 2, h * 0.86, h * 0.14, w * 0.92);
  });
}

}  // namespace

bool assetgen::drawAvatarAt(cairo_t* cr, double x, double y, double w, double h, int assetIndex) {
  for (const auto& r : rows::ASSETS) {
    if (r.index != assetIndex) continue;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    backdrop(cr, w, h, r.index);
    face(cr, w / 2, h * 0.42, w * 0.3, r.index);
    label(cr, std::string(r.shortName), w / 2, h * 0.86, h * 0.14, w * 0.92);
    cairo_restore(cr);
    return true;
  }
  return false;
}

static assetgen::Family rosterPictures("roster_pictures", [](const assetgen::Context& ctx) {
  const fs::path out = ctx.out / "Images";
  for (const auto& r : rows::ASSETS) {
    const std::string n = std::to_string(r.index);
    const std::string name(r.id);
    avatar(out / "Menu" / ("new_UI_AvatarChara" + n + ".png"), 148, r);
    for (auto id : rows::FILE_AVATAR_IDS)
      if (id == r.id) avatar(out / "Game" / ("UI_AvatarChara" + n + ".png"), 126, r);

    writePicture(out / "Char_Ending" / ("big_" + n + ".png"), r.W, r.H, [&](cairo_t* cr, double w, double h) {
      figure(cr, w * 0.1, h * 0.04, w * 0.8, h * 0.92, r.index);
      // On the chest: alerts lay their buttons and the rewards picture over the lower half.
      label(cr, name, w / 2, h * 0.3, w * 0.12, w * 0.9);
    });
    // Biography photos sit on the 573 x 238 board, inside its frame.
    writePicture(out / "Char_Bio" / ("photo_char" + n + ".jpg"), int(menu_pictures::kBioPhotoW),
                 int(menu_pictures::kBioPhotoH), [&](cairo_t* cr, double w, double h) {
      backdrop(cr, w, h, r.index);
      figure(cr, w * 0.05, h * 0.08, h * 0.5, h * 0.9, r.index);
      label(cr, name, w * 0.62, h / 2, h * 0.16, w * 0.6);
    });
    // Share pictures match the 612-point square of the final-blow capture.
    const fs::path share = out / "Share" / (n + ".jpg");
    writePicture(share, 612, 612, [&](cairo_t* cr, double w, double h) {
      backdrop(cr, w, h, r.index);
      figure(cr, w * 0.25, h * 0.08, w * 0.5, h * 0.75, r.index);
      label(cr, name, w / 2, h * 0.9, h * 0.07, w * 0.9);
    });
    fs::copy_file(share, out / "Share" / (n + ".igo"), fs::copy_options::overwrite_existing);
  }

  for (const auto& r : rows::NAME_IMAGES) {
    int index = 0;
    for (const auto& a : rows::ASSETS)
      if (a.id == r.id) index = a.index;
    writePicture(out / "Menu" / ("textName" + std::to_string(index) + ".png"), r.W, r.H,
                 [&](cairo_t* cr, double w, double h) { label(cr, std::string(r.id), w / 2, h / 2, h * 0.7, w * 0.96,
                                                              mainColour(index)); });
  }
  writePicture(out / "Menu" / fs::path(std::string(rows::TEAM_NAME_IMAGE)).filename(), rows::TEAM_NAME_W,
               rows::TEAM_NAME_H,
               [&](cairo_t* cr, double w, double h) { label(cr, std::string(character_data::TEAM_ID), w / 2, h / 2, h * 0.7, w * 0.96,
                                                            mainColour(10)); });
  assetgen::atlas::releaseFontCaches();
});
