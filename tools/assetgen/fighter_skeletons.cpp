// Stand-in fighter skeletons: for every character that fights, a fight skeleton and the
// simpler showcase skeleton, with the pictures of every attachment. The figure is a plain
// humanoid in the character's colours, facing left, feet on the origin; each state's
// animation shows its move with the reach, stride and timing the fight relies on.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/builder.h"
#include "effects/weapon_data.h"
#include "draw.h"
#include "family.h"
#include "fighter/character_data.h"
#include "FW_Modules/FW_Constants.h"
#include "spine-data/Code/character_rules.h"
#include "spine-data/Code/skeleton_contract.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// ---- Figure ------------------------------------------------------------------------------------
// File units; the game loads at 0.35, so the figure stands about 345 points tall.
constexpr double kHipY = 330.5;
constexpr double kThigh = 165, kShin = 140;  // ankle 25.5 above the ground
constexpr double kUpperArm = 170, kForearm = 160;

using assetgen::draw::Colour;
using assetgen::draw::hsv;
using assetgen::draw::roundRect;
using assetgen::draw::times;

struct Palette {
  Colour main, accent, skin, dark;
};
Palette paletteFor(int index, int variant) {
  const double h = std::fmod(index * 47.0 + variant * 51.0, 360.0);
  return {hsv(h, 0.75, 0.85), hsv(std::fmod(h + 180, 360), 0.6, 0.55), {0.96, 0.80, 0.66}, hsv(h, 0.6, 0.35)};
}

enum class Shape { Head, Body, Limb, Hand, Foot, Weapon, Hat, Prop };

struct PictureJob {
  std::string name;
  double w, h;  // file units
  Shape shape;
  Palette pal;
  std::string caption = {};  // the body's writing: the fighter's short name
};

void fill(cairo_t* cr, Colour c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }


void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  assetgen::draw::centredText(cr, text, cx, cy, size, maxW, assetgen::draw::Fit::Scale);
}

// A prop in the hand, drawn as the thing its name says (a quill, a pan, a gun), upright: the
// skeleton keeps it so. Anything else is a plain rod in the prop's colour.
void prop(cairo_t* cr, double W, double H, const std::string& name, Colour c) {
  const Colour dark{0.15, 0.15, 0.15};
  if (name.find("quill") != std::string::npos) {
    // A feather: a curved vane round a shaft, the nib at the bottom.
    cairo_move_to(cr, W * 0.5, H * 0.95);
    cairo_curve_to(cr, W * 0.2, H * 0.6, W * 0.25, H * 0.2, W * 0.62, H * 0.04);
    cairo_curve_to(cr, W * 0.8, H * 0.3, W * 0.7, H * 0.65, W * 0.5, H * 0.95);
    fill(cr, {0.96, 0.95, 0.9});
    cairo_fill_preserve(cr);
    fill(cr, dark);
    cairo_stroke(cr);
    cairo_move_to(cr, W * 0.5, H * 0.95);
    cairo_curve_to(cr, W * 0.45, H * 0.6, W * 0.5, H * 0.3, W * 0.62, H * 0.04);
    cairo_stroke(cr);
  } else if (name.find("pan") != std::string::npos) {
    // A frying pan: a dark disc on a handle.
    roundRect(cr, W * 0.44, H * 0.5, W * 0.12, H * 0.48, W * 0.05);
    fill(cr, {0.35, 0.2, 0.1});
    cairo_fill(cr);
    cairo_arc(cr, W * 0.5, H * 0.3, std::min(W, H) * 0.28, 0, 2 * M_PI);
    fill(cr, {0.2, 0.2, 0.22});
    cairo_fill_preserve(cr);
    fill(cr, {0.55, 0.55, 0.6});
    cairo_stroke(cr);
  } else if (name.find("gun") != std::string::npos) {
    // A gun loaded with banknotes: a grip, a barrel and a bill sticking out of the muzzle.
    roundRect(cr, W * 0.4, H * 0.45, W * 0.2, H * 0.45, W * 0.05);
    fill(cr, c);
    cairo_fill(cr);
    roundRect(cr, W * 0.3, H * 0.15, W * 0.4, H * 0.35, W * 0.08);
    fill(cr, times(c, 0.7));
    cairo_fill_preserve(cr);
    fill(cr, dark);
    cairo_stroke(cr);
    cairo_rectangle(cr, W * 0.36, H * 0.02, W * 0.28, H * 0.14);
    fill(cr, {0.45, 0.75, 0.4});
    cairo_fill_preserve(cr);
    fill(cr, {0.2, 0.45, 0.2});
    cairo_stroke(cr);
  } else {
    roundRect(cr, W * 0.42, H * 0.05, W * 0.16, H * 0.9, W * 0.08);
    fill(cr, c);
    cairo_fill_preserve(cr);
    fill(cr, dark);
    cairo_stroke(cr);
  }
}

void drawPicture(const fs::path& file, const PictureJob& job) {
  const double k = FW_Constants::SPINE_SCALE;
  const int W = std::max(4, int(std::lround(job.w * k))), H = std::max(4, int(std::lround(job.h * k)));
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surf);
  cairo_set_line_width(cr, 1.5);
  const Palette& p = job.pal;
  switch (job.shape) {
    case Shape::Head: {
      roundRect(cr, 1, 1, W - 2, H - 2, W * 0.4);
      fill(cr, p.skin);
      cairo_fill_preserve(cr);
      fill(cr, p.dark);
      cairo_stroke(cr);
      roundRect(cr, 1, 1, W - 2, H * 0.28, W * 0.3);  // hair in the character's colour
      fill(cr, p.main);
      cairo_fill(cr);
      // Eyes and mouth on the left: the figure faces left.
      fill(cr, {0.1, 0.1, 0.1});
      cairo_arc(cr, W * 0.25, H * 0.42, W * 0.05, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_arc(cr, W * 0.47, H * 0.42, W * 0.05, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_rectangle(cr, W * 0.18, H * 0.66, W * 0.3, H * 0.04);
      cairo_fill(cr);
      // No writing: the head mirrors with the figure, and a face looks the way it faces.
      break;
    }
    case Shape::Body: {
      // Symmetric but for its writing, so the skeleton draws it upright in either facing:
      // a star on the chest, the short name (a line a word) on the belly, shrunk to the
      // body's width.
      roundRect(cr, 1, 1, W - 2, H - 2, W * 0.2);
      fill(cr, p.main);
      cairo_fill_preserve(cr);
      fill(cr, p.dark);
      cairo_stroke(cr);
      fill(cr, p.accent);
      cairo_rectangle(cr, W * 0.1, H * 0.35, W * 0.8, H * 0.12);
      cairo_fill(cr);
      fill(cr, {1, 1, 1});
      assetgen::draw::starPath(cr, W / 2.0, H * 0.58, W * 0.14, W * 0.06, 5);
      cairo_fill(cr);
      std::vector<std::string> words;
      std::istringstream in(job.caption);
      for (std::string w; in >> w;) words.push_back(w);
      const double lineH = std::min(W * 0.22, H * 0.3 / std::max<size_t>(1, words.size()));
      for (size_t i = 0; i < words.size(); ++i)
        centredText(cr, words[i], W / 2.0, H * 0.8 + (double(i) - (double(words.size()) - 1) / 2) * lineH, W * 0.8,
                    lineH * 0.85);
      break;
    }
    case Shape::Limb:
      roundRect(cr, 1, 1, W - 2, H - 2, H * 0.45);
      fill(cr, p.main);
      cairo_fill_preserve(cr);
      fill(cr, p.dark);
      cairo_stroke(cr);
      break;
    case Shape::Hand:
      cairo_arc(cr, W / 2.0, H / 2.0, std::min(W, H) / 2.0 - 1, 0, 2 * M_PI);
      fill(cr, p.skin);
      cairo_fill_preserve(cr);
      fill(cr, p.dark);
      cairo_stroke(cr);
      break;
    case Shape::Foot:
      roundRect(cr, 1, 1, W - 2, H - 2, H * 0.4);
      fill(cr, p.dark);
      cairo_fill(cr);
      break;
    case Shape::Weapon:
    case Shape::Prop:
      prop(cr, W, H, job.name, job.shape == Shape::Prop ? p.accent : Colour{0.55, 0.55, 0.6});
      break;
    case Shape::Hat:
      cairo_move_to(cr, W * 0.5, 1);
      cairo_line_to(cr, W - 2, H - 2);
      cairo_line_to(cr, 2, H - 2);
      cairo_close_path(cr);
      fill(cr, p.accent);
      cairo_fill_preserve(cr);
      fill(cr, {1, 0.9, 0.2});
      cairo_stroke(cr);
      break;
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(surf, file.c_str());
  cairo_surface_destroy(surf);
}

// ---- Poses ---------------------------------------------------------------------------------------
struct Delta {
  double rot = 0, tx = 0, ty = 0, sx = 1, sy = 1;
};
using Pose = std::map<std::string, Delta>;

Pose operator+(Pose a, const Pose& b) {
  for (const auto& [bone, d] : b) a[bone] = d;
  return a;
}
Pose rot(const std::string& bone, double r) { return {{bone, Delta{r}}}; }
Pose arms(double lu, double lf, double ru, double rf) {
  return rot("l_upperarm", lu) + rot("l_forearm", lf) + rot("r_upperarm", ru) + rot("r_forearm", rf);
}
Pose legs(double lt, double ls, double rt, double rs) {
  return rot("l_thigh", lt) + rot("l_shin", ls) + rot("r_thigh", rt) + rot("r_shin", rs);
}
// The whole figure turns and shifts on its hip bone.
Pose root(double r, double tx, double ty) { return {{"hip", Delta{r, tx, ty}}}; }
// "root_body" carries nothing drawn: the fighter reads its motion as the move's travel
// (file units, the figure facing left, so forward is negative x), and the figure follows
// only through the fighter's own position.
Pose travel(double tx, double ty = 0) { return {{"root_body", Delta{0, tx, ty}}}; }
Pose torso(double r) { return rot("torso", r); }

const Pose kGuard = arms(-40, -100, -30, -110) + legs(-10, 10, 10, 0);
const Pose kBlockArms = arms(-60, -115, -55, -120) + torso(-5);
// Knees forward, hips lowered so the ankles stay on the ground.
const Pose kDuckLegs = root(0, 0, -152.5) + legs(-60, 120, -60, 120);
const Pose kTuck = legs(-70, 110, -60, 100) + arms(-60, -90, -50, -100);
// Lying, the body rests on its side of the ground and the arms lie along it.
const Pose kLyingBack = root(-90, 60, -235) + legs(0, 0, 10, 0) + arms(-20, 0, -30, 0);
const Pose kLyingFront = root(90, -60, -235) + legs(0, 0, -10, 0) + arms(20, 0, 30, 0);
const Pose kCrouch = root(0, 0, -40) + legs(-25, 50, -25, 50);
Pose punch(double level) { return arms(level, 0, -30, -110) + torso(8) + legs(-10, 10, 10, 0); }
Pose kick(double level) { return legs(level, 0, 12, 0) + torso(-10) + arms(-40, -100, -30, -110); }

struct Key {
  double t;
  Pose pose;
};
struct EventOut {
  double t;
  std::string name;
  int value = 0;
};
struct AnimDef {
  std::vector<Key> keys;
  std::vector<EventOut> events;
};

AnimDef hold(const Pose& p, double d) { return {{{0, p}, {d, p}}, {}}; }
// Forward travel: the move carries the fighter `points` stage points toward the opponent,
// evenly until `until` seconds, then holds. The fighter reads the marker from the move's
// second frame and scales some moves' travel (`fighterScale`), so the figures here are
// what the move must cover. The travel lets each blow land across the distances the
// computer opponent presses it at; the separation stops it at the opponent.
AnimDef withTravel(AnimDef a, double points, double until, double fighterScale = 1) {
  const double full = -points / FW_Constants::SPINE_SCALE / fighterScale;
  for (auto& k : a.keys) k.pose = k.pose + travel(full * std::min(1.0, k.t / until));
  return a;
}
AnimDef strike(const Pose& from, const Pose& to, double hitT, double d) {
  return {{{0, from}, {hitT, to}, {hitT + 0.06, to}, {d, from}}, {}};
}
// A walk cycle: the planted foot slides back (forward walk) or forward (backward walk) at a
// steady rate while the other swings with a bent knee; the feet swap at each half cycle.
// The stride follows whichever foot is lower, so the swinging foot is also drawn up its
// shin for the whole swing: a knee straightening in front would otherwise dip that foot
// below the planted one before the swap. The lift ramps in and out within less than a
// frame of the swap.
AnimDef walk(double amplitude, double cycle, bool forward) {
  const double a = forward ? -amplitude : amplitude;
  const double T = cycle;
  constexpr double kLift = -30;      // along the shin, towards the knee
  constexpr double kRamp = 0.02;     // seconds, under one frame
  auto lerp = [](double x, double y, double u) { return x + (y - x) * u; };
  // Leg angles of the four main keys; the lift keys in between keep them on those lines.
  auto at = [&](double t) {
    const double h = std::fmod(t, T / 2) / (T / 2);  // position in the half cycle
    const bool first = t < T / 2;
    const double planted = lerp(a, -a, h);
    const double swingThigh = lerp(-a, a, h);
    const double knee = h < 0.5 ? lerp(0, 50, h * 2) : lerp(50, 0, h * 2 - 1);
    const double lift = (h < kRamp / (T / 2) ? h / (kRamp / (T / 2)) : h > 1 - kRamp / (T / 2) ? (1 - h) / (kRamp / (T / 2)) : 1) * kLift;
    Pose p = first ? legs(planted, 0, swingThigh, knee) : legs(swingThigh, knee, planted, 0);
    p = p + arms(-40, -90, -30, -100);
    p[first ? "r_foot" : "l_foot"] = Delta{0, lift, 0};
    return p;
  };
  AnimDef d;
  for (double t : {0.0, kRamp, T / 4, T / 2 - kRamp, T / 2, T / 2 + kRamp, 3 * T / 4, T - kRamp})
    d.keys.push_back({t, at(t)});
  d.keys.push_back({T, at(0)});
  return d;
}

// OTIS KAYE's special move is a blast of his horn, not the leap of the others: he gathers,
// leans back with the horn raised, then blows it at the opponent (the blow at 0.8, the smoke
// with it); no turn of the body, so he never stands on his head.
AnimDef hornBlast() {
  const Pose raised = arms(-150, -70, -140, -80);
  return {{{0, kGuard}, {0.2, kCrouch + kGuard}, {0.4, raised + torso(-15)}, {0.6, raised + torso(-20)},
           {0.8, arms(-90, 0, -90, 0) + torso(18)}, {1.0, arms(-90, 0, -90, 0) + torso(18)},
           {1.4, arms(-90, 0, -90, 0) + torso(18)}, {1.8, kGuard}},
          {}};
}

AnimDef animationFor(const std::string& s, const character_rules::StateConstraints& rule) {
  const Pose duckGuard = kDuckLegs + arms(-50, -100, -40, -110);
  if (s == "Idle") return {{{0, kGuard}, {0.5, kGuard + torso(3) + root(0, 0, -8)}, {1.0, kGuard}}, {}};
  if (s == "Run") return walk(25, 0.6, true);
  if (s == "Walk") return walk(15, 0.8, true);
  if (s == "Walk-Backwards") return walk(15, 0.8, false);
  if (s == "Duck") return hold(duckGuard, 0.6);
  if (s == "Block") return {{{0, kGuard}, {0.1, kBlockArms}, {0.6, kBlockArms}}, {}};
  if (s == "Block-Duck") return hold(kDuckLegs + kBlockArms, 0.6);
  if (s.rfind("Jump-Start", 0) == 0) return {{{0, kGuard}, {0.1, kCrouch + kGuard}}, {}};
  // The airborne animations end early in the jump and hold their tuck until the landing
  // (about 19 frames up): an air attack asked for starts only when they end, and must still
  // reach its blow in the air.
  if (s == "Jump") return {{{0, kGuard}, {0.15, kTuck}, {0.3, kTuck}}, {}};
  if (s == "Jump-Flip" || s == "Jump-Flip-Backwards") {
    const double sign = s == "Jump-Flip" ? 1 : -1;
    return {{{0, kTuck}, {0.1, kTuck + root(120 * sign, 0, 0)}, {0.2, kTuck + root(240 * sign, 0, 0)},
             {0.3, kTuck + root(360 * sign, 0, 0)}},
            {}};
  }
  if (s == "Jump-End") return {{{0, kCrouch + kGuard}, {0.2, kGuard}}, {}};

  if (s == "Punch-Light") return withTravel(strike(kGuard, punch(-90), 0.12, 0.35), 105, 0.12);
  if (s == "Punch-Heavy")
    return {{{0, kGuard}, {0.15, arms(20, -120, -30, -110) + torso(-10)}, {0.27, punch(-90) + torso(15)},
             {0.35, punch(-90) + torso(15)}, {0.55, kGuard}},
            {}};
  if (s == "Punch-High") return withTravel(strike(kGuard, punch(-125), 0.14, 0.4), 20, 0.14);
  if (s == "Punch-Low") return withTravel(strike(kGuard, punch(-60) + torso(20), 0.14, 0.4), 25, 0.14);
  if (s == "Punch-Run") return strike(kGuard, punch(-90) + torso(20), 0.2, 0.5);
  if (s == "Kick-Light") return withTravel(strike(kGuard, kick(-90), 0.15, 0.4), 150, 0.15);
  if (s == "Kick-Heavy")
    return withTravel({{{0, kGuard}, {0.15, legs(-40, 90, 12, 0) + torso(-5)}, {0.3, kick(-95)}, {0.38, kick(-95)}, {0.6, kGuard}},
                       {}},
                      50, 0.3);
  if (s == "Kick-High") return withTravel(strike(kGuard, kick(-125), 0.17, 0.45), 65, 0.17);
  if (s == "Kick-Low") return withTravel(strike(kGuard, kick(-55), 0.15, 0.4), 70, 0.15);
  if (s == "Duck-Punch") return strike(duckGuard, kDuckLegs + arms(-90, 0, -40, -110), 0.12, 0.35);
  if (s == "Duck-Punch-Heavy") return strike(duckGuard, kDuckLegs + arms(-90, 0, -40, -110) + torso(15), 0.25, 0.5);
  if (s == "Duck-Kick" || s == "Duck-Kick-Heavy")
    return strike(duckGuard, kDuckLegs + legs(-80, 0, -60, 120) + arms(-50, -100, -40, -110), s == "Duck-Kick" ? 0.15 : 0.25,
                  s == "Duck-Kick" ? 0.4 : 0.55);
  if (s == "Punch-Power") return {{{0, kGuard}, {0.3, arms(30, -120, -30, -110) + torso(-6)}, {0.6, arms(30, -120, -30, -110) + torso(-8)}}, {}};
  if (s == "Kick-Power") return {{{0, kGuard}, {0.3, legs(-30, 90, 12, 0)}, {0.6, legs(-32, 92, 12, 0)}}, {}};
  if (s == "Duck-Punch-Power") return hold(kDuckLegs + arms(30, -120, -40, -110), 0.6);
  if (s == "Duck-Kick-Power") return hold(kDuckLegs + arms(-50, -100, -40, -110) + torso(-10), 0.6);
  if (s == "Punch-Air") return strike(kTuck, kTuck + arms(-60, 0, -50, -100), 0.12, 0.35);
  if (s == "Kick-Air") return strike(kTuck, legs(-70, 0, -60, 100) + arms(-60, -90, -50, -100), 0.12, 0.35);
  // The combinations dash in leaning forward, far enough to strike all three blows from the
  // separation distance, then strike a quarter second apart.
  const Pose dash = kGuard + torso(15) + legs(-35, 30, 25, 10);
  if (s == "Combo-Punch")
    return withTravel({{{0, kGuard}, {0.3, dash}, {0.35, punch(-90)}, {0.475, kGuard}, {0.6, arms(-40, -100, -90, 0) + torso(8)},
                        {0.725, kGuard}, {0.85, punch(-135) + torso(-5)}, {1.05, kGuard}},
                       {}},
                      350, 0.3);
  if (s == "Combo-Karate")
    return withTravel({{{0, kGuard}, {0.3, dash}, {0.35, kick(-55)}, {0.475, kGuard}, {0.6, legs(12, 0, -90, 0) + torso(-10)},
                        {0.725, kGuard}, {0.85, kick(-130)}, {1.05, kGuard}},
                       {}},
                      350, 0.3);
  if (s == "Grapple1" || s == "Grapple2")
    return {{{0, kGuard}, {0.25, arms(-95, 0, -85, 0) + torso(15)}, {0.45, arms(-150, 0, -140, 0) + torso(-15)},
             {s == "Grapple1" ? 0.6 : 0.7, kGuard}},
            {}};
  if (s == "Throw") return {{{0, kGuard}, {0.15, arms(70, -30, -30, -110) + torso(-10)}, {0.28, punch(-110)}, {0.5, kGuard}}, {}};
  if (s == "Swing")
    return withTravel(
        {{{0, kGuard}, {0.2, arms(-170, -20, -30, -110) + torso(-8)}, {0.35, punch(-70) + torso(15)}, {0.6, kGuard}}, {}}, 140,
        0.35);
  if (s == "Special-Attack")
    return {{{0, kGuard}, {0.2, kCrouch + kGuard}, {0.4, kGuard + root(180, 0, 40)}, {0.6, kGuard + root(360, 0, 0)},
             {0.8, arms(-150, 0, -150, 0) + torso(-10)}, {1.0, arms(-90, 0, -90, 0) + torso(18)},
             {1.4, arms(-90, 0, -90, 0) + torso(18)}, {1.8, kGuard}},
            {}};
  // Unique moves.
  // The body blows among them lunge forward; they land by distance farther out.
  if (s == "Variation-Boulder-Attack" || s == "Variation-Smash")
    return withTravel({{{0, kGuard}, {0.25, arms(-170, 0, -170, 0) + torso(-12)}, {0.42, arms(-70, 0, -70, 0) + torso(25)},
                        {0.5, arms(-70, 0, -70, 0) + torso(25)}, {0.75, kGuard}},
                       {}},
                      150, 0.42, s == "Variation-Boulder-Attack" ? 0.9 : 1);
  if (s == "Variation-Mad-Clown")
    return withTravel(strike(kGuard, punch(-100) + torso(25) + rot("head", 20), 0.3, 0.7), 120, 0.3);
  if (s == "Variation-Maverick" || s == "Variation-Glock17")
    return {{{0, kGuard}, {0.2, punch(-90)}, {0.35, kGuard}, {0.5, punch(-90)}, {0.65, kGuard}, {0.8, punch(-90)}, {1.0, kGuard}},
            {}};
  if (s == "Variation-Somersault")
    return withTravel({{{0, kGuard}, {0.15, kTuck + root(120, 0, 60)}, {0.3, kTuck + root(240, 0, 80)},
                        {0.45, kick(-100) + root(360, 0, 40)}, {0.7, kGuard}},
                       {}},
                      150, 0.45);
  if (s == "Variation-tackle")
    return withTravel(strike(kGuard, arms(-95, 0, -90, 0) + torso(45) + legs(20, 0, 30, 0), 0.3, 0.6), 200, 0.3);
  if (s == "Variation-triple-kick-part1") return strike(kGuard, kick(-100), 0.2, 0.5);
  if (s == "Variation-triple-kick-part2")
    // The rise is the fighter's own, read from the marker (at 0.4 of its height).
    return {{{0, kGuard}, {0.25, kick(-100) + travel(0, 420)}, {0.4, kTuck + travel(0, 560)}, {0.55, kick(-130) + travel(0, 420)},
             {0.8, kGuard}},
            {}};
  if (s == "Variation-Air-Swim")
    return withTravel(strike(kGuard, arms(-100, 0, -80, 0) + torso(70) + legs(30, 0, 40, 0), 0.4, 0.8), 200, 0.4, 0.7);
  if (s == "Variation-PixelDrops" || s == "Variation-Santa")
    return {{{0, kGuard}, {0.3, arms(-180, 0, -180, 0)}, {0.6, arms(-180, 0, -180, 0)}, {0.9, kGuard}}, {}};
  if (s == "Variation-Punch-Gun") return strike(kGuard, punch(-90), 0.3, 0.7);
  if (s == "Variation-Bounce") return {{{0, kTuck}, {0.25, kTuck + root(-180, 0, 0)}, {0.5, kTuck + root(-360, 0, 0)}}, {}};
  // Reactions: light ones rock the body, heavy ones more; gut blows fold it forward.
  if (s == "Damage-L-Face") return {{{0, kGuard}, {0.1, kGuard + torso(-14) + rot("head", -15)}, {0.35, kGuard}}, {}};
  if (s == "Damage-H-Face" || s == "Damage-Combo-1")
    return {{{0, kGuard}, {0.12, arms(40, -30, 50, -20) + torso(-28) + rot("head", -25)}, {0.5, kGuard}}, {}};
  if (s == "Damage-L-Gut" || s == "Damage-L-Gut-Kick") return {{{0, kGuard}, {0.1, kGuard + torso(20)}, {0.35, kGuard}}, {}};
  if (s == "Damage-H-Gut" || s == "Damage-H-Gut-Kick" || s == "Damage-H-Forwards")
    return {{{0, kGuard}, {0.12, arms(-10, -60, 0, -60) + torso(38) + legs(-20, 30, 10, 0)}, {0.5, kGuard}}, {}};
  if (s.rfind("Duck-Damage", 0) == 0) {
    const double lean = s.find("Backwards") != std::string::npos ? -18 : 18;
    return {{{0, duckGuard}, {0.1, duckGuard + torso(lean)}, {0.35, duckGuard}}, {}};
  }
  if (s == "Damage-Air-Fall") return hold(root(-70, 0, 0) + legs(-30, 60, -20, 40) + arms(60, 0, 80, 0), 0.4);
  if (s == "Damage-Combo-2") return {{{0, kGuard}, {0.25, root(-60, 0, 0) + arms(60, 0, 80, 0)}, {0.5, root(-70, 0, 0) + arms(60, 0, 80, 0)}}, {}};
  if (s == "Damage-Air-Land" || s == "Damage-Combo-3")
    return {{{0, root(-70, 0, -150) + arms(60, 0, 80, 0)}, {0.15, kLyingBack}, {0.3, kLyingBack}}, {}};
  if (s == "Damage-Grapple1" || s == "Damage-Grapple2" || s == "Damage-JexO" || s == "Damage-Hollis") {
    const double land = s == "Damage-Grapple1" ? 0.7 : 0.8;
    return {{{0, kGuard + torso(20)}, {0.3, root(-90, 0, 150) + arms(60, 0, 80, 0)}, {0.5, root(-180, 0, 120)},
             {land, kLyingBack}, {land + 0.2, kLyingBack}},
            {}};
  }
  if (s == "Damage-Tamsin") return {{{0, kGuard}, {0.2, kGuard + root(-120, 0, 60)}, {0.5, root(-240, 0, 40)}, {0.8, kLyingBack}}, {}};
  if (s == "Damage-Volkard-Variation-TripleKick")
    return {{{0, kGuard}, {0.2, kGuard + torso(-25)}, {0.4, kGuard + torso(25)}, {0.6, kGuard}}, {}};
  if (s == "KO")
    return {{{0, kGuard}, {0.2, arms(40, -30, 50, -20) + torso(-30) + rot("head", -25)}, {0.5, root(-60, 30, -120) + arms(60, 0, 80, 0)},
             {0.8, kLyingBack}},
            {}};
  if (s == "Standup-Back") return {{{0, kLyingBack}, {0.3, kDuckLegs + torso(-30) + arms(30, 0, 40, 0)}, {0.6, kGuard}}, {}};
  if (s == "Standup-Front") return {{{0, kLyingFront}, {0.3, kDuckLegs + torso(30) + arms(-60, 0, -70, 0)}, {0.6, kGuard}}, {}};
  if (s == "Lying-Back") return hold(kLyingBack, 0.5);
  if (s == "Lying-Front") return hold(kLyingFront, 0.5);
  if (s == "Dizzy")
    return {{{0, arms(20, 0, 25, 0) + torso(-10) + rot("head", 15)}, {0.4, arms(25, 0, 20, 0) + torso(10) + rot("head", -15)},
             {0.8, arms(20, 0, 25, 0) + torso(-10) + rot("head", 15)}},
            {}};
  const Pose armsUp = arms(-175, -10, -170, -10);
  if (s == "Win") return {{{0, kGuard}, {0.3, armsUp + root(0, 0, 30)}, {0.6, armsUp}, {1.0, armsUp}}, {}};
  if (s == "Win-Idle") return {{{0, armsUp}, {0.5, armsUp + root(0, 0, 25)}, {1.0, armsUp}}, {}};
  const Pose slump = kDuckLegs + torso(40) + arms(10, 0, 15, 0) + rot("head", 20);
  if (s == "Lose") return {{{0, kGuard}, {0.8, slump}}, {}};
  if (s == "Lose-Idle") return {{{0, slump}, {0.6, slump + torso(4)}, {1.2, slump}}, {}};
  // Anything else: an attack strikes, a reaction rocks, a state holds the guard.
  if (rule.isAttack) return strike(kGuard, punch(-90), 0.15, 0.45);
  if (rule.isHurt) return {{{0, kGuard}, {0.1, kGuard + torso(-14)}, {0.35, kGuard}}, {}};
  return hold(kGuard, 0.5);
}

double duration(const AnimDef& a) { return a.keys.empty() ? 0 : a.keys.back().t; }

// Events spread over the animation: a single blow at its strongest key; several items or
// blows evenly spaced, at least the hit cooldown apart.
void placeEvents(AnimDef& a, const std::string& state, const std::vector<skeleton_contract::RequiredEvent>& required) {
  const double d = duration(a);
  // The key where the move peaks: the first key after the start that holds an extended pose.
  double peak = a.keys.size() > 2 ? a.keys[a.keys.size() > 3 ? 2 : 1].t : d / 2;
  if (state == "Punch-Light" || state == "Punch-High" || state == "Punch-Low" || state == "Punch-Run" ||
      state.rfind("Kick-", 0) == 0 || state.rfind("Duck-", 0) == 0 || state == "Punch-Air" || state == "Kick-Air" ||
      state == "Variation-tackle" || state == "Variation-Mad-Clown" || state == "Variation-triple-kick-part1" ||
      state == "Variation-Air-Swim" || state == "Variation-Punch-Gun")
    peak = a.keys[1].t;
  if (state == "Punch-Heavy" || state == "Kick-Heavy" || state == "Swing" || state == "Throw") peak = a.keys[2].t;
  if (state == "Variation-Somersault") peak = a.keys[3].t;  // the kick out of the flip
  // A thrown victim pays the throw and shows the landing when it reaches the ground.
  if (state == "Damage-Grapple1" || state == "Damage-Grapple2" || state == "Damage-JexO" || state == "Damage-Hollis")
    peak = a.keys[3].t;
  size_t total = 0;
  for (const auto& r : required) total += r.ints.size();
  if (state == "Special-Attack" || state.find("Combo") != std::string::npos || state == "Variation-Maverick" ||
      state == "Variation-Glock17" || state == "Variation-triple-kick-part2") {
    // In sequence over the second half of the move; a combination's blows follow its dash.
    const bool combination = state == "Combo-Punch" || state == "Combo-Karate";
    const double start = state == "Special-Attack"                  ? 0.8
                         : state == "Variation-triple-kick-part2" ? 0.25
                         : combination                             ? 0.35
                                                                   : 0.15;
    const double end = state == "Special-Attack" ? 1.6 : d - (combination ? 0.2 : 0.15);
    const double step = total > 1 ? std::max((end - start) / double(total - 1), 0.0) : 0;
    size_t i = 0;
    // Items first in declaration order; hold/release and speech bubbles keep their order.
    for (const auto& r : required)
      for (int v : r.ints) a.events.push_back({std::min(start + step * double(i++), d), r.name, v});
    // Blows of one state stay a cooldown apart.
    if (step < double(skeleton_contract::kMinFramesBetweenHits) / 30.0) {
      double t = start;
      double last = -1;
      for (auto& e : a.events)
        if (e.name == "hit") {
          if (last >= 0 && t - last < 0.25) t = last + 0.25;
          e.t = std::min(t, d);
          last = e.t;
        }
    }
    return;
  }
  for (const auto& r : required)
    for (int v : r.ints) a.events.push_back({std::min(peak, d), r.name, v});
}

// ---- Writing one character ---------------------------------------------------------------------

struct CharacterFiles {
  std::string id;
  int index = 0;
  std::string label;
  std::vector<PictureJob> pictures;
};

json attachmentJson(const std::string& name, double x, double y, double rotation, double w, double h) {
  json a;
  a["name"] = name;
  if (x != 0) a["x"] = x;
  if (y != 0) a["y"] = y;
  if (rotation != 0) a["rotation"] = rotation;
  a["width"] = w;
  a["height"] = h;
  return a;
}

json bodyPartAttachments(const character_rules::BodyPartNames& n) {
  json s;
  s["head"]["head"] = attachmentJson(n.head, 0, 125, 0, 230, 250);
  if (n.head2) s["head"]["head2"] = attachmentJson(*n.head2, 0, 125, 0, 230, 250);
  s["body"]["body"] = attachmentJson(n.body, 0, 205, 0, 190, 420);
  s["body"]["body"]["upright"] = true;  // its writing reads in both facings
  s["lefthand"]["lefthand"] = attachmentJson(n.lefthand, 20, 0, 0, 85, 85);
  s["righthand"]["righthand"] = attachmentJson(n.righthand, 20, 0, 0, 85, 85);
  // The foot sits centred under the ankle, its long side level, so both feet stand equally
  // low when the legs part evenly (the stride follows the lower foot).
  s["leftfoot"]["leftfoot"] = attachmentJson(n.leftfoot, 0, 0, 90, 115, 50);
  s["rightfoot"]["rightfoot"] = attachmentJson(n.rightfoot, 0, 0, 90, 115, 50);
  return s;
}

void addBodyPictures(CharacterFiles& cf, const character_rules::BodyPartNames& n, const Palette& pal) {
  cf.pictures.push_back({n.head, 230, 250, Shape::Head, pal});
  if (n.head2) cf.pictures.push_back({*n.head2, 230, 250, Shape::Head, pal});
  cf.pictures.push_back({n.body, 190, 420, Shape::Body, pal, cf.label});
  cf.pictures.push_back({n.lefthand, 85, 85, Shape::Hand, pal});
  cf.pictures.push_back({n.righthand, 85, 85, Shape::Hand, pal});
  cf.pictures.push_back({n.leftfoot, 115, 50, Shape::Foot, pal});
  cf.pictures.push_back({n.rightfoot, 115, 50, Shape::Foot, pal});
}

json skeletonJson(CharacterFiles& cf, bool simple) {
  const std::string& id = cf.id;
  const auto contract = skeleton_contract::fighterContract(id, simple);
  const std::string prefix = "chara" + std::to_string(cf.index) + "_";
  const Palette pal = paletteFor(cf.index, 0);

  json doc;
  doc["skeleton"]["name"] = id + (simple ? " SIMPLE" : "");
  json bones = json::array();
  auto bone = [&](const char* name, const char* parent, double x, double y, double r, double len) {
    json b;
    b["name"] = name;
    if (parent) b["parent"] = parent;
    if (x != 0) b["x"] = x;
    if (y != 0) b["y"] = y;
    if (r != 0) b["rotation"] = r;
    if (len != 0) b["length"] = len;
    bones.push_back(b);
  };
  bone("root", nullptr, 0, 0, 0, 0);
  bone("hip", "root", -11.36, kHipY, 0, 0);
  bone("root_body", "root", -11.36, kHipY, 0, 0);
  bone("torso", "hip", 0, 0, 0, 400);
  bone("head", "torso", 0, 400, 0, 250);
  bone("r_upperarm", "torso", 25, 370, -90, kUpperArm);
  bone("r_forearm", "r_upperarm", kUpperArm, 0, 0, kForearm);
  bone("r_hand", "r_forearm", kForearm, 0, 0, 40);
  bone("r_thigh", "hip", 20, 0, -90, kThigh);
  bone("r_shin", "r_thigh", kThigh, 0, 0, kShin);
  bone("r_foot", "r_shin", kShin, 0, 0, 30);
  bone("l_thigh", "hip", -20, 0, -90, kThigh);
  bone("l_shin", "l_thigh", kThigh, 0, 0, kShin);
  bone("l_foot", "l_shin", kShin, 0, 0, 30);
  bone("l_upperarm", "torso", -25, 370, -90, kUpperArm);
  bone("l_forearm", "l_upperarm", kUpperArm, 0, 0, kForearm);
  bone("l_hand", "l_forearm", kForearm, 0, 0, 40);
  doc["bones"] = bones;

  // Draw order, back to front: the right limbs behind the body, the left ones in front.
  json slots = json::array();
  auto slot = [&](const std::string& name, const char* b, const std::string& att) {
    json s;
    s["name"] = name;
    s["bone"] = b;
    if (!att.empty()) s["attachment"] = att;
    slots.push_back(s);
  };
  slot("r_upperarm", "r_upperarm", "upperarm");
  slot("r_forearm", "r_forearm", "forearm");
  slot("righthand", "r_hand", "righthand");
  slot("r_thigh", "r_thigh", "thigh");
  slot("r_shin", "r_shin", "shin");
  slot("rightfoot", "r_foot", "rightfoot");
  slot("body", "torso", "body");
  slot("head", "head", "head");
  slot("l_thigh", "l_thigh", "thigh");
  slot("l_shin", "l_shin", "shin");
  slot("leftfoot", "l_foot", "leftfoot");
  slot("l_upperarm", "l_upperarm", "upperarm");
  slot("l_forearm", "l_forearm", "forearm");
  slot("lefthand", "l_hand", "lefthand");
  std::set<std::string> extraSlots;
  for (const auto& [s, names] : contract.slotAttachments) extraSlots.insert(s);
  // Slots the game fills itself; VOLKARD's own hat shows from the start.
  for (const auto& s : extraSlots) {
    const char* b = (s == "l_weapon" || s == "prop") ? "l_hand" : "head";
    slot(s, b, s == "chara38_18" ? "chara38_18" : "");
  }
  doc["slots"] = slots;

  // Skins.
  json skins;
  json def;
  def["r_upperarm"]["upperarm"] = attachmentJson(prefix + "upperarm", kUpperArm / 2, 0, 0, kUpperArm, 60);
  def["l_upperarm"]["upperarm"] = def["r_upperarm"]["upperarm"];
  def["r_forearm"]["forearm"] = attachmentJson(prefix + "forearm", kForearm / 2, 0, 0, kForearm, 52);
  def["l_forearm"]["forearm"] = def["r_forearm"]["forearm"];
  def["r_thigh"]["thigh"] = attachmentJson(prefix + "thigh", kThigh / 2, 0, 0, kThigh, 76);
  def["l_thigh"]["thigh"] = def["r_thigh"]["thigh"];
  def["r_shin"]["shin"] = attachmentJson(prefix + "shin", kShin / 2, 0, 0, kShin, 64);
  def["l_shin"]["shin"] = def["r_shin"]["shin"];
  if (!simple) {
    cf.pictures.push_back({prefix + "upperarm", kUpperArm, 60, Shape::Limb, pal});
    cf.pictures.push_back({prefix + "forearm", kForearm, 52, Shape::Limb, pal});
    cf.pictures.push_back({prefix + "thigh", kThigh, 76, Shape::Limb, {pal.dark, pal.accent, pal.skin, pal.dark}});
    cf.pictures.push_back({prefix + "shin", kShin, 64, Shape::Limb, {pal.dark, pal.accent, pal.skin, pal.dark}});
  }
  const auto skinList = contract.skins;
  const character_rules::BodyPartNames* firstParts =
      skinList.empty() ? character_rules::getBodyParts(id) : character_rules::getBodyParts(id, skinList.front());
  if (!firstParts) throw std::runtime_error("no body parts for " + id);
  const json firstSkin = bodyPartAttachments(*firstParts);
  for (const auto& [slotName, atts] : firstSkin.items()) def[slotName] = atts;
  if (!simple && skinList.empty()) addBodyPictures(cf, *firstParts, pal);
  // Weapons, props, hats: one attachment per name, keyed by the name.
  for (const auto& [slotName, names] : contract.slotAttachments)
    for (const auto& n : names) {
      Shape shape = Shape::Weapon;
      double w = 150, h = 150, x = 60, y = 0, r = 0;
      if (slotName == "prop") shape = Shape::Prop;
      if (slotName != "l_weapon" && slotName != "prop") {
        shape = Shape::Hat;
        w = 170, h = 150, x = 0, y = 320;
      }
      def[slotName][n] = attachmentJson(n, x, y, r, w, h);
      if (shape == Shape::Prop) def[slotName][n]["upright"] = true;  // drawn standing up
      // Held weapons' pictures come from the weapon family, which draws every weapon.
      if (!simple && slotName != "l_weapon") cf.pictures.push_back({n, w, h, shape, pal});
    }
  skins["default"] = def;
  for (size_t i = 0; i < skinList.size(); ++i) {
    const auto* parts = character_rules::getBodyParts(id, skinList[i]);
    if (!parts) throw std::runtime_error("no body parts for skin " + skinList[i]);
    skins[skinList[i]] = bodyPartAttachments(*parts);
    if (!simple) addBodyPictures(cf, *parts, paletteFor(cf.index, int(i) + 1));
  }
  doc["skins"] = skins;

  // Events and animations.
  json events = json::object();
  json anims = json::object();
  for (const auto& state : contract.animations) {
    const auto rule = character_rules::get_constraints(state);
    AnimDef a = id == "OTIS KAYE" && state == "Special-Attack" ? hornBlast() : animationFor(state, rule);
    auto req = contract.events.find(state);
    if (req != contract.events.end()) placeEvents(a, state, req->second);
    json an;
    std::set<std::string> used;
    for (const auto& k : a.keys)
      for (const auto& [b, d] : k.pose) used.insert(b);
    json bonesJ = json::object();
    for (const auto& b : used) {
      json rotate = json::array(), translate = json::array();
      bool anyT = false;
      for (const auto& k : a.keys) {
        auto it = k.pose.find(b);
        const Delta d = it == k.pose.end() ? Delta{} : it->second;
        json kr;
        kr["time"] = k.t;
        if (d.rot != 0) kr["angle"] = d.rot;
        rotate.push_back(kr);
        json kt;
        kt["time"] = k.t;
        if (d.tx != 0) kt["x"] = d.tx, anyT = true;
        if (d.ty != 0) kt["y"] = d.ty, anyT = true;
        translate.push_back(kt);
      }
      bonesJ[b]["rotate"] = rotate;
      if (anyT) bonesJ[b]["translate"] = translate;
    }
    an["bones"] = bonesJ;
    if (!a.events.empty()) {
      json ev = json::array();
      std::stable_sort(a.events.begin(), a.events.end(), [](const EventOut& x, const EventOut& y) { return x.t < y.t; });
      for (const auto& e : a.events) {
        json j;
        j["time"] = e.t;
        j["name"] = e.name;
        if (e.value != 0) j["int"] = e.value;
        ev.push_back(j);
        events[e.name]["string"] = e.name;
      }
      an["events"] = ev;
    }
    anims[state] = an;
  }
  doc["events"] = events;
  doc["animations"] = anims;
  return doc;
}

void writeText(const fs::path& file, const std::string& text) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + file.string());
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

std::string labelFor(const std::string& id) {
  auto it = character_data::SHORT_NAME().find(id);
  return it == character_data::SHORT_NAME().end() ? id : it->second;
}

}  // namespace

static assetgen::Family fighterSkeletons("fighter_skeletons", [](const assetgen::Context& ctx) {
  for (const auto& id : skeleton_contract::fighterSkeletonIds()) {
    CharacterFiles cf;
    cf.id = id;
    auto idx = character_data::CHARACTER_ASSETS_INDEX().find(id);
    cf.index = idx == character_data::CHARACTER_ASSETS_INDEX().end() ? 0 : idx->second;
    cf.label = labelFor(id);
    const fs::path folder = ctx.out / skeleton_contract::characterFolder(id);
    fs::create_directories(folder);
    for (bool simple : {false, true}) {
      const json doc = skeletonJson(cf, simple);
      writeText(ctx.out / skeleton_contract::skeletonPath(id, simple), doc.dump());
    }
    std::set<std::string> done;
    for (const auto& job : cf.pictures)
      if (done.insert(job.name).second) drawPicture(folder / (job.name + ".png"), job);
  }
  assetgen::atlas::releaseFontCaches();
});
