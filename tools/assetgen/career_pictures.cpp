// Stand-in pictures of the career widgets: medals lit and dark, the strip's small belts and
// their grey twins, the progress bar's pieces and mask, the medal ring's frame, the whole
// belt set (banners lit and dark, top and champion pieces, large and small), the prize
// card's panel and ribbons, the count badge, the street-credit icon, and the fame gauge's
// tube, fill and mask. Each is drawn at its size in points with an "@2x" twin; names and
// sizes come from the game's own table.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "career/career_pictures.h"
#include "draw.h"
#include "family.h"

namespace fs = std::filesystem;
namespace cp = career_pictures;
using assetgen::draw::Colour;
using assetgen::draw::centredText;
using assetgen::draw::fillGradient;
using assetgen::draw::mix;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;

namespace {

constexpr double kPi = 3.14159265358979323846;

void writeBoth(const fs::path& root, const std::string& path, cp::PictureSize s, const assetgen::draw::Drawing& draw) {
  assetgen::draw::writeBoth(root / path, int(s.w), int(s.h), draw);
}

Colour grey(Colour c) {
  double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return {l * 0.8, l * 0.8, l * 0.8};
}

Colour metal(std::string_view name) {
  if (name == "Bronze") return {0.80, 0.50, 0.22};
  if (name == "Silver") return {0.78, 0.80, 0.84};
  return {0.98, 0.78, 0.15};
}

// A disc medal on a short ribbon; the dark one is a grey socket with a "?".
void medal(cairo_t* cr, double w, double h, bool lit) {
  setColour(cr, lit ? Colour{0.8, 0.1, 0.15} : Colour{0.25, 0.25, 0.28});
  cairo_move_to(cr, w * 0.3, 0), cairo_line_to(cr, w * 0.5, h * 0.45), cairo_line_to(cr, w * 0.7, 0);
  cairo_close_path(cr);
  cairo_fill(cr);
  const double cx = w / 2, cy = h * 0.6, r = std::min(w, h) * 0.38;
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  Colour face = lit ? Colour{0.98, 0.78, 0.15} : Colour{0.32, 0.32, 0.36};
  setColour(cr, face);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, mix(face, {0, 0, 0}, 0.5));
  cairo_stroke(cr);
  centredText(cr, lit ? "W" : "?", cx, cy, r * 1.1, r * 1.4, lit ? Colour{0.55, 0.3, 0} : Colour{0.55, 0.55, 0.6});
}

// A champion's belt: a strap with a round plate carrying the belt's name, or a star where
// the ring writes its count over the plate.
void belt(cairo_t* cr, double w, double h, Colour c, const std::string& name) {
  roundRect(cr, 0, h * 0.35, w, h * 0.3, h * 0.1);
  setColour(cr, mix(c, {0.1, 0.05, 0}, 0.55));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w * 0.32, h * 0.47);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  Colour hi = mix(c, {1, 1, 1}, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.7, c.g * 0.7, c.b * 0.7);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, std::max(1.5, h * 0.03));
  setColour(cr, mix(c, {0, 0, 0}, 0.6));
  cairo_stroke(cr);
  if (!name.empty()) {
    centredText(cr, name, w / 2, h / 2, h * 0.2, w * 0.55, mix(c, {0, 0, 0}, 0.7));
    return;
  }
  cairo_new_path(cr);
  assetgen::draw::starPath(cr, w / 2, h / 2, 0.3 * h, 0.12 * h, 5);
  setColour(cr, mix(c, {1, 1, 1}, 0.6), 0.8);
  cairo_fill(cr);
}

// A ribbon with folded ends.
void ribbon(cairo_t* cr, double w, double h, Colour c, const std::string& word) {
  const double fold = h * 0.5;
  setColour(cr, mix(c, {0, 0, 0}, 0.4));
  cairo_move_to(cr, 0, h * 0.2), cairo_line_to(cr, fold, h * 0.2), cairo_line_to(cr, fold, h);
  cairo_line_to(cr, 0, h), cairo_line_to(cr, fold * 0.45, h * 0.6);
  cairo_close_path(cr);
  cairo_move_to(cr, w, h * 0.2), cairo_line_to(cr, w - fold, h * 0.2), cairo_line_to(cr, w - fold, h);
  cairo_line_to(cr, w, h), cairo_line_to(cr, w - fold * 0.45, h * 0.6);
  cairo_close_path(cr);
  cairo_fill(cr);
  roundRect(cr, fold * 0.6, 0, w - fold * 1.2, h * 0.8, h * 0.12);
  setColour(cr, c);
  cairo_fill(cr);
  if (!word.empty()) centredText(cr, word, w / 2, h * 0.4, h * 0.35, w * 0.7, mix(c, {1, 1, 1}, 0.7));
}

// The champion's banner: a ribbon across the lower part of its picture, its ends folded up
// behind it, the word on the band. The belt stands in front of the upper part (on the
// championship screen its plate reaches 58 points into the large piece; over the small one
// an avatar covers the upper half), so nothing is drawn there that must be seen.
void championRibbon(cairo_t* cr, double w, double h, Colour c, double bandTop, const std::string& word) {
  const double bandH = h - 2 - bandTop, fold = bandH * 0.8;
  // The folded ends, darker, rising at the sides.
  setColour(cr, mix(c, {0, 0, 0}, 0.4));
  for (double side : {-1.0, 1.0}) {
    const double edge = side < 0 ? 0 : w, inner = edge - side * fold * 1.6;
    cairo_move_to(cr, edge, bandTop - bandH * 0.35);
    cairo_line_to(cr, inner, bandTop - bandH * 0.35);
    cairo_line_to(cr, inner, bandTop + bandH * 0.75);
    cairo_line_to(cr, edge, bandTop + bandH * 0.75);
    cairo_line_to(cr, edge - side * fold * 0.5, bandTop + bandH * 0.2);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  // The band, with a light edge along top and bottom.
  roundRect(cr, fold * 1.2, bandTop, w - fold * 2.4, bandH, bandH * 0.12);
  fillGradient(cr, bandTop, bandTop + bandH, mix(c, {1, 1, 1}, 0.2), mix(c, {0, 0, 0}, 0.25));
  cairo_new_path(cr);
  setColour(cr, {1, 0.85, 0.35});
  cairo_rectangle(cr, fold * 1.2 + 4, bandTop + bandH * 0.08, w - fold * 2.4 - 8, std::max(1.0, bandH * 0.05));
  cairo_rectangle(cr, fold * 1.2 + 4, bandTop + bandH * 0.87, w - fold * 2.4 - 8, std::max(1.0, bandH * 0.05));
  cairo_fill(cr);
  assetgen::draw::outlinedText(cr, word, w / 2, bandTop + bandH / 2, bandH * 0.62, w - fold * 2.4 - bandH * 0.6,
                               {1, 0.9, 0.4}, {.ink = mix(c, {0, 0, 0}, 0.6), .perSize = 0.1, .minWidth = 1});
}

// A crest: the top piece that stands over a banner or an avatar.
void crest(cairo_t* cr, double w, double h, Colour c, const std::string& word) {
  cairo_move_to(cr, w * 0.08, h * 0.95);
  for (int i = 0; i <= 4; ++i) {
    double x = w * (0.08 + 0.21 * i);
    cairo_line_to(cr, x, h * (i % 2 ? 0.35 : 0.1));
  }
  cairo_line_to(cr, w * 0.92, h * 0.95);
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.5, h * 0.03));
  setColour(cr, mix(c, {0, 0, 0}, 0.55));
  cairo_stroke(cr);
  // The name high up: a ring or gauge writes over the lower part.
  centredText(cr, word, w / 2, h * 0.42, h * 0.2, w * 0.5, mix(c, {0, 0, 0}, 0.7));
}

// Black with a white window of `window` centred: the engine masks to the light pixels' box.
void maskPicture(cairo_t* cr, double w, double h, cp::PictureSize window) {
  setColour(cr, {0, 0, 0});
  cairo_paint(cr);
  setColour(cr, {1, 1, 1});
  cairo_rectangle(cr, (w - window.w) / 2, (h - window.h) / 2, window.w, window.h);
  cairo_fill(cr);
}

}  // namespace

static assetgen::Family careerPictures("career_pictures", [](const assetgen::Context& ctx) {
  const fs::path& out = ctx.out;

  writeBoth(out, cp::kMedal, cp::kMedalSize, [](cairo_t* cr) { medal(cr, cp::kMedalSize.w, cp::kMedalSize.h, true); });
  writeBoth(out, cp::kMedalDark, cp::kMedalSize, [](cairo_t* cr) { medal(cr, cp::kMedalSize.w, cp::kMedalSize.h, false); });

  for (auto name : cp::kBeltNames) {
    const Colour c = metal(name);
    const std::string word(name);
    auto small = cp::smallBeltSize(name);
    writeBoth(out, cp::smallBelt(name, false), small, [&](cairo_t* cr) { belt(cr, small.w, small.h, c, word); });
    writeBoth(out, cp::smallBelt(name, true), small, [&](cairo_t* cr) { belt(cr, small.w, small.h, grey(c), word); });
    auto big = cp::bannerBeltSize(name);
    writeBoth(out, cp::bannerBelt(name, false), big, [&](cairo_t* cr) { belt(cr, big.w, big.h, c, ""); });
    writeBoth(out, cp::bannerBelt(name, true), big,
              [&](cairo_t* cr) { belt(cr, big.w, big.h, mix(grey(c), {0.05, 0.05, 0.1}, 0.5), ""); });
    writeBoth(out, cp::bannerTop(name, false), cp::kBannerPieceSize,
              [&](cairo_t* cr) { crest(cr, cp::kBannerPieceSize.w, cp::kBannerPieceSize.h, c, word); });
    writeBoth(out, cp::bannerTop(name, true), cp::kBannerSmallSize,
              [&](cairo_t* cr) { crest(cr, cp::kBannerSmallSize.w, cp::kBannerSmallSize.h, c, word); });
  }
  const Colour champion{0.75, 0.1, 0.12};
  // The large piece's band starts below the largest belt's plate (the gold one's reaches 152
  // points down it); the small one's below the avatar's edge, its middle.
  writeBoth(out, cp::kBannerChampion, cp::kBannerPieceSize, [&](cairo_t* cr) {
    championRibbon(cr, cp::kBannerPieceSize.w, cp::kBannerPieceSize.h, champion, 150, "CHAMPION");
  });
  writeBoth(out, cp::kBannerChampionSmall, cp::kBannerSmallSize, [&](cairo_t* cr) {
    championRibbon(cr, cp::kBannerSmallSize.w, cp::kBannerSmallSize.h, champion, cp::kBannerSmallSize.h * 0.5, "CHAMPION");
  });

  // The bar: a dark groove, a green fill, and a frame that is open in the middle.
  const auto bar = cp::kBarSize;
  writeBoth(out, cp::kBarBase, bar, [&](cairo_t* cr) {
    roundRect(cr, 0, 0, bar.w, bar.h, bar.h / 2);
    setColour(cr, {0.12, 0.12, 0.15});
    cairo_fill(cr);
  });
  writeBoth(out, cp::kBarFill, bar, [&](cairo_t* cr) {
    roundRect(cr, 0, 1, bar.w, bar.h - 2, bar.h / 2);
    setColour(cr, {0.3, 0.85, 0.25});
    cairo_fill(cr);
  });
  const cp::PictureSize barMask{bar.w + 8, bar.h + 8};
  writeBoth(out, cp::kBarMask, barMask, [&](cairo_t* cr) { maskPicture(cr, barMask.w, barMask.h, bar); });
  const auto frame = cp::kBarFrameSize;
  writeBoth(out, cp::kBarFrame, frame, [&](cairo_t* cr) {
    roundRect(cr, 1, 1, frame.w - 2, frame.h - 2, frame.h / 2);
    cairo_set_line_width(cr, 2);
    setColour(cr, {0.95, 0.8, 0.3});
    cairo_stroke(cr);
  });

  // The ring: a thick dark ring with a rim, open in the middle for the belt.
  const auto ring = cp::kRingFrameSize;
  writeBoth(out, cp::kRingFrame, ring, [&](cairo_t* cr) {
    const double cx = ring.w / 2, cy = ring.h / 2;
    cairo_arc(cr, cx, cy, 200, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 150, 2 * kPi, 0);
    setColour(cr, {0.15, 0.13, 0.2});
    cairo_fill(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, {0.9, 0.72, 0.2});
    cairo_arc(cr, cx, cy, 200, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 150, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 147, 0, 2 * kPi);
    setColour(cr, {0.05, 0.05, 0.1}, 0.6);
    cairo_fill(cr);
  });

  // The prize card.
  const auto panel = cp::kPrizePanelSize;
  writeBoth(out, cp::kPrizePanel, panel, [&](cairo_t* cr) {
    roundRect(cr, 2, 2, panel.w - 4, panel.h - 4, 14);
    setColour(cr, {0.06, 0.06, 0.08}, 0.92);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {0.5, 0.5, 0.55});
    cairo_stroke(cr);
  });
  const Colour ribbonColours[] = {{0.95, 0.75, 0.1}, {0.2, 0.7, 0.25}, {0.2, 0.45, 0.9}};
  for (int i = 1; i <= 3; ++i)
    writeBoth(out, cp::ribbon(i), cp::kRibbonSize,
              [&](cairo_t* cr) { ribbon(cr, cp::kRibbonSize.w, cp::kRibbonSize.h, ribbonColours[i - 1], ""); });
  writeBoth(out, cp::kBadge, cp::kBadgeSize, [](cairo_t* cr) {
    cairo_arc(cr, cp::kBadgeSize.w / 2, cp::kBadgeSize.h / 2, 25, 0, 2 * kPi);
    setColour(cr, {0.88, 0.1, 0.1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {1, 1, 1});
    cairo_stroke(cr);
  });
  writeBoth(out, cp::kCreditIcon, cp::kCreditIconSize, [](cairo_t* cr) {
    // A coin seen at a slant, marked with the currency's "$".
    cairo_save(cr);
    cairo_translate(cr, 17, 16);
    cairo_scale(cr, 15, 12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setColour(cr, {0.98, 0.8, 0.15});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, {0.6, 0.4, 0.0});
    cairo_stroke(cr);
    centredText(cr, "$", 17, 16, 16, 20, {0.55, 0.35, 0.0});
  });

  // The gauge: a tube whose open window is where the full fill stands (centred 58 below the
  // picture's centre), and a ring on top that frames the avatar.
  const auto tube = cp::kGaugeBarSize;
  const auto fill = cp::kGaugeFillSize;
  writeBoth(out, cp::kGaugeBar, tube, [&](cairo_t* cr) {
    const double cx = tube.w / 2, windowTop = tube.h / 2 + 58 - fill.h / 2;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRect(cr, cx - 38, windowTop - 16, 76, fill.h + 30, 34);
    roundRect(cr, cx - 27, windowTop, 54, fill.h, 24);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cp::kGaugeAvatarY + tube.h / 2, 75, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cp::kGaugeAvatarY + tube.h / 2, 64, 0, 2 * kPi);
    setColour(cr, {0.55, 0.58, 0.66});
    cairo_fill(cr);
  });
  writeBoth(out, cp::kGaugeFill, fill, [&](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, fill.h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.9, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.35, 0.05);
    roundRect(cr, 0, 0, fill.w, fill.h, fill.w / 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  const cp::PictureSize gaugeMask{fill.w + 8, fill.h + 8};
  writeBoth(out, cp::kGaugeMask, gaugeMask, [&](cairo_t* cr) { maskPicture(cr, gaugeMask.w, gaugeMask.h, fill); });
});
