// Stand-in pictures of the demonstration scene: a ball and a panel (each with an "@2x"
// twin drawn at twice the size) and a tiny spark sheet of four 32 x 32 frames in a row,
// with its frame table beside it.
#include <cairo.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "draw.h"
#include "family.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Both resolutions: "name.png" and "name@2x.png".
void writeBoth(const fs::path& dir, const std::string& name, int w, int h, const assetgen::draw::Drawing& draw) {
  assetgen::draw::writeBoth(dir / (name + ".png"), w, h, draw);
}

void ball(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_radial(24, 22, 4, 32, 32, 30);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.85, 0.5);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.2, 0.1);
  cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgb(cr, 0.3, 0.05, 0.05);
  cairo_stroke(cr);
}

void panel(cairo_t* cr) {
  const double w = 300, h = 120, r = 18;
  cairo_new_sub_path(cr);
  cairo_arc(cr, w - r - 2, r + 2, r, -kPi / 2, 0);
  cairo_arc(cr, w - r - 2, h - r - 2, r, 0, kPi / 2);
  cairo_arc(cr, r + 2, h - r - 2, r, kPi / 2, kPi);
  cairo_arc(cr, r + 2, r + 2, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.25, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.1, 0.2);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
  cairo_stroke(cr);
}

// Frame i of the spark: a four-pointed star turned a little further each frame.
void spark(cairo_t* cr, int i) {
  cairo_save(cr);
  cairo_translate(cr, 32 * i + 16, 16);
  cairo_rotate(cr, i * kPi / 8);
  cairo_move_to(cr, 0, -14);
  for (int k = 0; k < 8; ++k) {
    double a = -kPi / 2 + (k + 1) * kPi / 4, rad = (k % 2 == 0) ? 4 : 14;
    cairo_line_to(cr, rad * std::cos(a), rad * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.6 + 0.1 * i, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

static assetgen::Family demoPictures("demo_pictures", [](const assetgen::Context& ctx) {
  const fs::path dir = ctx.out / "Images" / "Demo";
  fs::create_directories(dir);
  writeBoth(dir, "ball", 64, 64, ball);
  writeBoth(dir, "panel", 300, 120, panel);
  writeBoth(dir, "spark_sheet", 128, 32, [](cairo_t* cr) {
    for (int i = 0; i < 4; ++i) spark(cr, i);
  });
  std::ofstream table(dir / "spark_sheet.json", std::ios::binary);
  table << "{\"frames\":[";
  for (int i = 0; i < 4; ++i)
    table << (i ? "," : "") << "{\"name\":\"spark" << (i + 1) << "\",\"x\":" << 32 * i
          << ",\"y\":0,\"width\":32,\"height\":32}";
  table << "],\"sheetContentWidth\":128,\"sheetContentHeight\":32}\n";
  if (!table) throw std::runtime_error("cannot write spark_sheet.json");
});
