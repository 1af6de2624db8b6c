/*
 * Lays out text with SDL_ttf, renders its lines to textures and keeps both for reuse. Setters mark
 * a layout as pending, and the next size query, bounds query or paint runs it, so several changes
 * in a row cost one layout. layout works at the font's own size in content units; paint renders
 * the glyphs again at the output's pixel size and scales the quads back to the measured box.
 * FontLibrary is shared between texts and owns the open faces, the kept layouts and the kept line
 * textures. Without a usable font, texts still get a rough size but draw nothing.
 */
#include "engine/display/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/display/painter.h"

namespace engine::display {

namespace {
const TaggedLog& textLog() {
  static const TaggedLog l("display");
  return l;
}

bool containsBold(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s.find("bold") != std::string::npos;
}

// Text sizes are whole pixels; tiny or absurd sizes are kept in a sane range.
int pixelSizeOf(double size) { return std::clamp(int(std::lround(size)), 1, 512); }
}  // namespace

FontLibrary::FontLibrary(std::filesystem::path fontDir) : dir_(std::move(fontDir)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) textLog()("font engine unavailable:", TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Faces must be closed before TTF_Quit. Null entries are faces that failed to open.
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

void FontLibrary::alias(const std::string& fontName, const std::string& fileName) { aliases_[fontName] = fileName; }

std::string FontLibrary::fileFor(const std::string& fontName) {
  // Aliases are asked first, so one added late still takes effect for a name already looked up.
  // The result of findFile is remembered, so the disk is searched once per name.
  if (auto it = aliases_.find(fontName); it != aliases_.end()) return it->second;
  if (auto it = files_.find(fontName); it != files_.end()) return it->second;
  std::string file = findFile(fontName);
  files_[fontName] = file;
  return file;
}

std::string FontLibrary::findFile(const std::string& fontName) {
  std::error_code ec;
  // The game names its faces by their place in the resource folder ("fonts/X.ttf"); the
  // library already sits in that folder, so only the file's own name is looked up.
  std::string file = fontName;
  if (file.rfind("fonts/", 0) == 0) file = file.substr(6);
  if (!file.empty() && file.find('/') == std::string::npos && std::filesystem::is_regular_file(dir_ / file, ec))
    return file;
  const bool bold = containsBold(fontName);
  if (fontName != "native.systemFont" && fontName != "native.systemFontBold" && !reported_[fontName]) {
    reported_[fontName] = true;
    textLog()("font", fontName, "stands in as", bold ? kBold : kRegular);
  }
  return bold ? kBold : kRegular;
}

_TTF_Font* FontLibrary::open(const std::string& fontName, int pixelSize) {
  if (!ttfReady_) return nullptr;
  std::string file = fileFor(fontName);
  auto key = std::make_pair(file, pixelSize);
  // Keyed by file, not by name, so names that stand in as the same file share one face. The
  // library keeps ownership and closes faces only in its destructor, so callers may hold the
  // pointer that long but must not close it.
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((dir_ / file).string().c_str(), pixelSize);
  if (!f) textLog()("cannot open font", (dir_ / file).string(), TTF_GetError());
  open_[key] = f;  // a failure is remembered too: one log line per face and size
  return f;
}

_TTF_Font* FontLibrary::openFallback(int pixelSize) {
  if (!ttfReady_) return nullptr;
  auto key = std::make_pair(std::string(kFallback), pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  std::error_code ec;
  TTF_Font* f = nullptr;
  if (std::filesystem::is_regular_file(dir_ / kFallback, ec)) {
    f = TTF_OpenFont((dir_ / kFallback).string().c_str(), pixelSize);
    if (!f) textLog()("cannot open font", (dir_ / kFallback).string(), TTF_GetError());
  } else if (!reported_[kFallback]) {
    reported_[kFallback] = true;
    textLog()("no fallback font", (dir_ / kFallback).string(), "; letters the game's faces lack show as boxes");
  }
  open_[key] = f;
  return f;
}

namespace {
// Bounds of what the font library keeps: many more than a screen's texts, a few megabytes of
// rendered lines.
constexpr size_t kKeptLayouts = 2000;
// About two million pixels, or 8 MB at four bytes each. keepLine refuses a line over an eighth of
// this, 262144 pixels, so a single line cannot crowd out the rest.
constexpr size_t kKeptLinePixels = size_t(1) << 21;

// Drops the least recently used half once the weight passes the bound.
template <class Kept, class WeightOf>
void trim(Kept& kept, size_t bound, WeightOf weightOf) {
  if (kept.weight <= bound) return;
  std::vector<uint64_t> uses;
  for (const auto& [key, entry] : kept.entries) uses.push_back(entry.second);
  // Each use stamps an entry with a new clock value, so the stamps are distinct and the median
  // splits them in half: of 2001 entries, the 1000 oldest go. The newest entry always survives.
  // The cut goes by number of entries, not by weight, so a few large recent lines can leave the
  // weight above the bound until a later call.
  std::nth_element(uses.begin(), uses.begin() + long(uses.size() / 2), uses.end());
  const uint64_t median = uses[uses.size() / 2];
  for (auto it = kept.entries.begin(); it != kept.entries.end();) {
    if (it->second.second < median) {
      kept.weight -= weightOf(it->second.first);
      it = kept.entries.erase(it);
    } else {
      ++it;
    }
  }
}

size_t pixelsOf(const std::shared_ptr<Texture>& t) { return t ? size_t(t->width()) * size_t(t->height()) : 1; }
}  // namespace

// A hit counts as a use and gets a fresh stamp. The pointer leads into the store and may die at
// the next keepLayout, so callers copy from it at once.
const FontLibrary::Layout* FontLibrary::keptLayout(const std::string& key) {
  auto it = layouts_.entries.find(key);
  if (it == layouts_.entries.end()) return nullptr;
  it->second.second = ++layouts_.clock;
  return &it->second.first;
}

void FontLibrary::keepLayout(const std::string& key, Layout layout) {
  auto [it, added] = layouts_.entries.insert_or_assign(key, std::make_pair(std::move(layout), ++layouts_.clock));
  if (added) ++layouts_.weight;
  trim(layouts_, kKeptLayouts, [](const Layout&) { return size_t(1); });
}

std::shared_ptr<Texture> FontLibrary::keptLine(const std::string& key) {
  auto it = lines_.entries.find(key);
  if (it == lines_.entries.end()) return nullptr;
  it->second.second = ++lines_.clock;
  return it->second.first;
}

void FontLibrary::keepLine(const std::string& key, std::shared_ptr<Texture> texture) {
  if (pixelsOf(texture) > kKeptLinePixels / 8) return;  // a page of text is not worth keeping
  auto it = lines_.entries.find(key);
  // A replaced line's weight comes off before the new one is added, or the total would drift
  // upwards. The new weight has to be read before the texture is moved into the store. Texts
  // showing a dropped line keep it alive through their own reference.
  if (it != lines_.entries.end()) lines_.weight -= pixelsOf(it->second.first);
  lines_.weight += pixelsOf(texture);
  lines_.entries.insert_or_assign(key, std::make_pair(std::move(texture), ++lines_.clock));
  trim(lines_, kKeptLinePixels, pixelsOf);
}

// ---- Text ----

std::shared_ptr<Text> Text::create(std::shared_ptr<FontLibrary> fonts, TextOptions options) {
  auto t = std::shared_ptr<Text>(new Text());
  t->fonts_ = std::move(fonts);
  t->options_ = std::move(options);
  t->layout();
  return t;
}

void Text::setText(const std::string& text) {
  // Setting the same text costs nothing and also keeps a stretch made with setWidth or setHeight;
  // a real change resets both in finishLayout.
  if (text == options_.text) return;
  options_.text = text;
  layoutPending_ = true;
}

void Text::setFontSize(double size) {
  options_.fontSize = size;
  layoutPending_ = true;
}

void Text::layoutIfPending() const {
  // What the box shows is the text's own state: laying it out late changes nothing seen.
  if (layoutPending_) const_cast<Text*>(this)->layout();
}

double Text::width() const {
  layoutIfPending();
  return width_;
}

double Text::height() const {
  layoutIfPending();
  return height_;
}

void Text::setWidth(double w) {
  layoutIfPending();  // the stretch applies to the box of the text now set
  width_ = w;
}

void Text::setHeight(double h) {
  // A layout still pending would overwrite the height set here.
  layoutIfPending();
  height_ = h;
}

Bounds Text::localBounds() const {
  layoutIfPending();
  return Node::localBounds();
}

void Text::setAlign(TextAlign align) {
  // Alignment affects neither line breaks nor measured sizes, so no new layout is needed; paint
  // and lineInkBoxes place the lines from it each time.
  options_.align = align;
  texturesDirty_ = true;
}

// The code point at s[i] (a malformed byte stands for itself); i moves past it.
static uint32_t nextCodePoint(const std::string& s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the number of bytes that follow, and the shifted mask strips its length
  // bits. For C3 A9, extra is 1, the mask 0x1f leaves 3, and 3 << 6 | 0x29 gives 0xE9.
  const size_t extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
  uint32_t cp = extra == 0 ? c : (c & (0x3fu >> extra));
  bool ok = i + extra < s.size();
  for (size_t k = 1; ok && k <= extra; ++k) {
    const unsigned char n = static_cast<unsigned char>(s[i + k]);
    ok = (n & 0xc0) == 0x80;
    cp = (cp << 6) | (n & 0x3fu);
  }
  // A sequence cut short or broken advances by one byte only, so the bytes after it are decoded
  // afresh and every call makes progress.
  i += ok ? extra + 1 : 1;
  return ok ? cp : c;
}

// The code points of a UTF-8 line.
static std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
  return out;
}

// A stretch of a line drawn with one face.
struct Run {
  TTF_Font* font;
  std::string text;
};

// The line cut into runs: what the face provides, and what only the fallback face has.
static std::vector<Run> runsOf(TTF_Font* font, TTF_Font* fallback, const std::string& s) {
  std::vector<Run> out;
  size_t start = 0;
  TTF_Font* current = font;
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    const uint32_t cp = nextCodePoint(s, i);
    TTF_Font* face = font;
    // The fallback is used only for glyphs it has and the main face lacks. Spaces and control
    // characters stay with the main face, as do glyphs neither has. With a star only the fallback
    // has, "A ★ B" becomes the runs "A ", "★" and " B".
    if (font && fallback && cp > ' ' && !TTF_GlyphIsProvided32(font, cp) && TTF_GlyphIsProvided32(fallback, cp))
      face = fallback;
    if (face != current && at > start) {
      out.push_back({current, s.substr(start, at - start)});
      start = at;
    }
    current = face;
  }
  if (s.size() > start) out.push_back({current, s.substr(start)});
  return out;
}

static double measure(TTF_Font* font, TTF_Font* fallback, const std::string& s, double fallbackPerChar) {
  if (s.empty()) return 0;
  // The rough width counts bytes, not characters, so accented text comes out wider than plain text
  // of the same length.
  if (!font) return fallbackPerChar * double(s.size());
  double total = 0;
  for (const auto& r : runsOf(font, fallback, s)) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) != 0) return fallbackPerChar * double(s.size());
    total += w;
  }
  return total;
}

// One line rendered white, the fallback face's runs on the face's baseline.
static SDL_Surface* renderLine(TTF_Font* font, TTF_Font* fallback, const std::string& line) {
  const auto runs = runsOf(font, fallback, line);
  if (runs.size() == 1 && runs[0].font == font) return TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  struct Part {
    SDL_Surface* surface;
    int y;
  };
  std::vector<Part> parts;
  int width = 0;
  for (const auto& r : runs) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (SDL_Surface* c = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr) {
      // Shifting by the difference in ascent puts both faces on one baseline: ascents of 20 and 16
      // move the fallback run down 4 pixels. The surface has the main face's height, so anything
      // reaching beyond it is cut off.
      parts.push_back({c, TTF_FontAscent(font) - TTF_FontAscent(r.font)});
      width += c->w;
    }
    if (s) SDL_FreeSurface(s);
  }
  SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, TTF_FontHeight(font), 32, SDL_PIXELFORMAT_ARGB8888)
                               : nullptr;
  int x = 0;
  for (const Part& p : parts) {
    if (out) {
      // Without blending the blit copies the alpha as it is, which the finished texture needs for
      // its soft edges.
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, p.y, p.surface->w, p.surface->h};
      SDL_BlitSurface(p.surface, nullptr, out, &at);
    }
    x += p.surface->w;
    SDL_FreeSurface(p.surface);
  }
  return out;
}

void Text::layout() {
  layoutPending_ = false;
  texturesDirty_ = true;
  std::string key;
  if (fonts_) {
    // The box depends on the face, its whole-pixel size, the wrapping width and the text.
    // The numbers go in as their bytes, a fixed length each: formatting them cost more than the
    // look-up (a damage number is laid out at every hit).
    const int pixelSize = pixelSizeOf(options_.fontSize);
    // The key uses the resolved file, so names that share a face share layouts, and a changed
    // alias leads to a new entry.
    const std::string& file = fonts_->fileFor(options_.font);
    key.reserve(file.size() + 1 + sizeof pixelSize + 2 * sizeof(double) + options_.text.size());
    // The separator ends the file name, the numbers have fixed lengths and the text comes last, so
    // two different inputs cannot run together into one key.
    key.append(file).push_back('\x1f');
    key.append(reinterpret_cast<const char*>(&pixelSize), sizeof pixelSize);
    key.append(reinterpret_cast<const char*>(&options_.fontSize), sizeof(double));
    key.append(reinterpret_cast<const char*>(&options_.width), sizeof(double));
    key.append(options_.text);
    if (const auto* kept = fonts_->keptLayout(key)) {
      lines_ = kept->lines;
      lineWidths_ = kept->widths;
      lineInk_.clear();
      for (size_t i = 0; i < kept->inkTop.size(); ++i) lineInk_.push_back({kept->inkTop[i], kept->inkBottom[i]});
      lineHeight_ = kept->lineHeight;
      finishLayout();
      return;
    }
  }
  lines_.clear();
  lineWidths_.clear();
  TTF_Font* font = fonts_ ? fonts_->open(options_.font, pixelSizeOf(options_.fontSize)) : nullptr;
  TTF_Font* fallback = font ? fonts_->openFallback(pixelSizeOf(options_.fontSize)) : nullptr;
  const double perChar = options_.fontSize * 0.55;  // rough width when no font could be opened
  lineHeight_ = font ? TTF_FontLineSkip(font) : options_.fontSize * 1.2;

  size_t pos = 0;
  const std::string& all = options_.text;
  // Each newline starts a new line, even at the end: "a\n" gives two lines, and an empty text
  // gives one empty line. lines_ is therefore never empty after a layout.
  while (true) {
    size_t nl = all.find('\n', pos);
    std::string para = all.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (options_.width <= 0) {
      lines_.push_back(para);
    } else {
      // Greedy word wrap; a word longer than the width keeps a line of its own.
      std::string cur;
      size_t i = 0;
      bool any = false;
      while (i <= para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        std::string candidate = cur.empty() ? word : cur + " " + word;
        // With a width of 100 and 10 per character, "aaaa bbbb" takes 90 and stays together;
        // adding " cccc" would make 140, so the line is closed and "cccc" starts the next. The
        // space at the break is dropped. The test for an empty cur lets a word that is too wide
        // in, instead of emitting an empty line before it.
        if (!cur.empty() && measure(font, fallback, candidate, perChar) > options_.width) {
          lines_.push_back(cur);
          cur = word;
        } else {
          cur = candidate;
        }
        any = true;
        if (sp == std::string::npos) break;
        i = sp + 1;
      }
      if (any) lines_.push_back(cur);
    }
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  lineInk_.clear();
  const double ascent = font ? TTF_FontAscent(font) : lineHeight_;
  for (auto& l : lines_) {
    lineWidths_.push_back(measure(font, fallback, l, perChar));
    Ink ink;
    if (!font) ink = {0, l.empty() ? 0 : lineHeight_};
    bool any = false;
    for (uint32_t cp : font ? codePoints(l) : std::vector<uint32_t>{}) {
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      // This choice must match runsOf, or the ink would be measured on a face other than the one
      // drawn.
      TTF_Font* face = fallback && cp > ' ' && !TTF_GlyphIsProvided32(font, cp) && TTF_GlyphIsProvided32(fallback, cp)
                           ? fallback
                           : font;
      if (TTF_GlyphMetrics32(face, cp, &minx, &maxx, &miny, &maxy, &advance) != 0 || maxy <= miny) continue;
      // Glyph metrics count upwards from the baseline, ink downwards from the top of the line.
      // With an ascent of 20, a glyph from -4 to 14 has ink from 6 to 24. Fallback glyphs use the
      // main ascent too, since renderLine sets them on that baseline.
      const double top = ascent - maxy, bottom = ascent - miny;
      ink.top = any ? std::min(ink.top, top) : top;
      ink.bottom = any ? std::max(ink.bottom, bottom) : bottom;
      any = true;
    }
    lineInk_.push_back(ink);
  }
  if (fonts_ && font) {
    FontLibrary::Layout kept{lines_, lineWidths_, {}, {}, lineHeight_};
    for (const auto& ink : lineInk_) {
      kept.inkTop.push_back(ink.top);
      kept.inkBottom.push_back(ink.bottom);
    }
    fonts_->keepLayout(key, std::move(kept));
  }
  finishLayout();
}

void Text::finishLayout() {
  double widest = 0;
  for (double w : lineWidths_) widest = std::max(widest, w);
  // A wrapping width fixes the box, even if the lines are narrower or one long word sticks out.
  // The box replaces any earlier stretch, which is why setWidth and setHeight must come after the
  // layout.
  layoutWidth_ = options_.width > 0 ? options_.width : widest;
  layoutHeight_ = lineHeight_ * double(lines_.size());
  width_ = layoutWidth_;
  height_ = layoutHeight_;
}

std::vector<Bounds> Text::lineInkBoxes() const {
  layoutIfPending();
  std::vector<Bounds> out;
  if (layoutWidth_ <= 0 || layoutHeight_ <= 0) return out;
  // The same placement as paint, from the measured widths.
  const double sx = width_ / layoutWidth_, sy = height_ / layoutHeight_;
  const double left = -anchorX * width_, top = -anchorY * height_;
  for (size_t i = 0; i < lines_.size() && i < lineInk_.size(); ++i) {
    const Ink& ink = lineInk_[i];
    // Lines without ink, such as blank ones, get no box, so the result can be shorter than lines_
    // and its indices need not match.
    if (ink.bottom <= ink.top || lineWidths_[i] <= 0) continue;
    const double w = lineWidths_[i] * sx;
    double lx = left;
    if (options_.align == TextAlign::Center) lx = left + (width_ - w) / 2;
    if (options_.align == TextAlign::Right) lx = left + width_ - w;
    const double ly = top + double(i) * lineHeight_ * sy;
    out.push_back(Bounds{lx, ly + ink.top * sy, lx + w, ly + ink.bottom * sy, true});
  }
  return out;
}

void Text::paint(Painter& painter, const Transform& world, double alpha) const {
  layoutIfPending();
  if (lines_.empty() || layoutWidth_ <= 0 || layoutHeight_ <= 0) return;
  Renderer& ren = painter.renderer();
  if (!ren.hasPixels()) return;  // geometry only: no glyphs to make
  const int pixelSize = pixelSizeOf(options_.fontSize * painter.pixelScale);
  // Textures belong to one renderer and one pixel size, so a change of either makes them all
  // again, as does a new layout.
  if (texturesDirty_ || pixelSize != texturePixelSize_ || textureOwner_ != ren.serial()) {
    lineTextures_.clear();
    texturesDirty_ = false;
    texturePixelSize_ = pixelSize;
    textureOwner_ = ren.serial();
    TTF_Font* font = nullptr;
    TTF_Font* fallback = nullptr;
    bool opened = false;
    const std::string face = fonts_ ? fonts_->fileFor(options_.font) : std::string();
    for (auto& l : lines_) {
      std::shared_ptr<Texture> tex;
      const std::string key =
          std::to_string(ren.serial()) + '\x1f' + face + '\x1f' + std::to_string(pixelSize) + '\x1f' + l;
      if (fonts_ && !l.empty()) tex = fonts_->keptLine(key);
      // The faces are opened at the first line not found in the store; when every line is kept, no
      // font is touched.
      if (!tex && !opened) {
        font = fonts_ ? fonts_->open(options_.font, pixelSize) : nullptr;
        fallback = font ? fonts_->openFallback(pixelSize) : nullptr;
        opened = true;
      }
      if (!tex && font && !l.empty()) {
        if (SDL_Surface* s = renderLine(font, fallback, l)) {
          if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            PixelBuffer px;
            px.width = c->w;
            px.height = c->h;
            px.argb.resize(size_t(c->w) * size_t(c->h));
            // Copied row by row, since a surface's pitch can be larger than its width in bytes.
            for (int y = 0; y < c->h; ++y)
              std::memcpy(&px.argb[size_t(y) * size_t(c->w)],
                          static_cast<const uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch), size_t(c->w) * 4);
            tex = ren.createTexture(px);
            SDL_FreeSurface(c);
          }
          SDL_FreeSurface(s);
        }
        if (tex) fonts_->keepLine(key, tex);
      }
      // Empty and failed lines add a null, so texture i still belongs to line i.
      lineTextures_.push_back(std::move(tex));
    }
  }
  // Pixels of this rendering per content unit of the measured layout.
  const double k = double(pixelSize) / std::max(options_.fontSize, 1e-6);
  const double sx = width_ / layoutWidth_, sy = height_ / layoutHeight_;
  const double left = -anchorX * width_, top = -anchorY * height_;
  for (size_t i = 0; i < lines_.size() && i < lineTextures_.size(); ++i) {
    const auto& tex = lineTextures_[i];
    if (!tex) continue;
    double w = tex->width() / k * sx, h = tex->height() / k * sy;
    double lx = left;
    if (options_.align == TextAlign::Center) lx = left + (width_ - w) / 2;
    if (options_.align == TextAlign::Right) lx = left + width_ - w;
    double ly = top + double(i) * lineHeight_ * sy;
    painter.quad(tex.get(), 0, 0, 1, 1, Bounds{lx, ly, lx + w, ly + h, true}, world, fill, alpha, blendMode);
  }
}

}  // namespace engine::display

namespace engine::display {

// Shrinks the font first and shortens the text only if the smallest size is still too wide; true
// means it was shortened. The text must have no wrapping width, as width() would then report that
// width whatever the size or content.
bool setTextFitting(Text& t, const std::string& text, double fontSize, double minFontSize, double maxWidth) {
  t.setFontSize(fontSize);
  t.setText(text);
  // Tries whole sizes downwards: from 20 the next is 19, from 20.5 it is 20. The text keeps the
  // last size tried, which the shortening below then works with.
  for (double size = std::floor(fontSize) - (std::floor(fontSize) == fontSize ? 1 : 0);
       t.width() > maxWidth && size >= minFontSize; --size)
    t.setFontSize(size);
  if (t.width() <= maxWidth) return false;
  // Whole code points off the end until the rest and the ellipsis fit.
  std::vector<size_t> ends;  // byte length of each prefix, code point by code point
  for (size_t i = 0; i < text.size();) {
    nextCodePoint(text, i);
    ends.push_back(i);
  }
  const std::string ellipsis = "\u2026";
  size_t lo = 0, hi = ends.size();  // the longest prefix that fits lies in [lo, hi)
  // lo code points fit with the ellipsis, hi do not; the full length is ruled out because the text
  // is too wide even without one. If 3 of 6 fit and 4 do not, mid goes 3, 4 and the search ends
  // with lo at 3. A lo of 0 is never measured, so the ellipsis may stand alone and still be too
  // wide.
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    t.setText(text.substr(0, ends[mid - 1]) + ellipsis);
    if (t.width() <= maxWidth) lo = mid;
    else hi = mid;
  }
  std::string kept = lo == 0 ? std::string() : text.substr(0, ends[lo - 1]);
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  // Needed even after a successful search, since the last length tried may have been one that did
  // not fit.
  t.setText(kept + ellipsis);
  return true;
}

}  // namespace engine::display
