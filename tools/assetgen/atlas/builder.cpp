/*
 * Turns an atlas description into frame tables and painted sheets. buildAtlas checks the pictures
 * against the catalogue, shrinks the trimmed ones until the packer finds room, and keeps the
 * outcome as placements in single-resolution units. Both tables and both sheets come from those
 * placements, so the larger twin has the same arrangement. For each placement drawSheet sets up
 * clip and scale, and drawPicture asks one drawer after another until one recognises the name,
 * with a plain box as the last resort.
 */
#include "atlas/builder.h"

#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "atlas/frames.h"
#include "atlas/leaderboard_frames.h"
#include "atlas/packer.h"
#include "painted_words.h"
#include "roster_drawing.h"
#include "src/image_sheets/atlas_catalogue.h"
#include "src/image_sheets/frame_table.h"

namespace assetgen::atlas {

namespace fs = std::filesystem;
using image_sheets::AtlasInfo;
using image_sheets::AtlasKind;
using image_sheets::FrameTable;
using image_sheets::SheetFrame;
using image_sheets::TrimFields;

// The kept part equals the whole picture. Being untrimmed, it is never shrunk to fit and gets no
// trim fields in the tables.
Pic still(std::string name, int w, int h) {
  Pic p;
  p.name = std::move(name);
  p.uw = p.kw = w;
  p.uh = p.kh = h;
  p.trimmed = false;
  return p;
}

// uw and uh are the full size, kw and kh the part kept on the sheet. ax and ay say how the space
// left over is shared: with uw 100, kw 60 and ax 0.5 the kept part starts at 20.
Pic trimmedPic(std::string name, int uw, int uh, int kw, int kh, double ax, double ay) {
  Pic p;
  p.name = std::move(name);
  p.uw = uw;
  p.uh = uh;
  p.kw = kw;
  p.kh = kh;
  p.ax = ax;
  p.ay = ay;
  return p;
}

// The kept size runs evenly from the first frame to the last: frames 1 to 5 going from 100 to 60
// wide make frame 3 80 wide. A single frame uses the starting size, which also avoids dividing by
// zero, and last below first gives an empty list.
std::vector<Pic> animated(const std::string& prefix, int first, int last, int uw, int uh, int kw0, int kh0, int kw1,
                          int kh1, double ax, double ay) {
  std::vector<Pic> out;
  for (int n = first; n <= last; ++n) {
    double t = last == first ? 0.0 : double(n - first) / double(last - first);
    Pic p = trimmedPic(prefix + std::to_string(n), uw, uh, int(std::lround(kw0 + t * (kw1 - kw0))),
                       int(std::lround(kh0 + t * (kh1 - kh0))), ax, ay);
    // Counts from 1 even when the names start elsewhere; the fallback drawing places its marker by
    // it.
    p.step = n - first + 1;
    p.steps = last - first + 1;
    out.push_back(std::move(p));
  }
  return out;
}

namespace {

// x and y are the place on the sheet, sx and sy where the kept part begins inside the full
// picture. pic points into the description's list, which must outlive the placement.
struct Placement {
  const Pic* pic = nullptr;
  int x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0;  // single resolution
  std::string label2;  // the other name of a shared picture
};

// Rounds down to a multiple of g, so 20 on a grid of 7 becomes 14; zero and negative values become
// 0.
int floorTo(int v, int g) { return v <= 0 ? 0 : v - v % g; }

// Colour of a picture's family: a hue from the name's letters, stable across runs.
void familyColour(const std::string& name, double& r, double& g, double& b) {
  // Trailing digits and separators go first, then a final "On", so "UI_ButtonWeaponOn3" and
  // "UI_ButtonWeapon" end with the same hue.
  std::string fam = name;
  while (!fam.empty() && (std::isdigit(static_cast<unsigned char>(fam.back())) || fam.back() == '_' || fam.back() == '-'))
    fam.pop_back();
  if (fam.size() > 2 && fam.compare(fam.size() - 2, 2, "On") == 0) fam.resize(fam.size() - 2);
  // An FNV-1a hash: the 32-bit product wraps by definition, so a name gives the same colour on
  // every machine.
  uint32_t h = 2166136261u;
  for (unsigned char c : fam) h = (h ^ c) * 16777619u;
  // The hue becomes a position among six sectors. A remainder of 90 gives 1.5 and x = 0.5, so case
  // 1 sets red 0.375 and green 0.75, and adding m yields 0.525, 0.9 and 0.15.
  double hue = (h % 360) / 60.0;
  double x = 1 - std::fabs(std::fmod(hue, 2.0) - 1);
  double c = 0.75, m = 0.15;
  double rr = 0, gg = 0, bb = 0;
  switch (int(hue)) {
    case 0: rr = c, gg = c * x; break;
    case 1: rr = c * x, gg = c; break;
    case 2: gg = c, bb = c * x; break;
    case 3: gg = c * x, bb = c; break;
    case 4: rr = c * x, bb = c; break;
    default: rr = c, bb = c * x; break;
  }
  r = rr + m, g = gg + m, b = bb + m;
}

// "UI_ButtonPauseOn", "UI_ButtonWeaponOn3": the pressed face of a two-state button.
bool isPressedFace(const std::string& name) {
  // Only digits may follow the last "On". Nothing after it passes too, while "Online" fails
  // because of its letters.
  auto at = name.rfind("On");
  if (at == std::string::npos || at == 0) return false;
  return std::all_of(name.begin() + at + 2, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Subtracting the bearings centres the visible ink rather than the baseline origin. The caller
  // has to choose the font beforehand.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, text.c_str());
}

// Draws one picture in its own (untrimmed) coordinates; only the kept part is ever visible.
// The nine pieces of a stretchable button (1 top left .. 9 bottom right) join into one plain
// face, so they carry no label; only the outer corners are rounded.
bool drawNineSlicePiece(cairo_t* cr, const Pic& pic, double x, double y, double w, double h) {
  // Takes only the prefix plus one character from 1 to 9. Any other name returns false before
  // anything is drawn, leaving it to the next drawer.
  const std::string prefix = "flex_button";
  if (pic.name.rfind(prefix, 0) != 0 || pic.name.size() != prefix.size() + 1) return false;
  const int piece = pic.name.back() - '0';
  if (piece < 1 || piece > 9) return false;
  // Pieces count row by row, so piece 6 is row 1, column 2.
  const int row = (piece - 1) / 3, col = (piece - 1) % 3;
  const double rad = std::min(w, h) * 0.6;
  const bool tl = piece == 1, tr = piece == 3, bl = piece == 7, br = piece == 9;
  cairo_new_path(cr);
  // The outline runs clockwise. At an outer corner cairo_arc first adds the straight line to the
  // arc's start, so the edge needs no line of its own.
  cairo_move_to(cr, x + (tl ? rad : 0), y);
  if (tr) cairo_arc(cr, x + w - rad, y + rad, rad, -M_PI / 2, 0); else cairo_line_to(cr, x + w, y);
  if (br) cairo_arc(cr, x + w - rad, y + h - rad, rad, 0, M_PI / 2); else cairo_line_to(cr, x + w, y + h);
  if (bl) cairo_arc(cr, x + rad, y + h - rad, rad, M_PI / 2, M_PI); else cairo_line_to(cr, x, y + h);
  if (tl) cairo_arc(cr, x + rad, y + rad, rad, M_PI, 1.5 * M_PI); else cairo_line_to(cr, x, y);
  cairo_close_path(cr);
  const double shade = 1.0 - 0.15 * row;  // lighter on top, as a lit button
  cairo_set_source_rgba(cr, 0.95 * shade, 0.72 * shade, 0.18 * shade, 1);
  cairo_fill(cr);
  (void)col;
  return true;
}

// A rounded rectangle as the current path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double rad) {
  // Starting a new path keeps the first arc from being joined to a point left over from earlier
  // drawing; between the arcs cairo adds the straight sides.
  cairo_new_path(cr);
  cairo_arc(cr, x + w - rad, y + rad, rad, -M_PI / 2, 0);
  cairo_arc(cr, x + w - rad, y + h - rad, rad, 0, M_PI / 2);
  cairo_arc(cr, x + rad, y + h - rad, rad, M_PI / 2, M_PI);
  cairo_arc(cr, x + rad, y + rad, rad, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// The three share-network buttons of the results atlas wear their network's colour and mark
// (an "f", a bird, a camera), so a person tells them apart at their small size.
bool drawShareButton(cairo_t* cr, const Pic& pic, double x, double y, double w, double h) {
  const bool pressed = isPressedFace(pic.name);
  // Cuts exactly the two letters of "On", so a pressed name with a number behind it matches no
  // network and is refused below.
  const std::string base = pressed ? pic.name.substr(0, pic.name.size() - 2) : pic.name;
  double r, g, b;
  if (base == "UI_ButtonFacebook") r = 0.23, g = 0.35, b = 0.6;
  else if (base == "UI_ButtonTwitter") r = 0.11, g = 0.63, b = 0.95;
  else if (base == "UI_ButtonInstagram") r = 0.76, g = 0.21, b = 0.52;
  else return false;
  const double k = pressed ? 0.6 : 1;
  roundedRect(cr, x, y, w, h, std::min(w, h) * 0.22);
  cairo_set_source_rgb(cr, r * k, g * k, b * k);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, std::max(1.0, std::min(w, h) * 0.04));
  cairo_stroke(cr);
  // A pressed button moves its mark by one unit right and down, besides being darker.
  const double cx = x + w / 2 + (pressed ? 1 : 0), cy = y + h / 2 + (pressed ? 1 : 0), u = std::min(w, h);
  cairo_set_source_rgb(cr, k, k, k);
  if (base == "UI_ButtonFacebook") {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    centredText(cr, "f", cx + u * 0.04, cy + u * 0.04, u * 0.72);
  } else if (base == "UI_ButtonTwitter") {
    // A round body, a head, a wing and a beak.
    cairo_new_path(cr);
    cairo_arc(cr, cx - u * 0.04, cy + u * 0.06, u * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + u * 0.16, cy - u * 0.1, u * 0.1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, cx + u * 0.24, cy - u * 0.14);
    cairo_line_to(cr, cx + u * 0.36, cy - u * 0.1);
    cairo_line_to(cr, cx + u * 0.24, cy - u * 0.05);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, cx - u * 0.1, cy + u * 0.02);
    cairo_curve_to(cr, cx - u * 0.3, cy - u * 0.2, cx - u * 0.36, cy - u * 0.1, cx - u * 0.34, cy + u * 0.04);
    cairo_close_path(cr);
    // The wing is 70 percent body of the button and 30 percent white, so it stands out from the
    // white bird.
    cairo_set_source_rgb(cr, r * k * 0.7 + 0.3 * k, g * k * 0.7 + 0.3 * k, b * k * 0.7 + 0.3 * k);
    cairo_fill(cr);
  } else {
    // A camera: a rounded outline, its lens and the flash.
    const double s = u * 0.56, cr0 = s * 0.28;
    // cr0 is the corner radius of the camera's outline, not a second drawing context.
    cairo_set_line_width(cr, u * 0.07);
    roundedRect(cr, cx - s / 2, cy - s / 2, s, s, cr0);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s * 0.22, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + s * 0.28, cy - s * 0.28, u * 0.04, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  if (pressed) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 1, 1, 0.6);
    centredText(cr, "ON", x + w - u * 0.2, y + u * 0.14, u * 0.14);
  }
  return true;
}

// Draws one picture and names the family that drew it.
std::string drawPicture(cairo_t* cr, const Placement& p) {
  const Pic& pic = *p.pic;
  // Drawers work in the full picture's coordinates, beginning at sx and sy; drawSheet has already
  // moved the origin so that this lands on the sheet.
  const double x = p.sx, y = p.sy, w = p.w, h = p.h;
  if (drawNineSlicePiece(cr, pic, x, y, w, h)) return "stretch_button";
  if (drawLeaderboardFrame(cr, pic, x, y, w, h)) return "leaderboard";
  // The atlases' avatars look like the roster's own avatar pictures.
  if (const std::string avatar = "UI_AvatarChara"; pic.name.rfind(avatar, 0) == 0 && pic.name.size() > avatar.size() &&
      std::all_of(pic.name.begin() + long(avatar.size()), pic.name.end(), [](unsigned char c) { return std::isdigit(c); }) &&
      drawAvatarAt(cr, x, y, w, h, std::stoi(pic.name.substr(avatar.size()))))
    return "avatar";
  if (drawShareButton(cr, pic, x, y, w, h)) return "share_button";
  // An empty answer means the drawer does not know the name, and the first other answer wins. Save
  // and restore keep one drawer's colours, fonts or transforms from reaching the next.
  for (auto* drawer : {drawControlFrame, drawWordFrame, drawEffectFrame, drawPrizeFrame, drawSpecialFrame}) {
    cairo_save(cr);
    std::string family = drawer(cr, pic, x, y, w, h);
    cairo_restore(cr);
    if (!family.empty()) return family;
  }
  // No drawing knows this picture: a plain box in a colour of its name, with no writing, so
  // a missing drawing never shows an identifier; the record names it, and a test finds it.
  double r, g, b;
  familyColour(pic.name, r, g, b);
  if (isPressedFace(pic.name)) r *= 0.6, g *= 0.6, b *= 0.6;
  const double rad = std::min(w, h) * 0.15;
  roundedRect(cr, x, y, w, h, rad);
  cairo_set_source_rgba(cr, r, g, b, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, std::max(1.0, std::min(w, h) * 0.03));
  cairo_stroke(cr);
  if (pic.steps > 0) {
    // A marker that walks across the box: frames out of order show.
    double t = (pic.step - 0.5) / pic.steps;
    // t is the middle of the step's share: step 1 of 4 gives 0.125 and step 4 gives 0.875. Keeping
    // one radius from each side holds the marker inside the box.
    double mr = std::min(w, h) * 0.14;
    cairo_arc(cr, x + mr + t * (w - 2 * mr), y + h * 0.22, mr, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.95);
    cairo_fill(cr);
  }
  return "fallback";
}

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  // A file that could not be opened shows here as well, since writing leaves the failed state in
  // place.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void drawSheet(const fs::path& path, const std::string& module, int width, int height, double k,
               const std::vector<Placement>& places) {
  fs::create_directories(path.parent_path());
  // A new image surface starts fully transparent, so the gaps between pictures stay clear.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(s);
  for (const Placement& p : places) {
    cairo_save(cr);
    // The clip is set in sheet pixels before the move and scale, so no drawing can spill into a
    // neighbour.
    cairo_rectangle(cr, p.x * k, p.y * k, p.w * k, p.h * k);
    cairo_clip(cr);
    // Maps the point sx, sy to the placement's corner. With x 50, sx 20 and k 2 the shift is 60,
    // and the picture's 20, scaled to 40, lands on 100, which is 50 doubled.
    cairo_translate(cr, (p.x - p.sx) * k, (p.y - p.sy) * k);
    cairo_scale(cr, k, k);
    painted::beginFrame(module, p.pic->name, "");
    painted::frameFamily(drawPicture(cr, p));
    painted::endFrame();
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(s, path.string().c_str());
  cairo_surface_destroy(s);
  // Checked after the surface is released, so a failed write does not leak it.
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Call this only when no cairo object is left, as cairo demands for resetting its static data.
// Cairo goes first because its font caches hold fontconfig objects.
void releaseFontCaches() {
  cairo_debug_reset_static_data();
  // Fontconfig comes in through cairo and is not linked here; find its clean-up at run time.
  if (auto fini = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "FcFini"))) fini();
}

// Unknown atlases, mismatched names and pictures that do not fit throw before anything is written,
// so these failures leave the files on disk untouched.
void buildAtlas(const Context& ctx, const AtlasDesc& desc) {
  const AtlasInfo* info = image_sheets::findAtlas(desc.module);
  if (!info) throw std::runtime_error("unknown atlas " + desc.module);
  const bool group = info->kind == AtlasKind::Crewline;
  // For the Crewline kind, computed sizes are rounded down to multiples of 7; a grid of 1 leaves
  // them as they are.
  const int grid = group ? 7 : 1;
  const int gap = image_sheets::spacing(info->kind, false);
  const image_sheets::Scale k = image_sheets::twinScale(info->kind);
  const double kd = double(k.num) / k.den;

  // Which picture each name shows.
  std::map<std::string, const Pic*> byName;
  for (const Pic& p : desc.pics) byName[p.name] = &p;
  // The first name of a shared group owns the picture and the others lead to it: for A, B, C both
  // B and C map to A.
  std::map<std::string, std::string> primaryOf;
  for (const auto& g : info->shared)
    for (size_t i = 1; i < g.size(); ++i) primaryOf[g[i]] = g[0];
  for (const std::string& n : info->names) {
    std::string prim = primaryOf.count(n) ? primaryOf[n] : n;
    if (!byName.count(prim)) throw std::runtime_error(desc.module + ": no picture for " + n);
  }
  // Every name has a picture by now, so unequal counts mean a picture too many. Five names with
  // one shared pair need four pictures and one alias.
  if (byName.size() + primaryOf.size() != info->names.size())
    throw std::runtime_error(desc.module + ": pictures do not match the catalogue's names");
  std::map<std::string, const image_sheets::FixedRow*> fixed;
  for (const auto& r : info->fixedRows) fixed[r.name] = &r;

  // Where a kept part may end below its picture: as far as the single and the twin allow.
  auto bottomLimit = [&](const Pic& p) {
    // The kept part must satisfy both tables. Without a fixed twin size it may not pass the
    // picture's own end; otherwise the twin's limit is scaled back to single units, and the tiny
    // addition stops a quotient just under a whole number from losing a unit.
    const int single = p.uh + image_sheets::overrunLimit(info->kind, false).height;
    if (!info->twinUntrimmed) return std::min(single, p.uh);
    const int twinMax = info->twinUntrimmed->height + image_sheets::overrunLimit(info->kind, true).height;
    return std::min(single, int(std::floor(twinMax / kd + 1e-9)));
  };

  std::vector<Placement> places;
  bool packed = false;
  // Each failed round shrinks the trimmed pictures by another 3 percent, to 0.97, then 0.9409,
  // until they fit or the scale reaches 0.3. Untrimmed pictures and fixed rows keep their size
  // throughout.
  for (double s = 1.0; s > 0.3 && !packed; s *= 0.97) {
    places.clear();
    std::vector<PackItem> items;
    for (const Pic& p : desc.pics) {
      Placement pl;
      pl.pic = &p;
      if (auto f = fixed.find(p.name); f != fixed.end()) {
        // A fixed row brings its own size and position, which pack() receives as given instead of
        // choosing one.
        const auto& r = *f->second;
        pl.w = r.width, pl.h = r.height, pl.sx = r.sourceX.value_or(0), pl.sy = r.sourceY.value_or(0);
        items.push_back({p.name, pl.w, pl.h, r.x, r.y});
      } else {
        // A kept width of 100 at scale 0.97 is 97, or 91 on a grid of 7. At least one grid step
        // remains, and the next lines cap it by the full picture.
        pl.w = p.trimmed ? std::max(grid, floorTo(int(p.kw * s), grid)) : p.kw;
        pl.h = p.trimmed && !p.keepHeight ? std::max(grid, floorTo(int(p.kh * s), grid)) : p.kh;
        pl.w = std::min(pl.w, floorTo(p.uw, grid));
        pl.h = std::min(pl.h, floorTo(bottomLimit(p), grid));
        pl.sx = floorTo(int(p.ax * (p.uw - pl.w)), grid);
        // An explicit top wins over bottom, but is pulled up if the kept part would run past the
        // picture's end. bottom sets it against the limit instead, and otherwise ay shares out the
        // free height.
        if (p.top)
          pl.sy = std::min(*p.top, floorTo(p.uh - pl.h, grid));
        else if (p.bottom)
          pl.sy = floorTo(bottomLimit(p) - pl.h, grid);
        else
          pl.sy = floorTo(int(p.ay * (p.uh - pl.h)), grid);
        items.push_back({p.name, pl.w, pl.h, std::nullopt, std::nullopt});
      }
      places.push_back(pl);
    }
    // Positions come back in items and are copied by index, so items and places must keep the same
    // order.
    packed = pack(items, info->content.width, info->content.height, gap);
    for (size_t i = 0; packed && i < items.size(); ++i) places[i].x = items[i].x, places[i].y = items[i].y;
  }
  if (!packed) throw std::runtime_error(desc.module + ": the pictures do not fit");

  // These pointers lead into places, which must not grow or be reordered from here on.
  std::map<std::string, Placement*> placeOf;
  for (Placement& p : places) placeOf[p.pic->name] = &p;
  for (const auto& g : info->shared)
    if (placeOf.count(g[0]) && g.size() > 1) placeOf[g[0]]->label2 = g[1];

  FrameTable single, twin;
  single.sheetContentWidth = info->content.width;
  single.sheetContentHeight = info->content.height;
  const image_sheets::Size tc = image_sheets::twinContentSize(*info);
  twin.sheetContentWidth = tc.width;
  twin.sheetContentHeight = tc.height;
  // Multiplies before dividing, as integer division would lose the fraction: at 3/2, 7 becomes 10
  // rather than 7. Any remainder is dropped.
  auto scaled = [&](int v) { return v * k.num / k.den; };
  for (const std::string& n : info->names) {
    // A shared name takes its owner's placement, so both table entries show the same rectangle.
    const Placement& p = *placeOf.at(primaryOf.count(n) ? primaryOf[n] : n);
    SheetFrame f{p.x, p.y, p.w, p.h, std::nullopt};
    SheetFrame t{scaled(p.x), scaled(p.y), scaled(p.w), scaled(p.h), std::nullopt};
    if (p.pic->trimmed) {
      f.trim = TrimFields{p.sx, p.sy, p.pic->uw, p.pic->uh};
      // Unless the atlas fixes it, the twin's full size is double the single plus the
      // description's delta: 100 with a delta of 1 becomes 201.
      image_sheets::Size tu = info->twinUntrimmed.value_or(
          image_sheets::Size{2 * p.pic->uw + desc.twinUntrimmedDelta, 2 * p.pic->uh + desc.twinUntrimmedDelta});
      t.trim = TrimFields{scaled(p.sx), scaled(p.sy), tu.width, tu.height};
    }
    single.add(n, f);
    twin.add(n, t);
  }

  writeText(ctx.out / image_sheets::frameTablePath(info->module), image_sheets::writeFrameTable(single));
  drawSheet(ctx.out / info->image, info->module, info->content.width, info->content.height, 1.0, places);
  if (info->hasTwin) {
    writeText(ctx.out / image_sheets::frameTablePath(image_sheets::twinModule(info->module)),
              image_sheets::writeFrameTable(twin));
    // The same placements are painted afresh at the larger scale, not enlarged from the single
    // sheet's pixels, so edges stay sharp.
    drawSheet(ctx.out / image_sheets::twinImage(info->image), info->module, tc.width, tc.height, kd, places);
  }
}

}  // namespace assetgen::atlas
