/*
 * Paints with cairo and saves the results as PNG files. The write functions create the surface and
 * context, scale the context, and hand it to a caller's drawing, which calls the shape, button and
 * text helpers. Those helpers share no state except the cairo context itself: its current path,
 * source colour, line width and font carry over from one call to the next. So a path must be built
 * before it is filled, and text must be measured before it is placed.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::draw {

// Works by sextants: c is the strongest channel's lead over the weakest, x the middle channel's,
// and m lifts all three. For h = 30, s = v = 1, c is 1, x is 0.5 and m is 0, giving (1, 0.5, 0).
// The hue is not wrapped, so callers keep it within 0 to 360.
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

Colour times(Colour c, double f) { return {std::min(1.0, c.r * f), std::min(1.0, c.g * f), std::min(1.0, c.b * f)}; }

Colour mix(Colour a, Colour b, double f) { return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f}; }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Capped at half the shorter side so that neighbouring corners cannot overlap: a 300 x 46 box
  // asked for radius 30 gets 23 and becomes a pill.
  const double r = std::min({radius, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from any current point to the first
  // corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 ? inner : outer;
    // Y grows downwards, so minus a quarter turn puts the first spike at the top. Five points give
    // ten corners, 36 degrees apart.
    const double a = turn + i * M_PI / points - M_PI / 2;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void fillGradient(cairo_t* cr, double y0, double y1, Colour top, Colour bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  // The path survives the fill because buttonFace strokes its rim along the same path.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

void buttonFace(cairo_t* cr, double w, double h, Colour c, const std::string& label, bool pressed,
                const ButtonLook& look, double textY, double textSize) {
  const double drop = pressed ? look.pressDrop : 0, in = look.inset;
  // Only the box uses drop: its top edge moves down while its bottom edge stays. With h = 60,
  // inset 2 and drop 4 it spans 6 to 58.
  if (look.round) cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - in, 0, 2 * M_PI);
  else roundRect(cr, in, in + drop, w - 2 * in, h - 2 * in - drop, std::min(w, h) * look.corner);
  fillGradient(cr, 0, h, times(c, pressed ? look.pressedTop : look.top),
               times(c, pressed ? look.pressedBottom : look.bottom));
  cairo_set_line_width(cr, look.rimWidth);
  setColour(cr, look.rim ? *look.rim : times(c, look.rimShade));
  cairo_stroke(cr);
  const double sink = pressed ? look.textSink : 0;
  // Half the drop keeps the word centred in the shortened box; sink then shifts it further.
  if (!label.empty())
    centredText(cr, label, w / 2 + sink, (textY < 0 ? h / 2 : textY) + sink + drop / 2,
                textSize > 0 ? textSize : std::min(h * look.textShare, look.textCap), w * look.textWidth,
                pressed ? look.pressedText : look.text);
  if (pressed && look.onMark) centredText(cr, "ON", w - look.onRight, look.onY, 9, 24, {1, 1, 0.6});
}

void showText(cairo_t* cr, const std::string& text) { cairo_show_text(cr, text.c_str()); }

void textPath(cairo_t* cr, const std::string& text) { cairo_text_path(cr, text.c_str()); }

double fitText(cairo_t* cr, const std::string& text, double size, double maxW, cairo_text_extents_t& e, Fit fit) {
  if (fit == Fit::Scale) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.width > maxW && e.width > 0) {
      size *= maxW / e.width;
      cairo_set_font_size(cr, size);
      cairo_text_extents(cr, text.c_str(), &e);
    }
    return size;
  }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // The size is tested before each step, so text may still be wider than maxW once size reaches 6
  // or less.
  for (;;) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.width <= maxW || size <= 6) break;
    size -= 1;
  }
  return size;
}

void fitBold(cairo_t* cr, const std::string& text, double size, double maxW, cairo_text_extents_t& e) {
  fitText(cr, text, size, maxW, e, Fit::Step);
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Fit fit) {
  cairo_text_extents_t e;
  fitText(cr, text, size, maxW, e, fit);
  // The bearings run from the pen position to the ink's edge, so subtracting them centres the ink
  // itself. With width 40, x_bearing 2 and cx 100 the pen starts at 78 and the ink covers 80 to
  // 120.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  showText(cr, text);
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Colour c,
                 Fit fit) {
  setColour(cr, c);
  centredText(cr, text, cx, cy, size, maxW, fit);
}

void outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Colour fill,
                  const Outline& outline, Fit fit) {
  cairo_text_extents_t e;
  const double fitted = fitText(cr, text, size, maxW, e, fit);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  textPath(cr, text);
  setColour(cr, outline.ink, outline.alpha);
  cairo_set_line_width(
      cr, std::max(outline.minWidth, outline.width + outline.perSize * fitted + outline.perHeight * e.height));
  if (outline.roundJoins) cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Stroked before the fill, which then covers the inner half of the line and leaves the letters
  // their full weight.
  cairo_stroke_preserve(cr);
  setColour(cr, fill);
  cairo_fill(cr);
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
  // Released before the status check so that a failed write does not leak the surface.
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
  // The drawing runs twice, so it must paint the same thing each time.
  writePng(file, w, h, 1, draw);
  writePng(file.parent_path() / (file.stem().string() + "@2x" + file.extension().string()), w, h, 2, draw);
}

}  // namespace assetgen::draw
