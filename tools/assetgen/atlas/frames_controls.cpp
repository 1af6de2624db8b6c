// Buttons, the stick, bars, badges and panels of the interface atlases.
#include <cmath>
#include <map>

#include "atlas/frames.h"
#include "weapon_drawing.h"

namespace assetgen::atlas {

using namespace frame_art;

namespace {

// Channels run from 0 to 1. These are mid-tones: the button faces lighten and darken them for the
// gloss.
const Rgb kRed{0.85, 0.18, 0.14}, kGreen{0.2, 0.62, 0.26}, kGold{0.98, 0.68, 0.12}, kGrey{0.5, 0.5, 0.53},
    kPurple{0.45, 0.22, 0.62}, kBlue{0.2, 0.45, 0.85}, kOrange{0.95, 0.45, 0.12}, kTeal{0.1, 0.6, 0.62};

// Pill buttons that carry their word.
const std::map<std::string, std::pair<std::string, Rgb>>& wordButtons() {
  // Built on the first call and then shared. Keys are names with the "On" mark already removed, so
  // one row serves both the raised and the pressed picture.
  static const std::map<std::string, std::pair<std::string, Rgb>> m = {
      {"UI_ButtonExit", {"EXIT", kRed}},          {"UI_ButtonRestart", {"RESTART", kOrange}},
      {"UI_ButtonResume", {"RESUME", kGreen}},    {"UI_Equip", {"EQUIP", kPurple}},
      {"UI_ButtonGotIt", {"GOT IT", kGreen}},     {"UI_ButtonShowAgain", {"SHOW AGAIN", kBlue}},
      {"UI_ButtonNext", {"NEXT", kGreen}},        {"UI_button_rematch", {"REMATCH", kOrange}},
      {"buttonEnd_coins", {"COINS", kGold}},      {"buttonEnd_lives", {"LIVES", kGreen}},
      {"buttonEnd_weapons", {"WEAPONS", kRed}},   {"UI_SelectChara_PlayAs", {"PLAY AS", kGreen}},
  };
  return m;
}

// Pressed means the last "On" is followed by nothing or only digits, and something stands before
// it: "UI_ButtonPunchOn" and "UI_ButtonWeaponOn3" qualify, "UI_ButtonWeapon3" does not because its
// "on" is lower case.
bool pressedName(const std::string& n) {
  const size_t at = n.rfind("On");
  if (at == std::string::npos || at == 0) return false;
  for (size_t i = at + 2; i < n.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(n[i]))) return false;
  return true;
}

// A round button filling the picture, with its mark drawn by `mark` at the face's centre.
template <class Mark>
void roundButton(cairo_t* cr, double x, double y, double w, double h, Rgb c, bool pressed, Mark mark) {
  const double r = std::min(w, h) / 2 - 1, cx = x + w / 2, cy = y + h / 2;
  roundFace(cr, cx, cy, r, c, pressed);
  const Rgb ink = pressed ? Rgb{0.78, 0.78, 0.78} : Rgb{1, 1, 1};
  // The offsets repeat those roundFace applies to the face, so the mark moves with it when
  // pressed; change both together. The mark gets 1.2 r as its size and a greyer ink when pressed.
  mark(cx, cy + (pressed ? r * 0.04 : -r * 0.03), r * 1.2, ink);
}

// A bar's frame: a dark track in a light rim, so the fill shows inside it.
void barFrame(cairo_t* cr, double x, double y, double w, double h, Rgb rim) {
  // For h = 20 the rim is 2.8 thick and the inner radius 9 - 2.8 = 6.2, which keeps the two
  // outlines concentric. Very low bars keep a rim of 2.
  const double r = h * 0.45, t = std::max(2.0, h * 0.14);
  rounded(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  cairo_set_source_rgb(cr, rim.r, rim.g, rim.b);
  cairo_fill(cr);
  // Painted at 0.85 over the solid rim shape, so a little of the rim's colour tints the track.
  rounded(cr, x + t, y + t, w - 2 * t, h - 2 * t, r - t);
  cairo_set_source_rgba(cr, 0.06, 0.05, 0.1, 0.85);
  cairo_fill(cr);
  rounded(cr, x + t * 1.5, y + t, w - 3 * t, (h - 2 * t) * 0.35, (r - t) * 0.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_fill(cr);
}

// A panel: a dark translucent face with a light edge; screens write on it.
void panel(cairo_t* cr, double x, double y, double w, double h, Rgb edge) {
  // The inset leaves room for the outer half of the edge line, which is centred on this path. The
  // fill keeps the path so that the line follows the same outline.
  rounded(cr, x + 2, y + 2, w - 4, h - 4, std::min(w, h) * 0.14);
  cairo_set_source_rgba(cr, 0.1, 0.08, 0.2, 0.88);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(2.0, std::min(w, h) * 0.03));
  cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
  cairo_stroke(cr);
}

void padlock(cairo_t* cr, double x, double y, double w, double h) {
  const double cx = x + w / 2, s = std::min(w, h);
  cairo_set_line_width(cr, s * 0.12);
  cairo_set_source_rgb(cr, 0.75, 0.75, 0.8);
  cairo_new_path(cr);
  // cairo raises the end angle until it passes the start, so pi to 0 runs over the top from left
  // to right. The right leg continues from there; the left one needs its own move.
  cairo_arc(cr, cx, y + h * 0.4, s * 0.24, M_PI, 0);
  cairo_line_to(cr, cx + s * 0.24, y + h * 0.5);
  cairo_move_to(cr, cx - s * 0.24, y + h * 0.4);
  cairo_line_to(cr, cx - s * 0.24, y + h * 0.5);
  cairo_stroke(cr);
  // Painted after the shackle: the body starts at 0.48 h and hides the ends of the legs at 0.5 h.
  rounded(cr, cx - s * 0.38, y + h * 0.48, s * 0.76, h * 0.44, s * 0.08);
  cairo_set_source_rgb(cr, 0.95, 0.72, 0.15);
  cairo_fill(cr);
  cairo_arc(cr, cx, y + h * 0.66, s * 0.07, 0, 2 * M_PI);
  cairo_rectangle(cr, cx - s * 0.03, y + h * 0.66, s * 0.06, h * 0.14);
  cairo_set_source_rgb(cr, 0.2, 0.12, 0.05);
  cairo_fill(cr);
}

// A curved arrow turning back: the Return button's mark.
void returnMark(cairo_t* cr, double cx, double cy, double s, Rgb c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_set_line_width(cr, s * 0.12);
  cairo_new_path(cr);
  // The half circle runs from the top round the right side to the bottom, then the line goes left.
  // Its top lies at cy - 0.2 s, the height of the arrowhead's tip, so moving either one means
  // moving the other.
  cairo_arc(cr, cx + s * 0.02, cy + s * 0.02, s * 0.22, -M_PI / 2, M_PI / 2);
  cairo_line_to(cr, cx - s * 0.2, cy + s * 0.24);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.02, cy - s * 0.38);
  cairo_line_to(cr, cx - s * 0.02, cy - s * 0.02);
  cairo_line_to(cr, cx - s * 0.26, cy - s * 0.2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

// Tries the names in turn and returns at the first match. Pictures with a pressed form are
// compared by base, the others by their full name, so "UI_HealthBarOn" is not taken for the bar.
// Several branches change the source and line width without restoring them, and some append to the
// current path, so the caller should pass an empty path and save any settings it needs.
std::string drawControlFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h) {
  const std::string& n = pic.name;
  const bool pressed = pressedName(n);
  // Cuts out just the "On" and keeps digits after it: "UI_ButtonWeaponOn3" becomes
  // "UI_ButtonWeapon3", so the weapon number can still be read below.
  const std::string base = pressed ? n.substr(0, n.rfind("On")) + n.substr(n.rfind("On") + 2) : n;

  if (auto it = wordButtons().find(base); it != wordButtons().end()) {
    pillFace(cr, x + 1, y + 1, w - 2, h - 2, it->second.second, pressed);
    // The word shifts down when pressed and slightly up otherwise, following the face. It starts
    // at 0.46 of the height and shrinks until it fits 80% of the width.
    label(cr, it->second.first, x + w / 2, y + h / 2 + (pressed ? h * 0.03 : -h * 0.02), h * 0.46, w * 0.8,
          pressed ? Rgb{0.85, 0.85, 0.85} : Rgb{1, 1, 1});
    return "button";
  }
  // The comma runs the void drawing call first and then returns the family name; later branches
  // use the same form.
  if (base == "UI_ButtonPunch")
    return roundButton(cr, x, y, w, h, kRed, pressed, [&](double cx, double cy, double s, Rgb c) { fist(cr, cx, cy, s * 0.95, c); }), "button";
  // The foot reaches 0.42 to the right of its centre but only 0.32 to the left; the shift of 0.04
  // s nearly evens that out.
  if (base == "UI_ButtonKick")
    return roundButton(cr, x, y, w, h, kGreen, pressed, [&](double cx, double cy, double s, Rgb c) { foot(cr, cx - s * 0.04, cy - s * 0.04, s * 0.95, c); }), "button";
  if (base == "UI_ButtonSpecial" || base == "UI_ButtonSpecialGray") {
    const bool grey = base == "UI_ButtonSpecialGray";
    roundButton(cr, x, y, w, h, grey ? kGrey : kGold, pressed, [&](double cx, double cy, double s, Rgb c) {
      starPath(cr, cx, cy, s * 0.34, s * 0.15, 5);
      // The grey star keeps one ink whether pressed or not, so only its face shows the press.
      const Rgb ink = grey ? Rgb{0.72, 0.72, 0.74} : c;
      cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
      cairo_fill(cr);
    });
    return "button";
  }
  if (base == "UI_ButtonPause")
    return roundButton(cr, x, y, w, h, kPurple, pressed, [&](double cx, double cy, double s, Rgb c) { pauseBars(cr, cx, cy, s * 0.7, c); }), "button";
  if (startsWith(base, "UI_ButtonArrow") || base == "UI_SelectCharaButton_LeftArrow" || base == "UI_SelectCharaButton_RightArrow") {
    // Right is the default: a matching name with none of the endings below points right.
    // "LeftArrow" needs its own test because such names end in "Arrow", not "Left".
    double a = 0;
    if (endsWith(base, "Down")) a = M_PI / 2;
    else if (endsWith(base, "Up")) a = -M_PI / 2;
    else if (endsWith(base, "Left") || endsWith(base, "LeftArrow")) a = M_PI;
    roundButton(cr, x, y, w, h, kBlue, pressed, [&](double cx, double cy, double s, Rgb c) { arrowMark(cr, cx, cy, s * 0.55, a, c); });
    return "button";
  }
  if (base == "UI_SelectCharaButton_Return")
    return roundButton(cr, x, y, w, h, kOrange, pressed, [&](double cx, double cy, double s, Rgb c) { returnMark(cr, cx, cy, s * 0.7, c); }), "button";
  if (familyOf(base) == "UI_ButtonWeapon" || familyOf(base) == "UI_DropWeapon") {
    // The slot and drop buttons wear the weapon's own picture; a drop button adds a down arrow.
    const int id = trailingNumber(base);
    const bool drop = familyOf(base) == "UI_DropWeapon";
    roundFace(cr, x + w / 2, y + h / 2, std::min(w, h) / 2 - 1, drop ? kTeal : Rgb{0.3, 0.3, 0.38}, pressed);
    // The square's corners stay inside the disc: for a side of 100 it is 62 wide, with a
    // half-diagonal of about 44 against a radius of 49.
    const double s = std::min(w, h) * 0.62;
    // Limits the pressed shift to the weapon, so the shade and the down arrow keep their places.
    cairo_save(cr);
    if (pressed) cairo_translate(cr, 0, s * 0.04);
    weapon_drawing::drawWeapon(cr, id, x + (w - s) / 2, y + (h - s) / 2, s, s);
    cairo_restore(cr);
    // The weapon picture takes no pressed ink, so a 30% black disc darkens face and weapon
    // together. The drop arrow comes later and stays bright.
    if (pressed) {
      cairo_arc(cr, x + w / 2, y + h / 2, std::min(w, h) / 2 - 1, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
      cairo_fill(cr);
    }
    if (drop) arrowMark(cr, x + w * 0.8, y + h * 0.78, std::min(w, h) * 0.3, M_PI / 2, {1, 0.85, 0.2});
    return "weapon_button";
  }
  if (n == "UI_HealthBar") return barFrame(cr, x, y, w, h, {0.92, 0.8, 0.3}), "bar_frame";
  if (n == "UI_RageBar") return barFrame(cr, x, y, w, h, {0.9, 0.35, 0.2}), "bar_frame";
  if (n == "UI_NotifRed") {
    // The 2-wide outline reaches 1 beyond the radius, exactly the margin left here.
    const double r = std::min(w, h) / 2 - 1;
    cairo_arc(cr, x + w / 2, y + h / 2, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.88, 0.1, 0.1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
    return "badge";
  }
  // familyOf drops the "On" mark, so the idle and the held ring both land here and pressed picks
  // the look.
  if (familyOf(n) == "joystick_base") {
    // The stick's ring: a dark translucent disc in a light rim, lit when held.
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2 - 3;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.14, pressed ? 0.55 : 0.4);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.07);
    if (pressed) cairo_set_source_rgba(cr, 1, 0.85, 0.25, 0.95);
    else cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.025);
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);
    // The same angle places each arrow and turns it, so all four point outwards. At 0.78 r they
    // sit between the inner ring at 0.55 r and the rim.
    for (int i = 0; i < 4; ++i)  // four notches show the directions
      arrowMark(cr, cx + std::cos(i * M_PI / 2) * r * 0.78, cy + std::sin(i * M_PI / 2) * r * 0.78, r * 0.22,
                i * M_PI / 2, {0.9, 0.9, 0.95});
    return "stick";
  }
  if (n == "joystick_analog") {
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2 - 2;
    // The small circle lies up and to the left, wholly inside the large one, so the gradient
    // covers the entire knob and reads as a highlight.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.5, 0.53, 0.62);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgb(cr, 0.18, 0.18, 0.24);
    cairo_stroke(cr);
    return "stick";
  }
  if (n == "highlight_glow") {
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.8, 0.2, 0.45);
    // Fully transparent at the radius. Beyond it cairo repeats the last stop, so the corners of
    // the rectangle stay clear and no square edge shows.
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.1, 0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return "glow";
  }
  if (startsWith(n, "UI_AvatarChara")) {
    // An avatar slot the roster has no fighter for: a fighter's dark silhouette.
    rounded(cr, x + 2, y + 2, w - 4, h - 4, w * 0.12);
    cairo_set_source_rgb(cr, 0.22, 0.2, 0.32);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.12);
    cairo_arc(cr, x + w / 2, y + h * 0.4, w * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The upper half of a circle centred just below the picture forms the shoulders. In a 100 x
    // 100 slot they begin at 64 and the head ends at 60, leaving a narrow gap.
    cairo_arc(cr, x + w / 2, y + h * 1.02, w * 0.38, M_PI, 2 * M_PI);
    cairo_fill(cr);
    return "avatar";
  }
  if (n == "UI_Locked") return padlock(cr, x, y, w, h), "padlock";
  if (n == "UI_SelectChara_Cursor") {
    // The 8-wide line is centred 5 in from the edge, so it covers 1 to 9 and stays inside the
    // picture. Nothing is filled, so the middle remains open.
    rounded(cr, x + 5, y + 5, w - 10, h - 10, w * 0.16);
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgb(cr, 1, 0.82, 0.1);
    cairo_stroke(cr);
    return "cursor";
  }
  if (n == "container_shares" || n == "interfece_EndGame-box") return panel(cr, x, y, w, h, {0.65, 0.55, 0.95}), "panel";
  // The empty answer means nothing was painted and the name belongs to another drawer.
  return "";
}

}  // namespace assetgen::atlas
