// Stand-in pictures of the menu's screens and the leaderboards screen: the grid's highlight
// frame, the PLAY button, the party switch's icons and banner, the menu's BIO and
// LEADERBOARDS buttons, the biography board and follower icons, the loading picture, the
// settings board (which carries its rows' labels) with its slot, tick, store, credits and
// track pictures, the credits page and the leaderboards' avatar strip. Names and sizes come
// from the game's own table; each is drawn at its size in points with an "@2x" twin.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "draw.h"
#include "family.h"
#include "menus/menu_pictures.h"

namespace fs = std::filesystem;
namespace pics = menu_pictures;
using assetgen::draw::Colour;
using assetgen::draw::centredText;
using assetgen::draw::roundRect;
using assetgen::draw::setColour;
using assetgen::draw::writeBoth;

namespace {

constexpr double kPi = 3.14159265358979323846;

using assetgen::draw::times;

// A rounded button with a light top and a dark rim; the pressed twin is darker and sunk.
const assetgen::draw::ButtonLook kButton{
    .pressDrop = 1.5, .rim = Colour{0.08, 0.06, 0.05}, .textSink = 0, .pressedText = {0.85, 0.85, 0.85}};

void button(cairo_t* cr, double w, double h, Colour c, const std::string& label, bool pressed, double textSize = 0) {
  assetgen::draw::buttonFace(cr, w, h, c, label, pressed, kButton, -1, textSize);
}

void pair(const fs::path& out, const pics::Picture& normal, const pics::Picture& pressed, Colour c, const std::string& label) {
  writeBoth(out, normal, [&](cairo_t* cr) { button(cr, normal.w, normal.h, c, label, false); });
  writeBoth(out, pressed, [&](cairo_t* cr) { button(cr, pressed.w, pressed.h, c, label, true); });
}

// A framed board: a dark wooden panel with a lighter inset.
void board(cairo_t* cr, double w, double h, Colour c) {
  roundRect(cr, 3, 3, w - 6, h - 6, 26);
  setColour(cr, times(c, 0.55));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 6);
  setColour(cr, {0.08, 0.05, 0.03});
  cairo_stroke(cr);
  roundRect(cr, 18, 18, w - 36, h - 36, 18);
  setColour(cr, c);
  cairo_fill(cr);
}

// A party hat: a cone with stripes and a bobble; grey when off.
void hat(cairo_t* cr, double w, double h, bool on) {
  const double base = h * 0.92, tip = h * (on ? 0.2 : 0.12);
  cairo_move_to(cr, w * 0.1, base), cairo_line_to(cr, w * 0.5, tip), cairo_line_to(cr, w * 0.9, base);
  cairo_close_path(cr);
  setColour(cr, on ? Colour{0.95, 0.2, 0.55} : Colour{0.45, 0.45, 0.5});
  cairo_fill(cr);
  for (int i = 1; i <= 3; ++i) {
    const double y = tip + (base - tip) * i / 4.0, half = (w * 0.4) * i / 4.0;
    cairo_move_to(cr, w * 0.5 - half, y), cairo_line_to(cr, w * 0.5 + half, y);
  }
  cairo_set_line_width(cr, std::max(1.5, h * 0.05));
  setColour(cr, on ? Colour{1, 0.9, 0.2} : Colour{0.7, 0.7, 0.72});
  cairo_stroke(cr);
  cairo_arc(cr, w * 0.5, tip, w * 0.1, 0, 2 * kPi);
  cairo_fill(cr);
  if (!on) return;
  const Colour bits[] = {{0.2, 0.8, 1}, {0.3, 1, 0.3}, {1, 0.6, 0.1}};
  for (int i = 0; i < 6; ++i) {
    setColour(cr, bits[i % 3]);
    cairo_rectangle(cr, w * (0.05 + 0.15 * i), h * (i % 2 ? 0.05 : 0.12), 3, 3);
    cairo_fill(cr);
  }
}

// A follower icon: a coloured badge with the network's letters.
void followerIcon(cairo_t* cr, double w, double h, std::string_view type) {
  Colour c{0.3, 0.6, 1};
  std::string letters = "TW";
  if (type == "IG") c = {0.8, 0.25, 0.6}, letters = "IG";
  if (type == "FB") c = {0.23, 0.35, 0.6}, letters = "f";
  if (type == "VN") c = {0.1, 0.72, 0.5}, letters = "V";
  if (type == "YT") c = {0.85, 0.1, 0.1}, letters = "YT";
  roundRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.25);
  setColour(cr, c);
  cairo_fill(cr);
  centredText(cr, letters, w / 2, h / 2, h * 0.55, w * 0.8, {1, 1, 1});
}

// An album cover: a coloured square with the performer's initials; the selected one is
// framed in gold.
void cover(cairo_t* cr, double s, const std::string& initials, Colour c, bool selected) {
  roundRect(cr, 2, 2, s - 4, s - 4, 8);
  setColour(cr, c);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, selected ? 6 : 2);
  setColour(cr, selected ? Colour{1, 0.82, 0.2} : Colour{0.1, 0.1, 0.1});
  cairo_stroke(cr);
  cairo_arc(cr, s / 2, s / 2, s * 0.28, 0, 2 * kPi);
  setColour(cr, {0.08, 0.08, 0.08});
  cairo_fill(cr);
  centredText(cr, initials, s / 2, s / 2, s * 0.22, s * 0.5, {1, 1, 1});
}

}  // namespace

static assetgen::Family menuPictures("menu_pictures", [](const assetgen::Context& ctx) {
  const fs::path& out = ctx.out;

  // The grid's highlight: a thick gold frame, open in the middle so the avatar shows.
  writeBoth(out, pics::kSelectFrame, [](cairo_t* cr) {
    const auto& p = pics::kSelectFrame;
    roundRect(cr, 4, 4, p.w - 8, p.h - 8, 14);
    cairo_set_line_width(cr, 7);
    setColour(cr, {1, 0.82, 0.1});
    cairo_stroke(cr);
  });

  pair(out, pics::kPlay, pics::kPlayOn, {0.15, 0.7, 0.2}, "PLAY");
  writeBoth(out, pics::kPartyOff, [](cairo_t* cr) { hat(cr, pics::kPartyOff.w, pics::kPartyOff.h, false); });
  writeBoth(out, pics::kPartyOn, [](cairo_t* cr) { hat(cr, pics::kPartyOn.w, pics::kPartyOn.h, true); });
  // The switch's face: a pennant hanging from the top bar, its point at the bottom.
  writeBoth(out, pics::kPartyBanner, [](cairo_t* cr) {
    const double w = pics::kPartyBanner.w, h = pics::kPartyBanner.h;
    cairo_move_to(cr, 2, 0), cairo_line_to(cr, w - 2, 0), cairo_line_to(cr, w - 2, h * 0.86);
    cairo_line_to(cr, w / 2, h - 2), cairo_line_to(cr, 2, h * 0.86);
    cairo_close_path(cr);
    setColour(cr, {0.32, 0.12, 0.45});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {0.95, 0.75, 0.2});
    cairo_stroke(cr);
  });

  pair(out, pics::kBio, pics::kBioOn, {0.2, 0.45, 0.85}, "BIO");
  pair(out, pics::kLeaderboards, pics::kLeaderboardsOn, {0.75, 0.5, 0.1}, "LEADERBOARDS");
  pair(out, pics::kMoveList, pics::kMoveListOn, {0.45, 0.45, 0.48}, "MOVE LIST");
  pair(out, pics::kEquip, pics::kEquipOn, {0.2, 0.55, 0.6}, "EQUIP");

  // The preview button: a round badge with a star burst, the move's promise.
  writeBoth(out, pics::kSpecialMovePreview, [](cairo_t* cr) {
    const double s = pics::kSpecialMovePreview.w, c = s / 2;
    cairo_arc(cr, c, c, c - 4, 0, 2 * kPi);
    setColour(cr, {0.85, 0.15, 0.1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, {1, 0.85, 0.2});
    cairo_stroke(cr);
    assetgen::draw::starPath(cr, c, c, c * 0.62, c * 0.28, 5);
    setColour(cr, {1, 0.9, 0.3});
    cairo_fill(cr);
  });

  // The bars: dark metal strips with a gold edge towards the screen's middle.
  writeBoth(out, pics::kToolbarTop, [](cairo_t* cr) {
    const double w = pics::kToolbarTop.w, h = pics::kToolbarTop.h;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.1, 0.16, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.18, 0.3, 1);
    cairo_rectangle(cr, 0, 0, w, h - 6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, h - 6, w, 4);
    setColour(cr, {0.95, 0.75, 0.2});
    cairo_fill(cr);
  });
  writeBoth(out, pics::kToolbarBottom, [](cairo_t* cr) {
    const double w = pics::kToolbarBottom.w, h = pics::kToolbarBottom.h;
    cairo_move_to(cr, 30, 6), cairo_line_to(cr, w, 6), cairo_line_to(cr, w, h), cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.18, 0.3, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.1, 0.16, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_move_to(cr, 30, 4), cairo_line_to(cr, w, 4);
    cairo_set_line_width(cr, 4);
    setColour(cr, {0.95, 0.75, 0.2});
    cairo_stroke(cr);
  });

  // The biography board: a frame the photo sits in.
  writeBoth(out, pics::kBioBoard, [](cairo_t* cr) { board(cr, pics::kBioBoard.w, pics::kBioBoard.h, {0.55, 0.4, 0.25}); });
  for (const auto& icon : pics::kFollowerIcons)
    writeBoth(out, icon.picture, [&](cairo_t* cr) { followerIcon(cr, icon.picture.w, icon.picture.h, icon.type); });

  // The loading picture: a poster of two fighters squaring up under the game's name.
  writeBoth(out, pics::kLoading, [](cairo_t* cr) {
    const double w = pics::kLoading.w, h = pics::kLoading.h;
    board(cr, w, h, {0.18, 0.16, 0.3});
    centredText(cr, "STARPUNCH ALLEY", w / 2, h * 0.16, 56, w * 0.8, {1, 0.82, 0.2});
    const Colour sides[] = {{0.9, 0.3, 0.2}, {0.2, 0.55, 0.95}};
    for (int s = 0; s < 2; ++s) {
      const double cx = w * (s ? 0.68 : 0.32), dir = s ? -1 : 1;
      setColour(cr, sides[s]);
      cairo_arc(cr, cx, h * 0.36, 32, 0, 2 * kPi);  // head
      cairo_fill(cr);
      roundRect(cr, cx - 38, h * 0.43, 76, 130, 18);  // body
      cairo_fill(cr);
      cairo_arc(cr, cx + dir * 64, h * 0.5, 20, 0, 2 * kPi);  // fist raised
      cairo_fill(cr);
    }
  });

  // The settings board carries its rows' labels; the panel draws none.
  writeBoth(out, pics::kSettingsBoard, [](cairo_t* cr) {
    const double w = pics::kSettingsBoard.w, h = pics::kSettingsBoard.h, cx = w / 2, cy = h / 2;
    board(cr, w, h, {0.62, 0.48, 0.3});
    centredText(cr, "SETTINGS", cx, cy - 202, 44, 300, {0.25, 0.12, 0.05});
    const Colour ink{0.2, 0.1, 0.04};
    centredText(cr, "OFF", cx - 75, cy - 122, 22, 80, ink);
    centredText(cr, "ON", cx + 55, cy - 122, 22, 80, ink);
    const struct {
      const char* label;
      double y;
    } rows[] = {{"SOUND FX", -80}, {"MUSIC", 98}, {"VIBRATION", 172}};
    for (const auto& r : rows) centredText(cr, r.label, cx - 250, cy + r.y, 30, 200, ink);
    centredText(cr, "MUSIC BY", cx - 250, cy, 24, 200, ink);
  });
  writeBoth(out, pics::kCheckSlot, [](cairo_t* cr) {
    roundRect(cr, 3, 3, pics::kCheckSlot.w - 6, pics::kCheckSlot.h - 6, 6);
    setColour(cr, {0.95, 0.92, 0.85});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {0.2, 0.12, 0.06});
    cairo_stroke(cr);
  });
  writeBoth(out, pics::kTick, [](cairo_t* cr) {
    const double s = pics::kTick.w;
    cairo_move_to(cr, s * 0.12, s * 0.55), cairo_line_to(cr, s * 0.4, s * 0.85), cairo_line_to(cr, s * 0.9, s * 0.15);
    cairo_set_line_width(cr, s * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, {0.1, 0.65, 0.15});
    cairo_stroke(cr);
  });
  pair(out, pics::kStore, pics::kStoreOn, {0.15, 0.15, 0.18}, "STORE");
  writeBoth(out, pics::kCreditsButton, [](cairo_t* cr) {
    button(cr, pics::kCreditsButton.w, pics::kCreditsButton.h, {0.55, 0.2, 0.65}, "CREDITS", false, 32);
  });
  const char* initials[] = {"V", "TWL"};
  const Colour covers[] = {{0.75, 0.2, 0.2}, {0.2, 0.5, 0.7}};
  for (size_t i = 0; i < pics::kTrackPictureBases.size(); ++i)
    for (bool selected : {false, true}) {
      const std::string file = std::string(pics::kTrackPictureBases[i]) + (selected ? "Selected.png" : ".png");
      const pics::Picture p{file.c_str(), pics::kTrackPictureSize, pics::kTrackPictureSize};
      writeBoth(out, p, [&](cairo_t* cr) { cover(cr, p.w, initials[i], covers[i], selected); });
    }

  // The credits page: who made the game, in the middle of a light page.
  writeBoth(out, pics::kCredits, [](cairo_t* cr) {
    const double w = pics::kCredits.w, h = pics::kCredits.h;
    setColour(cr, {0.96, 0.95, 0.9});
    cairo_paint(cr);
    const Colour ink{0.15, 0.12, 0.1};
    centredText(cr, "STARPUNCH ALLEY", w / 2, h * 0.2, 64, w * 0.7, {0.75, 0.2, 0.1});
    const char* lines[] = {"Game design, code and art: the Starpunch team", "Music: Volkard, Tinwyre Lads",
                           "Stand-in pictures drawn by the asset generator", "Thanks for playing!"};
    for (size_t i = 0; i < std::size(lines); ++i)
      centredText(cr, lines[i], w / 2, h * (0.4 + 0.12 * double(i)), 30, w * 0.8, ink);
  });

  // The leaderboards' strip bar: a dark band with a light edge top and bottom.
  writeBoth(out, pics::kAvatarStrip, [](cairo_t* cr) {
    const double w = pics::kAvatarStrip.w, h = pics::kAvatarStrip.h;
    setColour(cr, {0.1, 0.08, 0.16});
    cairo_paint(cr);
    setColour(cr, {0.55, 0.45, 0.8});
    cairo_rectangle(cr, 0, 0, w, 5), cairo_rectangle(cr, 0, h - 5, w, 5);
    cairo_fill(cr);
  });
});
