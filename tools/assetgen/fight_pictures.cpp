// Stand-in pictures of the fight scene: each stage's street (1456 wide, its height from the
// stage table, the fighters' ground line 96 points above its bottom edge drawn as the curb
// or the ring's edge) and its background (1266 x 760, the stage's name in the sky), the
// countdown's versus and FIGHT pictures, the WIN, DRAW and LOSE titles, and the meteor's
// stock picture of the final blow. Names and sizes come from the game's own tables.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "draw.h"
#include "family.h"

namespace fs = std::filesystem;
using assetgen::draw::Colour;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGroundAboveBottom = 96;  // where the fight stands its fighters

// A small deterministic draw for the skylines and crowds.
struct Lcg {
  uint32_t s;
  double next() {
    s = s * 1664525u + 1013904223u;
    return double(s >> 8) / double(1u << 24);
  }
};

uint32_t seedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

struct Look {
  Colour skyTop, skyBottom, ground, accent;
  enum class Kind { Street, Ring, Pier } kind;
};

Look lookOf(const std::string& stage) {
  if (stage == "Baverly") return {{0.35, 0.62, 0.92}, {0.95, 0.80, 0.60}, {0.36, 0.36, 0.40}, {0.98, 0.85, 0.30}, Look::Kind::Street};
  if (stage == "Housing") return {{0.30, 0.30, 0.50}, {0.80, 0.55, 0.45}, {0.33, 0.31, 0.30}, {0.85, 0.35, 0.25}, Look::Kind::Street};
  if (stage == "Museum") return {{0.55, 0.70, 0.85}, {0.88, 0.88, 0.82}, {0.45, 0.43, 0.40}, {0.80, 0.75, 0.60}, Look::Kind::Street};
  if (stage == "Uni Studio") return {{0.15, 0.12, 0.35}, {0.70, 0.35, 0.55}, {0.28, 0.28, 0.34}, {0.40, 0.85, 0.95}, Look::Kind::Street};
  if (stage == "Boxing Ring") return {{0.08, 0.08, 0.12}, {0.25, 0.20, 0.22}, {0.20, 0.35, 0.65}, {0.90, 0.15, 0.15}, Look::Kind::Ring};
  return {{0.40, 0.70, 0.95}, {0.95, 0.75, 0.50}, {0.55, 0.38, 0.22}, {0.15, 0.45, 0.70}, Look::Kind::Pier};
}

void gradient(cairo_t* cr, double w, double h, Colour top, Colour bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The background: sky, the stage's scenery, its name high in the sky (the camera may lower
// the bottom part behind the street).
void background(cairo_t* cr, double w, double h, const std::string& stage) {
  const Look look = lookOf(stage);
  gradient(cr, w, h, look.skyTop, look.skyBottom);
  Lcg rnd{seedOf(stage)};
  const double horizon = h * 0.72;
  if (look.kind == Look::Kind::Street) {
    for (double x = -20; x < w;) {
      const double bw = 60 + rnd.next() * 110, bh = 120 + rnd.next() * 260;
      const double shade = 0.25 + rnd.next() * 0.25;
      setColour(cr, {look.skyTop.r * shade, look.skyTop.g * shade, look.skyTop.b * shade + 0.05});
      cairo_rectangle(cr, x, horizon - bh, bw, bh + h - horizon);
      cairo_fill(cr);
      setColour(cr, look.accent, 0.75);
      for (double wy = horizon - bh + 14; wy < horizon - 14; wy += 26)
        for (double wx = x + 10; wx < x + bw - 14; wx += 22)
          if (rnd.next() > 0.45) cairo_rectangle(cr, wx, wy, 10, 12);
      cairo_fill(cr);
      x += bw + 6;
    }
  } else if (look.kind == Look::Kind::Ring) {
    // Stands of a crowd in the dark and the lights above.
    for (int row = 0; row < 6; ++row) {
      const double y = horizon - 40 - row * 48;
      for (double x = 10; x < w; x += 30) {
        setColour(cr, {0.15 + rnd.next() * 0.2, 0.12 + rnd.next() * 0.1, 0.14 + rnd.next() * 0.15});
        cairo_arc(cr, x + rnd.next() * 8, y, 12, 0, 2 * kPi);
        cairo_fill(cr);
      }
    }
    setColour(cr, {1, 1, 0.85}, 0.8);
    for (double x = 120; x < w; x += 260) {
      cairo_arc(cr, x, 60, 22, 0, 2 * kPi);
      cairo_fill(cr);
    }
  } else {
    // The sea (the pier's dock and its turning wheel stand in front of it, as ambience).
    setColour(cr, look.accent);
    cairo_rectangle(cr, 0, horizon - 60, w, h - horizon + 60);
    cairo_fill(cr);
  }
  assetgen::draw::centredText(cr, stage, w / 2, h * 0.16, 76, w * 0.7, {1, 1, 1});
}

// The street: the strip behind the ground line (sidewalk, ring apron, pier rail), the curb
// at the ground line, and the road, canvas or planks in front of it.
void street(cairo_t* cr, double w, double h, const std::string& stage) {
  const Look look = lookOf(stage);
  const double ground = h - kGroundAboveBottom;
  Colour back = look.kind == Look::Kind::Street ? Colour{0.62, 0.60, 0.56}
                : look.kind == Look::Kind::Ring ? Colour{0.85, 0.85, 0.88}
                                                : Colour{0.65, 0.48, 0.30};
  setColour(cr, back);
  cairo_rectangle(cr, 0, 0, w, ground);
  cairo_fill(cr);
  setColour(cr, look.ground);
  cairo_rectangle(cr, 0, ground, w, h - ground);
  cairo_fill(cr);
  // The ground line itself, where the fighters' feet are.
  setColour(cr, look.kind == Look::Kind::Ring ? look.accent : Colour{0.9, 0.9, 0.85});
  cairo_rectangle(cr, 0, ground - 3, w, 6);
  cairo_fill(cr);
  if (look.kind == Look::Kind::Street) {
    setColour(cr, {0.55, 0.53, 0.50});
    for (double x = 0; x < w; x += 64) cairo_rectangle(cr, x, 0, 2, ground - 3);
    cairo_fill(cr);
    setColour(cr, look.accent);
    for (double x = 20; x < w; x += 120) cairo_rectangle(cr, x, ground + (h - ground) * 0.55, 60, 8);
    cairo_fill(cr);
  } else if (look.kind == Look::Kind::Ring) {
    setColour(cr, {0.95, 0.95, 0.95});
    cairo_set_line_width(cr, 4);
    for (double y : {ground * 0.25, ground * 0.55}) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
  } else {
    setColour(cr, {0.35, 0.24, 0.14});
    for (double x = 0; x < w; x += 48) cairo_rectangle(cr, x, ground, 3, h - ground);
    cairo_fill(cr);
  }
}

void title(cairo_t* cr, double w, double h, const std::string& word, Colour face) {
  roundRect(cr, 4, 4, w - 8, h - 8, h * 0.2);
  setColour(cr, {0.08, 0.06, 0.1}, 0.85);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 6);
  setColour(cr, face);
  cairo_stroke(cr);
  assetgen::draw::centredText(cr, word, w / 2, h / 2, h * 0.62, w * 0.86, face);
}

}  // namespace

static assetgen::Family fightPictures("fight_pictures", [](const assetgen::Context& ctx) {
  const fs::path game = ctx.out / "Images" / "Game";
  std::set<std::string> drawn;
  const auto& ids = FW_Constants::stageIDS();
  const auto& specs = FW_Constants::BG_SPEC();
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& stage = ids[i];
    if (stage == FW_Constants::RANDOM_STAGE || !drawn.insert(stage).second) continue;
    const int height = i < specs.size() && specs[i].STREET_HEIGHT > 0 ? int(specs[i].STREET_HEIGHT) : 246;
    assetgen::draw::writePicture(game / "GameBG" / (stage + " Street.png"), FW_Constants::FloorBackground_Width, height,
                                 [&](cairo_t* cr, double w, double h) { street(cr, w, h, stage); });
    assetgen::draw::writePicture(game / "GameBG" / (stage + ".jpg"), FW_Constants::Background_Width, 760,
                                 [&](cairo_t* cr, double w, double h) { background(cr, w, h, stage); });
  }
  assetgen::draw::writeBoth(game / "Fx_versus.png", 220, 150, [](cairo_t* cr) {
    assetgen::draw::centredText(cr, "VS", 110, 75, 120, 210, {0.98, 0.78, 0.15});
  });
  assetgen::draw::writeBoth(game / "txt_fight.png", 640, 277, [](cairo_t* cr) {
    assetgen::draw::centredText(cr, "FIGHT!", 320, 138, 210, 610, {0.95, 0.2, 0.15});
  });
  const struct {
    const char* word;
    int w, h;
    Colour face;
  } titles[] = {{"Win", 446, 161, {0.98, 0.82, 0.2}}, {"Draw", 323, 153, {0.8, 0.8, 0.85}}, {"Lose", 453, 155, {0.9, 0.25, 0.2}}};
  for (const auto& t : titles) {
    std::string word = t.word;
    for (auto& ch : word) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    assetgen::draw::writeBoth(game / (std::string("UI_EndGame_Title") + t.word + ".png"), t.w, t.h,
                              [&](cairo_t* cr) { title(cr, t.w, t.h, word, t.face); });
  }
  assetgen::draw::writePicture(game / "meteorPrintScreen.jpg", 612, 612, [](cairo_t* cr, double w, double h) {
    gradient(cr, w, h, {0.1, 0.05, 0.2}, {0.9, 0.4, 0.1});
    setColour(cr, {1.0, 0.7, 0.2});
    cairo_arc(cr, w * 0.62, h * 0.42, w * 0.14, 0, 2 * kPi);
    cairo_fill(cr);
    setColour(cr, {1.0, 0.9, 0.5}, 0.6);
    cairo_move_to(cr, w * 0.52, h * 0.34);
    cairo_line_to(cr, w * 0.05, h * 0.02);
    cairo_line_to(cr, w * 0.2, h * 0.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    assetgen::draw::centredText(cr, "METEOR!", w / 2, h * 0.85, 90, w * 0.9, {1, 1, 1});
  });
});
