#pragma once
// Drawing helpers the picture families share: colours, shapes, button faces, text, and writing
// a picture (with its "@2x" twin drawn from the same vector drawing). Every word a picture
// paints goes through showText or textPath, so there is one place that sees them all.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace assetgen::draw {

// ---- Colours ----
struct Colour {
  double r, g, b;
};
Colour hsv(double h, double s, double v);  // h in degrees, s and v in 0..1
void setColour(cairo_t* cr, Colour c, double alpha = 1);
// Each channel times f, at most 1.
Colour times(Colour c, double f);
// a moved the share f of the way towards b.
Colour mix(Colour a, Colour b, double f);

// ---- Shapes ----
void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A star of `points` spikes around (cx, cy), the first spike straight up (then turned by `turn`).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
// Fills the current path (kept) with a top-to-bottom gradient from y0 to y1.
void fillGradient(cairo_t* cr, double y0, double y1, Colour top, Colour bottom);

// ---- Button faces ----
// How one family draws its buttons: a rounded (or round) face lit from the top with a rim,
// its word centred; the pressed twin darker and sunk.
struct ButtonLook {
  double inset = 2;           // the face's margin inside the picture
  double corner = 0.3;        // corner radius, a share of the shorter side
  bool round = false;         // a disc instead of a rounded box
  double pressDrop = 0;       // the pressed face's top edge lowered by this much
  double top = 1.25, bottom = 0.7;                 // the gradient's ends, times the colour
  double pressedTop = 1.25 * 0.65, pressedBottom = 0.7 * 0.65;
  double rimWidth = 3;
  std::optional<Colour> rim = std::nullopt;  // a fixed rim colour; otherwise the colour times rimShade
  double rimShade = 0.3;
  double textShare = 0.42;    // the word's size, a share of the height...
  double textCap = std::numeric_limits<double>::infinity();  // ...at most this
  double textWidth = 0.84;    // the word's widest, a share of the width
  double textSink = 1;        // the pressed word moved right and down by this much
  Colour text{1, 1, 1}, pressedText{1, 1, 1};
  bool onMark = false;        // the pressed twin marked "ON" in its upper right corner
  double onRight = 16, onY = 11;
};
// The face of a w x h button of colour c; textY < 0 centres the word, textSize > 0 fixes its size.
void buttonFace(cairo_t* cr, double w, double h, Colour c, const std::string& label, bool pressed,
                const ButtonLook& look, double textY = -1, double textSize = 0);

// ---- Text ----
// The only two calls that paint words into a picture.
void showText(cairo_t* cr, const std::string& text);
void textPath(cairo_t* cr, const std::string& text);

// How text shrinks to fit: Step selects the bold face and lowers it a point at a time (to 6
// at the least); Scale keeps the selected face and scales it to the width at once.
enum class Fit { Step, Scale };
// Sets the font size for `text` at `size` fitted into maxW; returns the size, extents in `e`.
double fitText(cairo_t* cr, const std::string& text, double size, double maxW, cairo_text_extents_t& e,
               Fit fit = Fit::Step);
// Selects the bold face at `size`, lowered until `text` fits maxW; its extents land in `e`.
void fitBold(cairo_t* cr, const std::string& text, double size, double maxW, cairo_text_extents_t& e);
// Text centred on (cx, cy), fitted into maxW, filled with c.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Colour c,
                 Fit fit = Fit::Step);
// The same filled with the source already set.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Fit fit);

// An outline drawn under the text's fill: its width is `width`, plus shares of the fitted
// size and of the text's height, and at least minWidth.
struct Outline {
  Colour ink{0, 0, 0};
  double alpha = 1;
  double width = 0, perSize = 0, perHeight = 0, minWidth = 0;
  bool roundJoins = false;
};
// The names on avatars, posters and weapon cards: a translucent black edge an eighth of their size.
inline constexpr Outline kNameOutline{.alpha = 0.85, .perSize = 0.12, .minWidth = 1};
void outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW, Colour fill,
                  const Outline& outline, Fit fit = Fit::Step);

// ---- Writing ----
using Drawing = std::function<void(cairo_t*)>;
// A w x h picture (points) at `scale` pixels a point; makes the folder; throws when it cannot write.
void writePng(const std::filesystem::path& file, int w, int h, double scale, const Drawing& draw);
// A w x h pixel picture drawn by draw(cr, w, h), with the bold DejaVu face selected.
void writePicture(const std::filesystem::path& file, int w, int h,
                  const std::function<void(cairo_t*, double, double)>& draw);
// The picture and its "@2x" twin beside it ("name@2x.png").
void writeBoth(const std::filesystem::path& file, int w, int h, const Drawing& draw);
// A picture named by a table row (its `file`, `w` and `h`), and its twin, under root.
template <class Picture>
void writeBoth(const std::filesystem::path& root, const Picture& p, const Drawing& draw) {
  writeBoth(root / p.file, int(std::lround(p.w)), int(std::lround(p.h)), draw);
}

}  // namespace assetgen::draw
