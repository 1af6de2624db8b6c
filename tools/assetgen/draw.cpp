#include "draw.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::draw {

Colour hsv(double h, double s, double v) {
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  if (h < 60) r = c, g = x;
  else if (h < 120) r = x, g = c;
  else if (h < 180) g = c, b = x;
  else if (h < 240) g = x, b = c;
  else if (h < 300) r = x, b = c;
  else r = c, b = x;
  return {r + m, g + m, b + m};
}

void setColour(cairo_t* cr, Colour c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  const double r = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fitBold(cairo_t* cr, const std::string& text, double size, double maxW, cairo_text_extents_t& e) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  for (;;) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.width <= maxW || size <= 6) break;
    size -= 1;
  }
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Colour c) {
  cairo_text_extents_t e;
  fitBold(cr, text, size, maxW, e);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  setColour(cr, c);
  cairo_show_text(cr, text.c_str());
}

void writePng(const std::filesystem::path& file, int w, int h, double scale, const Drawing& draw) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(w * scale)), int(std::lround(h * scale)));
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const cairo_status_t st = cairo_surface_write_to_png(s, file.string().c_str());
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + file.string());
}

void writePicture(const std::filesystem::path& file, int w, int h,
                  const std::function<void(cairo_t*, double, double)>& draw) {
  writePng(file, w, h, 1, [&](cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    draw(cr, double(w), double(h));
  });
}

void writeBoth(const std::filesystem::path& file, int w, int h, const Drawing& draw) {
  writePng(file, w, h, 1, draw);
  writePng(file.parent_path() / (file.stem().string() + "@2x" + file.extension().string()), w, h, 2, draw);
}

}  // namespace assetgen::draw
