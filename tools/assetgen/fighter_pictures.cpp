// Stand-in pictures the fighter and its neighbours name outside the atlases: the tag
// switch's claw and black hole, the player indicator's arrow and floor aura, and SANTA's
// two speech bubbles. Each is drawn at the size the fighter shows it at.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "family.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

void writePicture(const fs::path& path, int w, int h, const std::function<void(cairo_t*)>& draw) {
  fs::create_directories(path.parent_path());
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const cairo_status_t st = cairo_surface_write_to_png(s, path.string().c_str());
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
}

// The arcade claw: a long cable from the top, a hub and three hooked fingers at the bottom,
// where its anchor is.
void claw(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
  cairo_rectangle(cr, 46, 0, 8, 300);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.85, 0.2, 0.25);
  cairo_arc(cr, 50, 310, 22, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.75, 0.75, 0.8);
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double dx : {-1.0, 0.0, 1.0}) {
    cairo_move_to(cr, 50 + dx * 12, 325);
    cairo_curve_to(cr, 50 + dx * 40, 345, 50 + dx * 44, 370, 50 + dx * 22, 380);
    cairo_stroke(cr);
  }
}

// The black hole: a dark core in a violet swirl, turning visibly when rotated.
void blackHole(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_radial(250, 250, 30, 250, 250, 248);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 0.25, 0.05, 0.4, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 0.8, 0.55, 0.2, 0.85, 0.5);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.3, 0.9, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 250, 250, 248, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgba(cr, 0.9, 0.8, 1, 0.7);
  cairo_set_line_width(cr, 6);
  for (int arm = 0; arm < 4; ++arm) {
    const double a0 = arm * kPi / 2;
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
      const double t = i / 40.0, r = 60 + 170 * t, a = a0 + 2.2 * t;
      const double x = 250 + r * std::cos(a), y = 250 + r * std::sin(a);
      i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
  }
}

void arrow(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 0.85, 0.1);
  cairo_move_to(cr, 4, 4);
  cairo_line_to(cr, 90, 4);
  cairo_line_to(cr, 47, 75);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.5, 0.3, 0);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void floorAura(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 129.5, 23);
  cairo_scale(cr, 127, 21);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.3, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// A comic speech bubble with its word, the tail towards the speaker at the bottom left.
void bubble(cairo_t* cr, int w, int h, const char* word) {
  const double rx = w * 0.45, ry = h * 0.36, cx = w * 0.5, cy = h * 0.42;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_move_to(cr, w * 0.3, h * 0.7);
  cairo_line_to(cr, w * 0.12, h * 0.97);
  cairo_line_to(cr, w * 0.45, h * 0.76);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // A row of marks stands for the word, one per letter, so no font is needed.
  cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
  const int marks = static_cast<int>(std::string(word).size());
  const double step = rx * 1.4 / marks;
  for (int k = 0; k < marks; ++k) {
    if (word[k] == ' ') continue;
    cairo_rectangle(cr, cx - rx * 0.7 + k * step + step * 0.15, cy - ry * 0.3, step * 0.7, ry * 0.6);
  }
  cairo_fill(cr);
}

const assetgen::Family kFighterPictures("fighter_pictures", [](const assetgen::Context& ctx) {
  writePicture(ctx.out / "Images/Effect/dingdong-picker.png", 100, 384, claw);
  writePicture(ctx.out / "Images/Effect/blackhole.png", 500, 500, blackHole);
  writePicture(ctx.out / "Images/Game/tag_indicator.png", 94, 79, arrow);
  writePicture(ctx.out / "Images/Game/aura_indicator.png", 259, 46, floorAura);
  writePicture(ctx.out / "spine-data/Characters/SANTA/Fx_ComicBubble4.png", 469, 322,
               [](cairo_t* cr) { bubble(cr, 469, 322, "OH NO!"); });
  writePicture(ctx.out / "spine-data/Characters/SANTA/Fx_ComicBubble5.png", 424, 378,
               [](cairo_t* cr) { bubble(cr, 424, 378, "HO HO HO"); });
});

}  // namespace
