// Stand-in pictures of the results screen, the share row and the support popup: the frame of
// the final blow, the weapon badge, the Menu, Next, Rematch, system-share, Snapchat and FIGHT
// buttons (each pressed twin darker,
// sunk and marked "ON"). Names and sizes come from the game's own tables; each is drawn at
// its size in points with an "@2x" twin, and says what it stands for.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "atlas/builder.h"
#include "career/results_pictures.h"
#include "draw.h"
#include "family.h"
#include "online/share_pictures.h"

namespace fs = std::filesystem;
namespace rp = results_pictures;
namespace sp = share_pictures;
using assetgen::draw::Colour;
using assetgen::draw::centredText;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;

namespace {

constexpr double kPi = 3.14159265358979323846;

void write(const fs::path& root, const char* file, double w, double h, const assetgen::draw::Drawing& draw) {
  assetgen::draw::writeBoth(root / file, int(w), int(h), draw);
}

// A rounded button with a top-lit face; the pressed twin is darker, sunk by a point, "ON".
const assetgen::draw::ButtonLook kFace{
    .bottom = 0.75, .pressedTop = 0.6, .pressedBottom = 0.45, .textShare = 0.45, .textCap = 34, .onMark = true};

void face(cairo_t* cr, double w, double h, Colour c, const std::string& label, bool pressed) {
  assetgen::draw::buttonFace(cr, w, h, c, label, pressed, kFace);
}

void buttonPair(const fs::path& root, const rp::ButtonPictures& b, Colour c, const std::string& label) {
  write(root, b.normal.file, b.normal.w, b.normal.h, [&](cairo_t* cr) { face(cr, b.normal.w, b.normal.h, c, label, false); });
  write(root, b.pressed.file, b.pressed.w, b.pressed.h, [&](cairo_t* cr) { face(cr, b.pressed.w, b.pressed.h, c, label, true); });
}

void filePair(const fs::path& root, const sp::Picture& normal, const sp::Picture& pressed, Colour c,
              const std::string& label) {
  write(root, normal.file, normal.w, normal.h, [&](cairo_t* cr) { face(cr, normal.w, normal.h, c, label, false); });
  write(root, pressed.file, pressed.w, pressed.h, [&](cairo_t* cr) { face(cr, pressed.w, pressed.h, c, label, true); });
}

// A speech-bubble ghost for the Snapchat button.
void ghost(cairo_t* cr, double w, double h, bool pressed) {
  const Colour yellow{1, 0.93, 0.1};
  roundRect(cr, 3, 3, w - 6, h - 6, 22);
  setColour(cr, pressed ? assetgen::draw::times(yellow, 0.65) : yellow);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, {0.3, 0.28, 0.05});
  cairo_stroke(cr);
  const double cx = w / 2, top = h * 0.16, bottom = h * 0.66, r = w * 0.2;
  cairo_new_path(cr);
  cairo_arc(cr, cx, top + r, r, kPi, 2 * kPi);
  cairo_line_to(cr, cx + r, bottom);
  for (int i = 0; i < 4; ++i) cairo_line_to(cr, cx + r - (i + 0.5) * r / 2, bottom + (i % 2 ? 0 : 6));
  cairo_line_to(cr, cx - r, bottom);
  cairo_close_path(cr);
  setColour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, {0.1, 0.1, 0.1});
  cairo_stroke(cr);
  centredText(cr, "SNAP", cx, h * 0.85, 15, w * 0.8, {0.1, 0.1, 0.1});
  if (pressed) centredText(cr, "ON", w - 16, 11, 9, 24, {0.2, 0.2, 0.6});
}

}  // namespace

static assetgen::Family resultsPictures("results_pictures", [](const assetgen::Context& ctx) {
  const fs::path& out = ctx.out;
  const Colour green{0.2, 0.65, 0.25}, red{0.85, 0.2, 0.15}, blue{0.2, 0.45, 0.85}, orange{0.95, 0.55, 0.1};

  // The frame: a dark border round a clear window 60 points smaller each way, so the final
  // blow shows through it.
  write(out, rp::kFrame.file, rp::kFrame.w, rp::kFrame.h, [](cairo_t* cr) {
    const double w = rp::kFrame.w, h = rp::kFrame.h, in = rp::kFrameWindowInset / 2;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRect(cr, 2, 2, w - 4, h - 4, 20);
    cairo_rectangle(cr, in, in, w - 2 * in, h - 2 * in);
    setColour(cr, {0.22, 0.16, 0.1});
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    setColour(cr, {0.9, 0.75, 0.3});
    cairo_rectangle(cr, in - 2, in - 2, w - 2 * in + 4, h - 2 * in + 4);
    cairo_stroke(cr);
    centredText(cr, "FINAL BLOW", w / 2, h - in / 2, in * 0.6, w * 0.6, {0.95, 0.85, 0.5});
  });
  write(out, rp::kWeaponBadge.file, rp::kWeaponBadge.w, rp::kWeaponBadge.h, [](cairo_t* cr) {
    const double w = rp::kWeaponBadge.w, h = rp::kWeaponBadge.h;
    roundRect(cr, 3, 3, w - 6, h - 6, 14);
    setColour(cr, {0.85, 0.12, 0.12});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {1, 0.85, 0.2});
    cairo_stroke(cr);
    centredText(cr, "FREE", w / 2, h * 0.34, 20, w * 0.8, {1, 1, 1});
    centredText(cr, "WEAPON", w / 2, h * 0.68, 20, w * 0.8, {1, 0.9, 0.3});
  });

  buttonPair(out, rp::kMenu, blue, "MENU");
  buttonPair(out, rp::kNext, green, "NEXT");
  buttonPair(out, rp::kRematch, orange, "REMATCH");

  const auto& share = sp::kButtons[0];
  filePair(out, share.normal, share.pressed, blue, "SHARE");
  const auto& snap = sp::kButtons[4];
  write(out, snap.normal.file, snap.normal.w, snap.normal.h, [&](cairo_t* cr) { ghost(cr, snap.normal.w, snap.normal.h, false); });
  write(out, snap.pressed.file, snap.pressed.w, snap.pressed.h, [&](cairo_t* cr) { ghost(cr, snap.pressed.w, snap.pressed.h, true); });
  filePair(out, sp::kFight, sp::kFightOn, red, "FIGHT");

  assetgen::atlas::releaseFontCaches();
});
