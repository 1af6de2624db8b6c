#include "painted_words.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace assetgen::painted {
namespace {

namespace fs = std::filesystem;

// Where a word's letters landed and how large, in pixels of the surface painted on.
struct Ink {
  double size = 0;  // the smallest letter size it was painted at
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the union of its inked boxes
  void add(const Ink& o) {
    if (size == 0) return void(*this = o);
    size = std::min(size, o.size);
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
};

struct Entry {
  std::string generator, family;
  std::set<std::string> words;
  std::map<std::string, Ink> ink;  // words painted through cairo's text calls
};

// A painted word as it stands on the surface; no ink for words painted as bare glyphs or
// handed on from another surface.
struct Painted {
  std::string words;
  std::optional<Ink> ink;
};

struct Record {
  fs::path out;
  std::string generator, drawnBy;
  std::map<void*, std::vector<Painted>> onSurface;  // painted, not yet written to a file
  std::map<std::string, Entry> files;                      // by path inside the resource folder
  std::map<std::pair<std::string, std::string>, Entry> frames;  // by atlas and frame
  Entry* frame = nullptr;                                  // the frame open now
};

Record& record() {
  static Record r;
  return r;
}

std::string insideOutput(const fs::path& file) {
  std::error_code ec;
  const fs::path rel = fs::relative(fs::absolute(file), fs::absolute(record().out), ec);
  return (ec || rel.empty() ? file : rel).generic_string();
}

void note(Entry& e, const Painted& p) {
  e.words.insert(p.words);
  if (p.ink) e.ink[p.words].add(*p.ink);
}

void painted(cairo_t* cr, const Painted& p) {
  Record& r = record();
  if (r.frame) note(*r.frame, p);
  else r.onSurface[cairo_get_target(cr)].push_back(p);
}

// The letters' box and size about to be painted from the current point, on the surface.
Ink measure(cairo_t* cr, const char* utf8) {
  double x = 0, y = 0;
  if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x, &y);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8, &e);
  Ink ink;
  bool first = true;
  for (double cx : {x + e.x_bearing, x + e.x_bearing + e.width})
    for (double cy : {y + e.y_bearing, y + e.y_bearing + e.height}) {
      double dx = cx, dy = cy;
      cairo_user_to_device(cr, &dx, &dy);
      if (first) ink.x0 = ink.x1 = dx, ink.y0 = ink.y1 = dy, first = false;
      ink.x0 = std::min(ink.x0, dx), ink.x1 = std::max(ink.x1, dx);
      ink.y0 = std::min(ink.y0, dy), ink.y1 = std::max(ink.y1, dy);
    }
  cairo_matrix_t font;
  cairo_get_font_matrix(cr, &font);
  double sx = font.xy, sy = font.yy;
  cairo_user_to_device_distance(cr, &sx, &sy);
  ink.size = std::hypot(sx, sy);
  return ink;
}

void written(cairo_surface_t* s, const char* filename) {
  Record& r = record();
  Entry& e = r.files[insideOutput(filename)];
  e.generator = r.generator;
  e.family = r.drawnBy.empty() ? r.generator : r.drawnBy;
  e.words.clear();
  e.ink.clear();
  if (auto it = r.onSurface.find(s); it != r.onSurface.end())
    for (const Painted& p : it->second) note(e, p);
  r.drawnBy.clear();
}

nlohmann::json toJson(const Entry& e) {
  nlohmann::json j = {{"generator", e.generator},
                      {"family", e.family},
                      {"words", std::vector<std::string>(e.words.begin(), e.words.end())}};
  if (!e.ink.empty()) {
    nlohmann::json ink = nlohmann::json::object();
    for (const auto& [w, i] : e.ink) ink[w] = {{"size", i.size}, {"box", {i.x0, i.y0, i.x1, i.y1}}};
    j["ink"] = ink;
  }
  return j;
}

}  // namespace

void setOutput(const fs::path& out) { record().out = out; }
void setGenerator(const std::string& generator) { record().generator = generator, record().drawnBy.clear(); }
void drawnBy(const std::string& family) { record().drawnBy = family; }

void beginFrame(const std::string& atlas, const std::string& frame, const std::string& family) {
  Record& r = record();
  Entry& e = r.frames[{atlas, frame}];
  e.generator = r.generator;
  e.family = family;
  r.frame = &e;
}
void endFrame() { record().frame = nullptr; }
void frameFamily(const std::string& family) {
  if (record().frame) record().frame->family = family;
}

void paintedOn(void* surface, const std::string& words) {
  Record& r = record();
  if (r.frame) r.frame->words.insert(words);
  else r.onSurface[surface].push_back({words, std::nullopt});
}

void writeManifest(const fs::path& file, bool onlyOne) {
  const Record& r = record();
  nlohmann::json files = nlohmann::json::object(), frames = nlohmann::json::object();
  if (onlyOne && fs::exists(file)) {
    // Keep what the generators that did not run recorded last time.
    try {
      std::ifstream in(file);
      nlohmann::json old = nlohmann::json::parse(in);
      for (auto& [k, v] : old.at("files").items())
        if (v.at("generator") != r.generator) files[k] = v;
      for (auto& [atlas, fr] : old.at("frames").items())
        for (auto& [k, v] : fr.items())
          if (v.at("generator") != r.generator) frames[atlas][k] = v;
    } catch (const std::exception&) {
      files = nlohmann::json::object(), frames = nlohmann::json::object();  // a broken record is rebuilt
    }
  }
  for (const auto& [path, e] : r.files) files[path] = toJson(e);
  for (const auto& [key, e] : r.frames) frames[key.first][key.second] = toJson(e);
  std::ofstream out(file, std::ios::binary);
  out << nlohmann::json{{"files", files}, {"frames", frames}}.dump(1) << "\n";
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace assetgen::painted

// The wrapped cairo calls (linked with --wrap=NAME): each records, then does what it did.
extern "C" {
void __real_cairo_show_text(cairo_t*, const char*);
void __real_cairo_text_path(cairo_t*, const char*);
void __real_cairo_show_glyphs(cairo_t*, const cairo_glyph_t*, int);
void __real_cairo_glyph_path(cairo_t*, const cairo_glyph_t*, int);
void __real_cairo_show_text_glyphs(cairo_t*, const char*, int, const cairo_glyph_t*, int, const cairo_text_cluster_t*,
                                   int, cairo_text_cluster_flags_t);
void __real_cairo_set_source_surface(cairo_t*, cairo_surface_t*, double, double);
void __real_cairo_mask_surface(cairo_t*, cairo_surface_t*, double, double);
cairo_surface_t* __real_cairo_image_surface_create(cairo_format_t, int, int);
cairo_status_t __real_cairo_surface_write_to_png(cairo_surface_t*, const char*);

// Glyphs carry no text to read back; they are recorded as such, so a check can point at them.
constexpr const char* kGlyphs = "<glyphs drawn without their text>";

void __wrap_cairo_show_text(cairo_t* cr, const char* utf8) {
  if (utf8 && *utf8) assetgen::painted::painted(cr, {utf8, assetgen::painted::measure(cr, utf8)});
  __real_cairo_show_text(cr, utf8);
}
void __wrap_cairo_text_path(cairo_t* cr, const char* utf8) {
  if (utf8 && *utf8) assetgen::painted::painted(cr, {utf8, assetgen::painted::measure(cr, utf8)});
  __real_cairo_text_path(cr, utf8);
}
void __wrap_cairo_show_glyphs(cairo_t* cr, const cairo_glyph_t* g, int n) {
  if (n > 0) assetgen::painted::painted(cr, {kGlyphs, std::nullopt});
  __real_cairo_show_glyphs(cr, g, n);
}
void __wrap_cairo_glyph_path(cairo_t* cr, const cairo_glyph_t* g, int n) {
  if (n > 0) assetgen::painted::painted(cr, {kGlyphs, std::nullopt});
  __real_cairo_glyph_path(cr, g, n);
}
void __wrap_cairo_show_text_glyphs(cairo_t* cr, const char* utf8, int len, const cairo_glyph_t* g, int n,
                                   const cairo_text_cluster_t* c, int nc, cairo_text_cluster_flags_t f) {
  if (utf8 && len != 0)
    assetgen::painted::painted(cr, {len < 0 ? std::string(utf8) : std::string(utf8, size_t(len)), std::nullopt});
  __real_cairo_show_text_glyphs(cr, utf8, len, g, n, c, nc, f);
}
// A surface painted onto another hands its words on with it (their boxes stay behind: they
// were measured on the surface they were painted on).
static void handOn(cairo_t* cr, cairo_surface_t* from) {
  auto& r = assetgen::painted::record();
  if (auto it = r.onSurface.find(from); it != r.onSurface.end() && from != cairo_get_target(cr)) {
    const std::vector<assetgen::painted::Painted> words = it->second;  // painting may add to the map
    for (const auto& w : words) assetgen::painted::painted(cr, {w.words, std::nullopt});
  }
}
void __wrap_cairo_set_source_surface(cairo_t* cr, cairo_surface_t* s, double x, double y) {
  handOn(cr, s);
  __real_cairo_set_source_surface(cr, s, x, y);
}
void __wrap_cairo_mask_surface(cairo_t* cr, cairo_surface_t* s, double x, double y) {
  handOn(cr, s);
  __real_cairo_mask_surface(cr, s, x, y);
}
// A new surface may reuse a freed one's address: it starts with no words.
cairo_surface_t* __wrap_cairo_image_surface_create(cairo_format_t f, int w, int h) {
  cairo_surface_t* s = __real_cairo_image_surface_create(f, w, h);
  assetgen::painted::record().onSurface.erase(s);
  return s;
}
cairo_status_t __wrap_cairo_surface_write_to_png(cairo_surface_t* s, const char* filename) {
  const cairo_status_t st = __real_cairo_surface_write_to_png(s, filename);
  if (st == CAIRO_STATUS_SUCCESS) assetgen::painted::written(s, filename);
  return st;
}
}
