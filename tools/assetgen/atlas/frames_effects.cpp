// Effect sequences, the rage aura, confetti and debris. A sequence's frames read as a motion
// (growing, turning, fading) from the frame's place in it, so one shown out of order still
// shows where it belongs.
#include <cmath>
#include <array>
#include <cstdint>
#include <vector>

#include "atlas/frames.h"

namespace assetgen::atlas {

using namespace frame_art;

namespace {

// A small fixed random stream, so the clouds' puffs sit the same on every run.
struct Dice {
  uint32_t s;
  explicit Dice(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  double next() {
    s = s * 1664525u + 1013904223u;
    return double(s >> 8) / double(1u << 24);
  }
};

double fadeLate(double t, double from = 0.5) { return t <= from ? 1.0 : std::max(0.15, 1 - (t - from) / (1 - from) * 0.85); }

// A spiky burst: a glow, then outer and inner stars.
void burst(cairo_t* cr, double cx, double cy, double r, int points, Rgb outer, Rgb inner, double turn, double alpha) {
  // The glow as two flat translucent discs: soft enough, and quick to write.
  for (double k : {0.9, 0.65}) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * k, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, inner.r, inner.g, inner.b, 0.22 * alpha);
    cairo_fill(cr);
  }
  starPath(cr, cx, cy, r * 0.95, r * 0.45, points, turn);
  cairo_set_source_rgba(cr, outer.r, outer.g, outer.b, alpha);
  cairo_fill(cr);
  starPath(cr, cx, cy, r * 0.6, r * 0.28, points, turn + M_PI / points);
  cairo_set_source_rgba(cr, inner.r, inner.g, inner.b, alpha);
  cairo_fill(cr);
}

// A cloud of round puffs filling an ellipse (rx, ry), cartoon style: each puff a flat disc with
// a lighter cap up and to the left. Flat colours keep the sheets small and quick to write.
void cloud(cairo_t* cr, double cx, double cy, double rx, double ry, int puffs, Rgb c, double alpha, uint32_t seed) {
  Dice d(seed);
  const Rgb light = scaled(c, 1.18);
  // Drawn whole, then laid on at one alpha: the puffs join into one soft silhouette.
  cairo_push_group(cr);
  std::vector<std::array<double, 3>> discs;
  for (int i = 0; i < puffs; ++i) {
    const double a = (i + 0.6 * d.next()) * 2 * M_PI / puffs, k = (0.25 + 0.75 * std::sqrt(d.next())) * 0.6;
    discs.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k, std::min(rx, ry) * (0.3 + 0.25 * d.next())});
  }
  cairo_new_path(cr);
  for (const auto& [px, py, pr] : discs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
  }
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_fill(cr);
  for (const auto& [px, py, pr] : discs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, px - pr * 0.25, py - pr * 0.25, pr * 0.55, 0, 2 * M_PI);
  }
  cairo_set_source_rgb(cr, light.r, light.g, light.b);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// A fireball: hot in the middle, red at the edge, with smoke coming in as it ages.
void fireball(cairo_t* cr, double cx, double cy, double rx, double ry, double t, uint32_t seed) {
  const double a = fadeLate(t, 0.55);
  const Rgb smoke{0.35, 0.32, 0.32};
  if (t > 0.3) cloud(cr, cx, cy - ry * 0.1, rx, ry, 14, smoke, 0.75 * std::min(1.0, (t - 0.3) * 3), seed + 7);
  cloud(cr, cx, cy, rx * (1 - 0.3 * t), ry * (1 - 0.3 * t), 16, mix({1, 0.45, 0.08}, {0.7, 0.15, 0.05}, t), a, seed);
  cloud(cr, cx, cy, rx * 0.6 * (1 - 0.5 * t), ry * 0.6 * (1 - 0.5 * t), 10, {1, 0.9, 0.45}, a, seed + 3);
}

uint32_t nameSeed(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h & 0xffff;
}

}  // namespace

std::string drawEffectFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h) {
  const std::string& n = pic.name;
  const std::string fam = familyOf(n);
  const double t = progress(pic), cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2;
  const uint32_t seed = nameSeed(fam);

  if (fam == "aura_front" || fam == "aura_back") {
    // The rage glow: flames rising from the fighter's feet, tall at his sides and low in the
    // middle, so in front of him they leave his body readable; behind him they fill in. Each
    // tongue fades out upward, and they sway and change height frame by frame.
    const bool front = fam == "aura_front";
    const int tongues = front ? 9 : 11;
    for (int i = 0; i < tongues; ++i) {
      const double u = double(i) / (tongues - 1) * 2 - 1;  // -1 left .. 1 right
      const double side = std::fabs(u), phase = t * 2 * M_PI + i * 1.9;
      const double height = h * (front ? 0.25 + 0.7 * side * side : 0.55 + 0.4 * side) * (0.85 + 0.15 * std::sin(phase));
      const double half = w / tongues * (front ? 0.75 : 0.95), bx = cx + u * (w / 2 - half), by = y + h;
      const double sway = half * 0.6 * std::sin(phase * 0.7);
      cairo_new_path(cr);
      cairo_move_to(cr, bx - half, by);
      cairo_curve_to(cr, bx - half, by - height * 0.5, bx + sway - half * 0.3, by - height * 0.8, bx + sway, by - height);
      cairo_curve_to(cr, bx + sway + half * 0.3, by - height * 0.8, bx + half, by - height * 0.5, bx + half, by);
      cairo_close_path(cr);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, by, 0, by - height);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.35, 0.05, 0.08);  // soft where it meets the ground
      cairo_pattern_add_color_stop_rgba(g, 0.12, 1, 0.35, 0.05, front ? 0.5 : 0.6);
      cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.6, 0.1, front ? 0.32 : 0.45);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.4, 0);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
    return "aura";
  }
  if (fam == "Fx_EarthExplosion" || fam == "fx_explosion" || fam == "explode") {
    fireball(cr, cx, cy, w / 2, h / 2, t, seed);
    if (fam == "Fx_EarthExplosion") {
      // Clods of earth thrown out.
      Dice d(seed + 11);
      for (int i = 0; i < 7; ++i) {
        const double a = -M_PI * d.next(), k = 0.5 + 0.45 * t;
        cairo_arc(cr, cx + std::cos(a) * w * 0.45 * k, cy + std::sin(a) * h * 0.45 * k, r * 0.06, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.4, 0.25, 0.12, fadeLate(t));
        cairo_fill(cr);
      }
    }
    return "explosion";
  }
  if (fam == "meteor") {
    // A rock with its flaming tail trailing up and back; the rock turns as it falls.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + r * 0.35, cy + r * 0.3);
    cairo_line_to(cr, x + w * 0.05, y + h * 0.02);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.45);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy, x, y);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.75, 0.2, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.2, 0.05, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_translate(cr, cx + r * 0.1, cy + r * 0.3);
    cairo_rotate(cr, t * M_PI);
    starPath(cr, 0, 0, r * 0.42, r * 0.34, 7);
    cairo_set_source_rgb(cr, 0.45, 0.32, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, -r * 0.12, -r * 0.08, r * 0.09, 0, 2 * M_PI);
    cairo_arc(cr, r * 0.14, r * 0.1, r * 0.06, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.3, 0.2, 0.15);
    cairo_fill(cr);
    cairo_restore(cr);
    return "meteor";
  }
  if (startsWith(n, "Fx_Damage")) {
    const bool heavy = startsWith(n, "Fx_DamageHeavy"), medium = startsWith(n, "Fx_DamageMedium");
    const double turn = trailingNumber(n) == 2 ? 0.3 : 0;
    burst(cr, cx, cy, r, heavy ? 12 : medium ? 10 : 8, heavy ? Rgb{0.9, 0.1, 0.08} : Rgb{1, 0.45, 0.1}, {1, 0.95, 0.6}, turn, 1);
    return "impact";
  }
  if (fam == "fx_hit" || fam == "fx_Specialmovehit") {
    const bool special = fam == "fx_Specialmovehit";
    burst(cr, cx, cy, r, special ? 14 : 9, special ? Rgb{1, 0.7, 0.1} : Rgb{1, 0.85, 0.3}, {1, 1, 0.9}, 0.2, 1);
    return "spark";
  }
  if (fam == "fx_punch") {
    // The punch flash grows and turns, brightest in the middle of the run, then thins out.
    burst(cr, cx, cy, r, 8, {1, 0.95, 0.5}, {1, 1, 1}, t * 0.8, fadeLate(t, 0.6));
    return "punch_flash";
  }
  if (fam == "Fx_Impact") {
    // Rings spreading from the point hit.
    const int k = trailingNumber(n);
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r * (0.3 + 0.22 * i + 0.08 * k), 0, 2 * M_PI);
      cairo_set_line_width(cr, r * 0.07);
      cairo_set_source_rgba(cr, 1, 0.9, 0.5, 0.85 - 0.25 * i);
      cairo_stroke(cr);
    }
    burst(cr, cx, cy, r * 0.35, 8, {1, 0.8, 0.3}, {1, 1, 1}, k * 0.2, 1);
    return "impact";
  }
  if (fam == "Fx_Guard") {
    // A blue shield flash: an arc of light with a bright rim.
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 0.3, cy, r * 0.92, -1.1, 1.1);
    cairo_arc_negative(cr, cx - r * 0.45, cy, r * 0.7, 1.0, -1.0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.45, 0.75, 1, 0.75);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.05);
    cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.95);
    cairo_stroke(cr);
    burst(cr, cx + r * 0.5, cy, r * 0.3, 6, {0.6, 0.85, 1}, {1, 1, 1}, 0, 0.9);
    return "guard_flash";
  }
  if (fam == "fx_powder") {
    // A puff of powder: pale, translucent, spreading and thinning.
    cloud(cr, cx, cy, w / 2, h / 2, 18, {0.95, 0.9, 0.8}, 0.7 * fadeLate(t, 0.3), seed + uint32_t(pic.step));
    return "powder";
  }
  if (fam == "dust") {
    // Dust kicked up along the ground: grows, rises and fades.
    cloud(cr, cx, y + h * (0.65 - 0.1 * t), w / 2, h * 0.4, 14, {0.75, 0.66, 0.52}, 0.85 * fadeLate(t, 0.35), seed);
    return "dust";
  }
  if (fam == "Fx_Smoke") {
    cloud(cr, cx, cy, w / 2, h / 2, 16, mix({0.45, 0.43, 0.45}, {0.7, 0.7, 0.72}, t), 0.8 * fadeLate(t, 0.4), seed + 5);
    return "smoke";
  }
  if (fam == "Fx_CredBar" || fam == "Fx_RageBar") {
    // A glint running along the bar from left to right.
    const double gx = x + w * (0.1 + 0.8 * t);
    cairo_pattern_t* g = cairo_pattern_create_linear(gx - w * 0.15, 0, gx + w * 0.15, 0);
    const Rgb c = fam == "Fx_CredBar" ? Rgb{1, 0.9, 0.4} : Rgb{1, 0.6, 0.3};
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    rounded(cr, x, y + h * 0.1, w, h * 0.8, h * 0.4);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return "bar_glint";
  }
  if (fam == "fx_convetti") {
    // Confetti pieces, one colour each, so a shower of them is many-coloured.
    static const Rgb colours[] = {{0.95, 0.2, 0.25}, {1, 0.85, 0.15}, {0.2, 0.5, 1}, {0.2, 0.8, 0.35}, {0.9, 0.35, 0.9}};
    const int k = std::max(1, std::min(5, trailingNumber(n)));
    const Rgb c = colours[k - 1];
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, k * 0.6);
    if (k % 3 == 0) cairo_arc(cr, 0, 0, r * 0.8, 0, 2 * M_PI);
    else cairo_rectangle(cr, -w * 0.42, -h * (k % 2 ? 0.22 : 0.36), w * 0.84, h * (k % 2 ? 0.44 : 0.72));
    cairo_fill(cr);
    cairo_restore(cr);
    return "confetti";
  }
  if (n == "fx_debris1") {
    // A gold coin.
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.15);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.6, 0.42, 0.05);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return "money";
  }
  if (n == "fx_debris2") {
    // A folded green bill.
    rounded(cr, x + 0.5, y + 1.5, w - 1, h - 3, 1.5);
    cairo_set_source_rgb(cr, 0.35, 0.7, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0.12, 0.4, 0.15);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, std::min(w, h) * 0.22, 0, 2 * M_PI);
    cairo_stroke(cr);
    return "money";
  }
  return "";
}

}  // namespace assetgen::atlas
