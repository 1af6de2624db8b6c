// Stand-in pictures of the fight's controls and HUD: the stick's knob, the guard button, the
// dizzy smasher and its glow, the top bar with its health and rage bars and their masks, the
// gesture pictures of the instruction lines, the banner's Next button, the pause screen's
// buttons, and the move list's background, Back button and row. Names and sizes come from
// the game's own table; each is drawn at its size in points with an "@2x" twin.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/controls_pictures.h"
#include "draw.h"
#include "family.h"

namespace fs = std::filesystem;
namespace pics = controls_pictures;
using assetgen::draw::Colour;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;
using assetgen::draw::writeBoth;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A HUD button: a dark rim around a coloured face; the pressed twin is sunk and darker.
const assetgen::draw::ButtonLook kHudButton{.corner = 0.28,
                                            .top = 1.15,
                                            .pressedTop = 1.15 * 0.65,
                                            .rim = Colour{0.08, 0.08, 0.1},
                                            .textShare = 0.4,
                                            .textCap = 30,
                                            .textWidth = 0.82};

void hudButton(cairo_t* cr, double w, double h, Colour c, const std::string& text, bool pressed, bool round) {
  assetgen::draw::ButtonLook look = kHudButton;
  look.round = round;
  assetgen::draw::buttonFace(cr, w, h, c, text, pressed, look);
}

void buttonPair(const fs::path& out, const pics::Picture& normal, const pics::Picture& pressed, Colour c,
                const std::string& text, bool round = false) {
  writeBoth(out, normal, [&](cairo_t* cr) { hudButton(cr, normal.w, normal.h, c, text, false, round); });
  writeBoth(out, pressed, [&](cairo_t* cr) { hudButton(cr, pressed.w, pressed.h, c, text, true, round); });
}

// An arrow from (x0, y0) to (x1, y1) with a head at the end.
void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  const double a = std::atan2(y1 - y0, x1 - x0), head = width * 2.2;
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1 - std::cos(a) * head * 0.6, y1 - std::sin(a) * head * 0.6);
  cairo_stroke(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x1 - std::cos(a - 0.5) * head, y1 - std::sin(a - 0.5) * head);
  cairo_line_to(cr, x1 - std::cos(a + 0.5) * head, y1 - std::sin(a + 0.5) * head);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A gesture: a stick ring with the finger's path through the named points (x, y in -1..1).
void gesture(cairo_t* cr, double w, double h, const std::vector<std::pair<double, double>>& path, bool curved) {
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  setColour(cr, {0.1, 0.1, 0.12}, 0.55);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, {1, 1, 1}, 0.8);
  cairo_stroke(cr);
  setColour(cr, {1.0, 0.82, 0.15});
  auto at = [&](size_t i) { return std::pair<double, double>{cx + path[i].first * r * 0.75, cy + path[i].second * r * 0.75}; };
  if (curved && path.size() == 2) {
    auto [x0, y0] = at(0);
    auto [x1, y1] = at(1);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0, y0 - r * 0.9, x1, y1 - r * 0.9, x1, y1 - r * 0.2);
    cairo_stroke(cr);
    arrow(cr, x1, y1 - r * 0.3, x1 + r * 0.05, y1 + r * 0.05, 7);
    return;
  }
  if (path.size() < 3) {
    cairo_arc(cr, at(0).first, at(0).second, 6, 0, 2 * kPi);
    cairo_fill(cr);
    arrow(cr, at(0).first, at(0).second, at(1).first, at(1).second, 7);
    return;
  }
  // A roll: every direction it passes through as an arrow pointing that way from the centre,
  // joined in their order by a trail round the ring that ends in a head.
  std::vector<double> angles;
  for (const auto& [px, py] : path)
    if (std::hypot(px, py) > 0.1) angles.push_back(std::atan2(py, px));
  const double trail = r * 0.86;
  setColour(cr, {1, 1, 1}, 0.75);
  cairo_set_line_width(cr, 3);
  for (size_t i = 1; i < angles.size(); ++i) {
    double a0 = angles[i - 1], a1 = angles[i];
    while (a1 - a0 > kPi) a1 -= 2 * kPi;
    while (a0 - a1 > kPi) a1 += 2 * kPi;
    cairo_new_path(cr);
    if (a1 >= a0) cairo_arc(cr, cx, cy, trail, a0, a1);
    else cairo_arc_negative(cr, cx, cy, trail, a0, a1);
    cairo_stroke(cr);
    if (i + 1 == angles.size()) {
      const double side = a1 >= a0 ? 1 : -1, tx = -std::sin(a1) * side, ty = std::cos(a1) * side;
      const double ex = cx + std::cos(a1) * trail, ey = cy + std::sin(a1) * trail;
      arrow(cr, ex - tx * 8, ey - ty * 8, ex + tx * 3, ey + ty * 3, 3);
    }
  }
  setColour(cr, {1.0, 0.82, 0.15});
  for (double a : angles)
    arrow(cr, cx + std::cos(a) * r * 0.12, cy + std::sin(a) * r * 0.12, cx + std::cos(a) * r * 0.66,
          cy + std::sin(a) * r * 0.66, 6);
}

// A bar's face: a glossy horizontal gradient between two colours.
void barFace(cairo_t* cr, double w, double h, Colour a, Colour b) {
  roundRect(cr, 1, 1, w - 2, h - 2, h * 0.35);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  roundRect(cr, 4, 3, w - 8, h * 0.3, h * 0.15);
  setColour(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
}

// A mask: white where the bar shows.
void whole(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  setColour(cr, {1, 1, 1});
  cairo_fill(cr);
}

}  // namespace

static assetgen::Family controlsPictures("controls_pictures", [](const assetgen::Context& ctx) {
  const fs::path& out = ctx.out;
  const Colour red{0.82, 0.16, 0.14}, blue{0.2, 0.42, 0.85}, green{0.18, 0.62, 0.25}, grey{0.45, 0.47, 0.52},
      orange{0.95, 0.5, 0.1};

  // ---- Touch controls ----
  writeBoth(out, pics::kKnob, [](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_radial(26, 24, 4, 32, 32, 31);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.58, 0.65);
    cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2);
    setColour(cr, {0.2, 0.2, 0.25});
    cairo_stroke(cr);
  });
  buttonPair(out, pics::kGuard, pics::kGuardOn, blue, "BLOCK", true);
  writeBoth(out, pics::kGlow, [](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 197.5, 95.5);
    cairo_scale(cr, 197.5, 95.5);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0.2, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.3, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  });
  buttonPair(out, pics::kSmasher, pics::kSmasherOn, red, "TAP TO WAKE UP!");

  // ---- Top bar ----
  writeBoth(out, pics::kBar, [](cairo_t* cr) {
    // A dark strip with a socket for each avatar and the pause button between the bars.
    cairo_move_to(cr, 0, 0), cairo_line_to(cr, 960, 0), cairo_line_to(cr, 960, 120);
    cairo_curve_to(cr, 700, 105, 260, 105, 0, 120);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 120);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.08, 0.08, 0.12, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.18, 0.25, 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (double x : {78.0, 882.0}) {
      cairo_arc(cr, x, 78, 68, 0, 2 * kPi);
      setColour(cr, {0.85, 0.65, 0.15});
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
    }
    for (double x : {281.0, 681.0}) {
      roundRect(cr, x - 150, 20, 300, 46, 14);
      setColour(cr, {0, 0, 0}, 0.6);
      cairo_fill(cr);
    }
  });
  writeBoth(out, pics::kHealthBar, [](cairo_t* cr) { barFace(cr, 293, 39, {0.95, 0.85, 0.15}, {0.25, 0.8, 0.2}); });
  writeBoth(out, pics::kHealthMask, [](cairo_t* cr) { whole(cr, 293, 39); });
  writeBoth(out, pics::kRageBar, [](cairo_t* cr) { barFace(cr, 197, 16, {0.2, 0.5, 1.0}, {0.9, 0.2, 0.9}); });
  writeBoth(out, pics::kRageMask, [](cairo_t* cr) { whole(cr, 197, 16); });

  // ---- Gestures ----
  using P = std::vector<std::pair<double, double>>;
  const P paths[] = {
      {{0.6, 0}, {-0.9, 0}},                      // Backward
      {{-0.6, 0}, {0.9, 0}},                      // Forward
      {{0, 0.6}, {0, -0.9}},                      // Jump
      {{-0.6, 0.3}, {0.6, 0.3}},                  // Flip (curved)
      // A roll passes through the diagonal between two directions (0.6, 0.6 is down-forward),
      // so Down, Down-Forward, Forward reads as a roll round the ring, not a jump across it.
      {{0, 0}, {0, 0.85}, {0.6, 0.6}, {0.85, 0}},                 // Center-Down-Forward
      {{0, 0}, {0, 0.85}, {-0.6, 0.6}, {-0.85, 0}},               // Center-Down-Backward
      {{0, 0}, {0.85, 0}, {0.6, 0.6}, {0, 0.85}},                 // Center-Forward-Down
      {{0, 0.85}, {0.6, 0.6}, {0.85, 0}},                         // Down-Forward
      {{-0.85, 0}, {-0.6, 0.6}, {0, 0.85}, {0.6, 0.6}, {0.85, 0}},  // Backward-Down-Forward
  };
  for (size_t i = 0; i < pics::kGestures.size(); ++i) {
    const auto& g = pics::kGestures[i];
    writeBoth(out, g.picture, [&, i](cairo_t* cr) { gesture(cr, g.picture.w, g.picture.h, paths[i], g.name == "Flip"); });
  }

  // ---- Banner, pause screen, move list ----
  writeBoth(out, pics::kNext, [&](cairo_t* cr) { hudButton(cr, pics::kNext.w, pics::kNext.h, green, "NEXT >", false, false); });
  const char* pauseLabels[] = {"RESUME", "EQUIPMENT", "MOVE LIST", "RESTART", "FORFEIT"};
  const Colour pauseColours[] = {green, orange, blue, grey, red};
  for (size_t i = 0; i < pics::kPauseButtons.size(); ++i)
    buttonPair(out, pics::kPauseButtons[i].normal, pics::kPauseButtons[i].pressed, pauseColours[i], pauseLabels[i]);
  buttonPair(out, pics::kSettings, pics::kSettingsOn, grey, "SETTINGS");

  writeBoth(out, pics::kMenuBackground, [](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 768);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.12, 0.1, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.4, 0.15, 0.2);
    cairo_rectangle(cr, 0, 0, 1136, 768);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A skyline along the bottom.
    setColour(cr, {0.06, 0.05, 0.1});
    for (int i = 0; i < 14; ++i) {
      const double bw = 60 + (i * 37) % 50, bh = 120 + (i * 53) % 160;
      cairo_rectangle(cr, i * 84.0 - 10, 768 - bh, bw, bh);
    }
    cairo_fill(cr);
  });
  for (bool pressed : {false, true})
    writeBoth(out, pressed ? pics::kBackClick : pics::kBack, [pressed](cairo_t* cr) {
      const double sink = pressed ? 1 : 0;
      cairo_arc(cr, 37.5, 37.5, 34, 0, 2 * kPi);
      setColour(cr, pressed ? Colour{0.6, 0.45, 0.05} : Colour{0.9, 0.7, 0.1});
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 4);
      setColour(cr, {0.2, 0.1, 0});
      cairo_stroke(cr);
      arrow(cr, 54 + sink, 37.5 + sink, 18 + sink, 37.5 + sink, 8);
    });
  writeBoth(out, pics::kRow, [](cairo_t* cr) {
    roundRect(cr, 2, 2, 487, 54, 12);
    setColour(cr, {0.96, 0.93, 0.85});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {0.55, 0.4, 0.15});
    cairo_stroke(cr);
  });
});
