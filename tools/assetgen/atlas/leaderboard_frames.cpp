/*
 * Draws the leaderboards atlas's pictures with cairo, choosing each by its name. The entry
 * function strips the shared name prefix and hands the box to small helpers, which lay a path and
 * then fill or stroke it. Lettering goes through one routine that shrinks a string until it fits,
 * and the header columns come from the layout in src/online. The helpers share the context's path,
 * colour and font, so a colour must be set before text is drawn. An unknown name draws nothing and
 * gives false.
 */
#include "atlas/leaderboard_frames.h"

#include <cmath>
#include <string>
#include <string_view>

#include "src/online/leaderboard_layout.h"

namespace assetgen::atlas {
namespace {

constexpr std::string_view kPrefix = "leaderboards_screen_";

// Only lays the path; the caller fills or strokes it. The radius is capped at half the shorter
// side, so the corner arcs never overlap.
void rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// `anchorX` is the part of the text's width left of `x`: 0 starts there, 0.5 centres. The size
// drops by 1 until the text fits or is 5 or less, so a very long string can still exceed `maxW`.
void text(cairo_t* cr, const std::string& t, double x, double cy, double size, double anchorX, double maxW) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_text_extents_t e;
  for (;;) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, t.c_str(), &e);
    if (e.width <= maxW || size <= 5) break;
    size -= 1;
  }
  // The bearings shift from cairo's origin to the visible ink: with width 100, bearing 2 and
  // anchor 0.5 the origin is x - 52 and the ink spans x - 50 to x + 50.
  cairo_move_to(cr, x - e.width * anchorX - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, t.c_str());
}

// A board row: a dark bar with a light edge; the player's own row glows gold.
void bar(cairo_t* cr, double x, double y, double w, double h, bool own) {
  // The inset of 1 keeps the 2-wide edge, which straddles the path, inside the box.
  rounded(cr, x + 1, y + 1, w - 2, h - 2, h * 0.3);
  if (own) cairo_set_source_rgba(cr, 0.85, 0.62, 0.1, 0.85);
  else cairo_set_source_rgba(cr, 0.12, 0.1, 0.22, 0.85);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, own ? 1.0 : 0.55, own ? 0.9 : 0.5, own ? 0.4 : 0.8, 1);
  cairo_stroke(cr);
}

template <class Columns>
void header(cairo_t* cr, double x, double y, double w, double h, const Columns& columns) {
  rounded(cr, x + 1, y + 1, w - 2, h - 2, h * 0.25);
  cairo_set_source_rgba(cr, 0.55, 0.2, 0.6, 0.95);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 0.9, 0.5, 1);
  for (const auto& c : columns) {
    // Within the header: a centred heading near an end gets narrower.
    const double room = c.anchorX == 0.5 ? 2 * (w / 2 - std::fabs(c.x)) - 8 : 160;
    // With w = 856, a centred heading 380 from the middle gets 2 * (428 - 380) - 8 = 88; at 300 it
    // would get 248, so the cap of 160 holds.
    text(cr, std::string(c.heading), x + w / 2 + c.x, y + h / 2, h * 0.38, c.anchorX, std::min(160.0, room));
  }
}

}  // namespace

bool drawLeaderboardFrame(cairo_t* cr, const Pic& pic, double x, double y, double w, double h) {
  const std::string& n = pic.name;
  if (n == "title_worldwidefame" || n.rfind(kPrefix, 0) == 0) {
    // The title has no prefix: its 19 characters are fewer than the prefix's 20, so substr would
    // throw.
    const std::string part = n == "title_worldwidefame" ? n : n.substr(kPrefix.size());
    if (part == "objectRankCelebrityTemplate" || part == "objectRankUsernameTemplate01") {
      bar(cr, x, y, w, h, false);
    } else if (part == "objectRankUsernameTemplate02") {
      bar(cr, x, y, w, h, true);
    } else if (part == "objectRankCelebrity") {
      header(cr, x, y, w, h, leaderboard_layout::kWorldwide);
    } else if (part == "objectRankUsername") {
      header(cr, x, y, w, h, leaderboard_layout::kCharacter);
    } else if (part == "buttonSelected") {
      rounded(cr, x + 4, y + 4, w - 8, h - 8, w * 0.18);
      cairo_set_line_width(cr, 7);
      cairo_set_source_rgba(cr, 1, 0.82, 0.1, 1);
      cairo_stroke(cr);
    } else if (part == "objectPlanetEarth") {
      const double r = std::min(w, h) / 2 - 3;
      cairo_arc(cr, x + w / 2, y + h / 2, r, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.15, 0.45, 0.85, 1);
      cairo_fill_preserve(cr);
      // The clip holds the land inside the disc; the restore lifts it before WORLD is written,
      // which may be wider than the disc there.
      cairo_save(cr);
      cairo_clip(cr);
      cairo_set_source_rgba(cr, 0.2, 0.7, 0.3, 1);
      cairo_arc(cr, x + w * 0.38, y + h * 0.4, r * 0.45, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_arc(cr, x + w * 0.68, y + h * 0.66, r * 0.32, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 1);
      text(cr, "WORLD", x + w / 2, y + h * 0.85, h * 0.14, 0.5, w * 0.8);
    } else if (part.rfind("objectLoading0", 0) == 0) {
      // Eight dots round a circle; the one of this frame is lit.
      const int lit = pic.step > 0 ? pic.step - 1 : 0;
      const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.36;
      for (int i = 0; i < 8; ++i) {
        // Dot 0 is at the top and the rest follow clockwise, as y grows downwards: step 3 lights
        // dot 2, on the right.
        const double a = i * M_PI / 4 - M_PI / 2;
        cairo_arc(cr, cx + r * std::cos(a), cy + r * std::sin(a), std::min(w, h) * (i == lit ? 0.11 : 0.07), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, i == lit ? 0.85 : 1, i == lit ? 0.2 : 1, i == lit ? 1 : 0.5);
        cairo_fill(cr);
      }
    } else if (part == "textFame") {
      cairo_set_source_rgba(cr, 1, 0.85, 0.2, 1);
      text(cr, "FAME", x + w / 2, y + h / 2, h * 0.7, 0.5, w * 0.95);
    } else if (part == "title_worldwidefame") {
      cairo_set_source_rgba(cr, 1, 0.85, 0.2, 1);
      text(cr, "WORLDWIDE FAME", x + w / 2, y + h / 2, h * 0.65, 0.5, w * 0.95);
    } else {
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace assetgen::atlas
