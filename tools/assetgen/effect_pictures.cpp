// Stand-in pictures of the fight effects outside the atlases: the special-move star, the
// title's streaks and debris, the splashes' debris, potion cloud, sledgehammer and light
// saber, the power texts, the crosshair, and the cinematic's earth, speech bubble and comic
// bubbles. Each is drawn at its size in points, with an "@2x" twin, so a person can tell
// what it stands for.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "draw.h"
#include "family.h"

namespace fs = std::filesystem;

namespace {

// Builds a table that pairs an output path and a size with a drawing routine, and paints its
// entries with cairo when the registered family runs. Constructing kEffectPictures puts a
// generator into families(); once called, it walks the list from pictures() and hands the entries
// to writeBoth. The routines keep no state between calls: they work from the context, w and h they
// are given, largely in fractions of the box, with some fixed margins and line widths. Order
// matters inside a routine, because later paint covers earlier paint and a plain fill or stroke
// clears the path, while the _preserve forms keep it for the next step.
constexpr double kPi = 3.14159265358979323846;
using assetgen::draw::Colour;
using assetgen::draw::setColour;

// Centred bold text with a dark outline, shrunk until it fits maxW.
void shout(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Colour fill,
           Colour outline = {0.1, 0.05, 0.05}) {
  // An outline to the fitted size.
  assetgen::draw::outlinedText(cr, text, cx, cy, size, maxW, fill,
                               {.ink = outline, .perHeight = 0.15, .minWidth = 1.5, .roundJoins = true});
}

using assetgen::draw::starPath;

// A jagged shard filling most of a w x h box; `seed` varies the outline.
void shard(cairo_t* cr, double w, double h, int seed, Colour fill, double alpha, Colour edge) {
  // Seeds 1, 2 and 3 give 7, 8 and 6 corners; the seed also turns the shape by 0.7 radians per
  // step, so neighbouring seeds differ in more than corner count.
  const int n = 6 + seed % 3;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n + seed * 0.7;
    // The sine stands in for a random draw, so the same seed gives the same shard on each run. k
    // stays between 0.62 and 0.98, which keeps the corners inside the box. For a 61 x 69 box with
    // seed 1, corner 0 has k of about 0.96 and lands near (52.9, 55.9).
    const double k = 0.62 + 0.36 * std::fabs(std::sin(seed * 1.9 + i * 2.3));
    const double x = w / 2 + std::cos(a) * w / 2 * k, y = h / 2 + std::sin(a) * h / 2 * k;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  setColour(cr, fill, alpha);
  // The path is kept so that the edge follows exactly the outline just filled.
  cairo_fill_preserve(cr);
  setColour(cr, edge);
  // The edge scales with the shorter side, about 3.7 for 61 x 69, and the floor of 1 takes over
  // once that side is under about 17.
  cairo_set_line_width(cr, std::max(1.0, std::min(w, h) * 0.06));
  cairo_stroke(cr);
}

void starBurst(cairo_t* cr, double w, double h) {
  // Soft rays from the centre: the full-screen flash of a special move.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::max(w, h) * 0.55);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.85, 0.3, 0.7);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.1, 0);
  starPath(cr, w / 2, h / 2, std::max(w, h) * 0.55, std::min(w, h) * 0.12, 12);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the pattern after cairo_set_source, so this only gives
  // up ours; without it the pattern would leak.
  cairo_pattern_destroy(g);
}

void streak(cairo_t* cr, double w, double h) {
  // The gradient runs along the width: clear at the left tail, nearly solid by 70% and opaque
  // white at the right.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.95, 0.7, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
  // A wedge that opens to the right. At 110 x 20 the left end is 2 high, from 9 to 11, and the
  // right end takes the full 20.
  cairo_move_to(cr, 0, h * 0.45);
  cairo_line_to(cr, w, 0);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h * 0.55);
  cairo_close_path(cr);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void electric(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, 2, h / 2);
  const int steps = 9;
  // Odd steps go up and even steps go down, so nine steps both start and end on a slanting stroke.
  // The product with w comes first, so the division is done in double. At 225 x 54 the corners are
  // about 24.6 apart.
  for (int i = 1; i <= steps; ++i) cairo_line_to(cr, 2 + (w - 4) * i / steps, i % 2 ? h * 0.15 : h * 0.85);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  setColour(cr, {0.3, 0.8, 1}, 0.5);
  cairo_set_line_width(cr, h * 0.22);
  // One path is stroked twice: a wide half-clear blue for the glow, then a thin pale core on top.
  // Stroking without _preserve here would leave nothing for the core.
  cairo_stroke_preserve(cr);
  setColour(cr, {0.9, 1, 1});
  cairo_set_line_width(cr, h * 0.07);
  cairo_stroke(cr);
}

void sparkleRow(cairo_t* cr, double w, double h) {
  for (int i = 0; i < 5; ++i) {
    // Small and large stars alternate, with radii 0.28 and 0.46 of the height. At 148 x 39 that is
    // 10.9 and 17.9, together just under the 29.6 between centres, so neighbours stay apart; a
    // taller or narrower picture could make them touch.
    const double r = h * (0.28 + 0.18 * (i % 2));
    starPath(cr, w * (0.1 + 0.2 * i), h / 2, r, r * 0.35, 4);
    setColour(cr, {1, 0.95, 0.5}, 0.95);
    cairo_fill(cr);
  }
}

void rock(cairo_t* cr, double w, double h, int seed) { shard(cr, w, h, seed, {0.5, 0.45, 0.4}, 1, {0.25, 0.2, 0.18}); }

void glass(cairo_t* cr, double w, double h, int seed) {
  // The fill is partly clear, so whatever lies behind the glass shows through.
  shard(cr, w, h, seed, {0.75, 0.92, 1}, 0.7, {0.95, 1, 1});
}

void extinguisher(cairo_t* cr, double w, double h, int seed) {
  shard(cr, w, h, seed, {0.85, 0.1, 0.1}, 1, {0.35, 0.05, 0.05});
  // The grey band goes on after the shard and so covers part of its red body.
  setColour(cr, {0.8, 0.8, 0.8});
  cairo_rectangle(cr, w * 0.35, h * 0.4, w * 0.3, h * 0.15);
  cairo_fill(cr);
}

void potion(cairo_t* cr, double w, double h) {
  // A sickly green cloud of round puffs.
  const double puffs[][3] = {{0.5, 0.5, 0.32}, {0.3, 0.45, 0.22}, {0.7, 0.42, 0.24}, {0.42, 0.7, 0.22},
                             {0.66, 0.68, 0.2}, {0.5, 0.28, 0.2}};
  // The puffs are filled one by one so that their overlaps grow denser: two layers at 0.55 cover
  // about 0.80. A single fill of all the circles would give one flat tone.
  for (const auto& p : puffs) {
    cairo_arc(cr, w * p[0], h * p[1], std::min(w, h) * p[2], 0, 2 * kPi);
    setColour(cr, {0.45, 0.85, 0.3}, 0.55);
    cairo_fill(cr);
  }
  cairo_arc(cr, w * 0.5, h * 0.5, std::min(w, h) * 0.12, 0, 2 * kPi);
  setColour(cr, {0.7, 0.3, 0.8}, 0.6);
  cairo_fill(cr);
}

void sledge(cairo_t* cr, double w, double h) {
  // The ground burst of a sledgehammer blow: a fan of rays rising from the bottom centre.
  for (int i = 0; i < 9; ++i) {
    // Angles run from 190 to 350 degrees in steps of 20. Cairo's y axis points down, so their
    // negative sines lift the tips above the bottom edge; the middle ray, at 270 degrees, ends at
    // 5% of the height.
    const double a = kPi + kPi * (i + 0.5) / 9;
    cairo_move_to(cr, w / 2 - 10, h);
    cairo_line_to(cr, w / 2 + std::cos(a) * w * 0.5, h + std::sin(a) * h * 0.95);
    cairo_line_to(cr, w / 2 + 10, h);
    cairo_close_path(cr);
    setColour(cr, i % 2 ? Colour{1, 0.55, 0.1} : Colour{1, 0.85, 0.2}, 0.9);
    cairo_fill(cr);
  }
  // The word is drawn last so that the rays don't cover it.
  shout(cr, "SMASH", w / 2, h * 0.62, 48, w * 0.6, {1, 1, 0.85});
}

void saber(cairo_t* cr, double w, double h, bool second) {
  // A glowing slash across the box.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Passes go from wide and faint to narrow and opaque; in the reverse order the glow would tint
  // the white core.
  for (auto [width, alpha, c] : {std::tuple{w * 0.16, 0.35, Colour{0.2, 0.6, 1}},
                                 std::tuple{w * 0.07, 0.8, Colour{0.6, 0.9, 1}},
                                 std::tuple{w * 0.025, 1.0, Colour{1, 1, 1}}}) {
    cairo_new_path(cr);
    // Both slashes span about 138 degrees. The second bulges right from a centre near the left
    // edge, the first bulges left from a centre near the right. The first needs cairo_arc_negative
    // because its end angle is the smaller one: cairo_arc would add a full turn to it and sweep
    // the other 222 degrees.
    if (second) cairo_arc(cr, w * 0.1, h * 0.5, h * 0.42, -kPi / 2.6, kPi / 2.6);
    else cairo_arc_negative(cr, w * 0.9, h * 0.5, h * 0.42, kPi + kPi / 2.6, kPi - kPi / 2.6);
    cairo_set_line_width(cr, width);
    setColour(cr, c, alpha);
    cairo_stroke(cr);
  }
}

void earth(cairo_t* cr, double w, double h) {
  const double r = std::min(w, h) / 2 - 2;
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
  // The inner circle sits up and to the left of the disc's centre, which puts the light patch
  // there and makes the disc look like a ball.
  cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.38, h * 0.35, r * 0.1, w / 2, h / 2, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.35, 0.65, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.2, 0.55);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // A cairo clip can only be narrowed, so the save is what lets the restore at the end lift it.
  // The clip takes over the disc's path, which also leaves an empty path for the land, and stops
  // land that is moved or enlarged from spilling outside the globe.
  cairo_save(cr);
  cairo_clip(cr);
  setColour(cr, {0.2, 0.65, 0.25});
  for (const auto& c : {std::tuple{0.35, 0.35, 0.18}, std::tuple{0.62, 0.58, 0.22}, std::tuple{0.3, 0.75, 0.1}}) {
    auto [x, y, s] = c;
    cairo_save(cr);
    cairo_translate(cr, w * x, h * y);
    // Turns the circle into a flat ellipse: the first, with radius 0.18 of 209, becomes about 52.7
    // by 30.1. Points are transformed as they are added, so the shape survives the restore before
    // the fill.
    cairo_scale(cr, 1.4, 0.8);
    cairo_arc(cr, 0, 0, w * s, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void speechBubble(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h * 0.44);
  cairo_scale(cr, w * 0.46, h * 0.38);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The scale has to go before the stroke, since line width is measured in the scale in force at
  // that time; left on, the width of 3 would become hundreds of points and uneven.
  cairo_restore(cr);
  cairo_move_to(cr, w * 0.42, h * 0.75);
  cairo_line_to(cr, w * 0.3, h * 0.98);
  cairo_line_to(cr, w * 0.58, h * 0.78);
  setColour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  setColour(cr, {0, 0, 0});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void powerText(cairo_t* cr, double w, double h, const char* text) {
  shout(cr, text, w / 2, h / 2, h * 0.8, w - 6, {1, 0.6, 0.1}, {0.35, 0.05, 0});
}

void crosshairRing(cairo_t* cr, double w, double h) {
  // The margin of 12 leaves room for the line width and for the ticks, which run 10 past the ring.
  // At 445 x 444 the ring's radius is 210 and the ticks end at 220, inside the 222 available.
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 12;
  setColour(cr, {1, 0.15, 0.1}, 0.9);
  cairo_set_line_width(cr, 10);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 4);
  cairo_arc(cr, cx, cy, r * 0.6, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 8);
  for (int i = 0; i < 4; ++i) {
    const double a = i * kPi / 2;
    // Ticks start at 0.45 of the radius, inside the inner ring at 0.6, so they cross both rings
    // and leave the middle open for the target.
    cairo_move_to(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45);
    cairo_line_to(cr, cx + std::cos(a) * (r + 10), cy + std::sin(a) * (r + 10));
  }
  cairo_stroke(cr);
}

void crosshairMarker(cairo_t* cr, double w, double h) {
  // A corner bracket: it spins around the ring's centre.
  setColour(cr, {1, 0.9, 0.2});
  cairo_set_line_width(cr, 10);
  // The path stays open, so only the left and top sides are drawn.
  cairo_move_to(cr, w * 0.15, h * 0.85);
  cairo_line_to(cr, w * 0.15, h * 0.15);
  cairo_line_to(cr, w * 0.85, h * 0.15);
  cairo_stroke(cr);
}

void comicBubble(cairo_t* cr, double w, double h, const char* word, Colour fill) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // Stretches a round star to the box's proportions, with its height as the base. At 346 x 321 the
  // outer radius of 0.48 becomes about 166 across and 154 down. The restore comes before the
  // stroke to keep the outline even.
  cairo_scale(cr, w / h, 1);
  starPath(cr, 0, 0, h * 0.48, h * 0.33, 14, 0.1);
  cairo_restore(cr);
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, {0, 0, 0});
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // The width limit of 0.62 is just under the 0.66 spanned by the star's inner radius, which keeps
  // the word off the spikes.
  shout(cr, word, w / 2, h / 2, h * 0.3, w * 0.62, {0.95, 0.15, 0.1}, {0.15, 0, 0});
}

// One output file: its path below the resource folder, its size in points and the routine that
// paints it.
struct Picture {
  std::string path;
  int w, h;
  // Receives the entry's own w and h as doubles. A std::function lets plain functions and lambdas
  // with captures share the list.
  std::function<void(cairo_t*, double, double)> draw;
};

std::vector<Picture> pictures() {
  std::vector<Picture> p;
  // The star is stretched over the whole screen; half the content size keeps it soft and small.
  p.push_back({"Images/Effect/star.png", 480, 320, starBurst});
  p.push_back({"Images/Effect/effect_back_special.png", 110, 20, streak});
  p.push_back({"Images/Effect/particle_electric.png", 225, 54, electric});
  p.push_back({"Images/Effect/particle_stars.png", 148, 39, sparkleRow});
  p.push_back({"Images/Effect/fx_debris1.png", 61, 69, [](cairo_t* c, double w, double h) { rock(c, w, h, 1); }});
  p.push_back({"Images/Effect/fx_debris2.png", 34, 29, [](cairo_t* c, double w, double h) { rock(c, w, h, 2); }});
  // Entry i makes file i + 1 with seed i + 1, so the loop's count must match this table. The
  // lambdas run after pictures() has returned, which is why they capture i by value.
  const int glassSizes[][2] = {{123, 88}, {143, 124}, {32, 61}, {62, 33}, {108, 26}};
  for (int i = 0; i < 5; ++i)
    p.push_back({"Images/Effect/fx_GlassDebris" + std::to_string(i + 1) + ".png", glassSizes[i][0], glassSizes[i][1],
                 [i](cairo_t* c, double w, double h) { glass(c, w, h, i + 1); }});
  // Seeds start at 3 here, giving the three pieces 6, 7 and 8 corners.
  const int fireSizes[][2] = {{59, 63}, {71, 61}, {64, 69}};
  for (int i = 0; i < 3; ++i)
    p.push_back({"Images/Effect/effect_Debris-Fire-Extinguisher" + std::to_string(i + 1) + ".png", fireSizes[i][0],
                 fireSizes[i][1], [i](cairo_t* c, double w, double h) { extinguisher(c, w, h, i + 3); }});
  p.push_back({"Images/Effect/Fx_DamagePotion.png", 185, 181, potion});
  p.push_back({"Images/Effect/Fx_SledgeHammer.png", 336, 238, sledge});
  p.push_back({"Images/Effect/Fx_LightSaber1.png", 384, 479, [](cairo_t* c, double w, double h) { saber(c, w, h, false); }});
  p.push_back({"Images/Effect/Fx_LightSaber2.png", 355, 484, [](cairo_t* c, double w, double h) { saber(c, w, h, true); }});
  p.push_back({"Images/Effect/earth.png", 209, 209, earth});
  p.push_back({"Images/Effect/balon_kata.png", 159, 143, speechBubble});
  p.push_back({"Images/Game/fx_text_powerkick.png", 220, 51,
               [](cairo_t* c, double w, double h) { powerText(c, w, h, "POWER KICK!"); }});
  p.push_back({"Images/Game/fx_text_powerpunch.png", 234, 53,
               [](cairo_t* c, double w, double h) { powerText(c, w, h, "POWER PUNCH!"); }});
  p.push_back({"Images/Game/fx_crosshair1.png", 445, 444, crosshairRing});
  p.push_back({"Images/Game/fx_crosshair2.png", 118, 122, crosshairMarker});
  // This table, the words and the fills are read with the same index, so an added bubble needs a
  // row in each and a higher loop count. The lambda copies the colour and the pointer; the pointer
  // outlives the local array because string literals last for the whole run.
  const int comicSizes[][2] = {{346, 321}, {341, 294}, {335, 285}, {323, 286}, {343, 294}};
  const char* words[] = {"POW!", "BAM!", "WHAM!", "BOOM!", "KAPOW!"};
  const Colour fills[] = {{1, 0.9, 0.2}, {0.4, 0.85, 1}, {1, 0.6, 0.2}, {0.9, 1, 0.4}, {1, 0.75, 0.85}};
  for (int i = 0; i < 5; ++i)
    p.push_back({"Images/Game/Fx_ComicBubble" + std::to_string(i + 1) + ".png", comicSizes[i][0], comicSizes[i][1],
                 [w = words[i], f = fills[i]](cairo_t* c, double bw, double bh) { comicBubble(c, bw, bh, w, f); }});
  return p;
}

// Nothing refers to this object by name: its constructor does the work, during static
// initialisation. Drawing waits until the stored function is called. The temporary list lives
// until the loop ends, so capturing pic by reference holds for the length of the writeBoth call.
const assetgen::Family kEffectPictures("effect_pictures", [](const assetgen::Context& ctx) {
  for (const auto& pic : pictures())
    assetgen::draw::writeBoth(ctx.out / pic.path, pic.w, pic.h,
                              [&](cairo_t* cr) { pic.draw(cr, double(pic.w), double(pic.h)); });
});

}  // namespace
