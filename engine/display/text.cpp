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
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

void FontLibrary::alias(const std::string& fontName, const std::string& fileName) { aliases_[fontName] = fileName; }

std::string FontLibrary::fileFor(const std::string& fontName) {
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
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((dir_ / file).string().c_str(), pixelSize);
  if (!f) textLog()("cannot open font", (dir_ / file).string(), TTF_GetError());
  open_[key] = f;  // a failure is remembered too: one log line per face and size
  return f;
}

namespace {
// Bounds of what the font library keeps: many more than a screen's texts, a few megabytes of
// rendered lines.
constexpr size_t kKeptLayouts = 2000;
constexpr size_t kKeptLinePixels = size_t(1) << 21;

// Drops the least recently used half once the weight passes the bound.
template <class Kept, class WeightOf>
void trim(Kept& kept, size_t bound, WeightOf weightOf) {
  if (kept.weight <= bound) return;
  std::vector<uint64_t> uses;
  for (const auto& [key, entry] : kept.entries) uses.push_back(entry.second);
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
  if (text == options_.text) return;
  options_.text = text;
  layout();
}

void Text::setFontSize(double size) {
  options_.fontSize = size;
  layout();
}

void Text::setAlign(TextAlign align) {
  options_.align = align;
  texturesDirty_ = true;
}

// The code points of a UTF-8 line; a malformed byte stands for itself.
static std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    uint32_t cp = extra == 0 ? c : (c & (0x3fu >> extra));
    bool ok = i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      const unsigned char n = static_cast<unsigned char>(s[i + k]);
      ok = (n & 0xc0) == 0x80;
      cp = (cp << 6) | (n & 0x3fu);
    }
    out.push_back(ok ? cp : c);
    i += ok ? extra + 1 : 1;
  }
  return out;
}

static double measure(TTF_Font* font, const std::string& s, double fallbackPerChar) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (font && TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0) return w;
  return fallbackPerChar * double(s.size());
}

void Text::layout() {
  texturesDirty_ = true;
  std::string key;
  if (fonts_) {
    // The box depends on the face, its whole-pixel size, the wrapping width and the text.
    key = fonts_->fileFor(options_.font) + '\x1f' + std::to_string(pixelSizeOf(options_.fontSize)) + '\x1f' +
          std::to_string(options_.fontSize) + '\x1f' + std::to_string(options_.width) + '\x1f' + options_.text;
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
  const double perChar = options_.fontSize * 0.55;  // rough width when no font could be opened
  lineHeight_ = font ? TTF_FontLineSkip(font) : options_.fontSize * 1.2;

  size_t pos = 0;
  const std::string& all = options_.text;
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
        if (!cur.empty() && measure(font, candidate, perChar) > options_.width) {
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
    lineWidths_.push_back(measure(font, l, perChar));
    Ink ink;
    if (!font) ink = {0, l.empty() ? 0 : lineHeight_};
    bool any = false;
    for (uint32_t cp : font ? codePoints(l) : std::vector<uint32_t>{}) {
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0 || maxy <= miny) continue;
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
  layoutWidth_ = options_.width > 0 ? options_.width : widest;
  layoutHeight_ = lineHeight_ * double(lines_.size());
  width_ = layoutWidth_;
  height_ = layoutHeight_;
}

std::vector<Bounds> Text::lineInkBoxes() const {
  std::vector<Bounds> out;
  if (layoutWidth_ <= 0 || layoutHeight_ <= 0) return out;
  // The same placement as paint, from the measured widths.
  const double sx = width_ / layoutWidth_, sy = height_ / layoutHeight_;
  const double left = -anchorX * width_, top = -anchorY * height_;
  for (size_t i = 0; i < lines_.size() && i < lineInk_.size(); ++i) {
    const Ink& ink = lineInk_[i];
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
  if (lines_.empty() || layoutWidth_ <= 0 || layoutHeight_ <= 0) return;
  Renderer& ren = painter.renderer();
  if (!ren.hasPixels()) return;  // geometry only: no glyphs to make
  const int pixelSize = pixelSizeOf(options_.fontSize * painter.pixelScale);
  if (texturesDirty_ || pixelSize != texturePixelSize_ || textureOwner_ != ren.serial()) {
    lineTextures_.clear();
    texturesDirty_ = false;
    texturePixelSize_ = pixelSize;
    textureOwner_ = ren.serial();
    TTF_Font* font = nullptr;
    bool opened = false;
    const std::string face = fonts_ ? fonts_->fileFor(options_.font) : std::string();
    for (auto& l : lines_) {
      std::shared_ptr<Texture> tex;
      const std::string key =
          std::to_string(ren.serial()) + '\x1f' + face + '\x1f' + std::to_string(pixelSize) + '\x1f' + l;
      if (fonts_ && !l.empty()) tex = fonts_->keptLine(key);
      if (!tex && !opened) {
        font = fonts_ ? fonts_->open(options_.font, pixelSize) : nullptr;
        opened = true;
      }
      if (!tex && font && !l.empty()) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.c_str(), SDL_Color{255, 255, 255, 255})) {
          if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            PixelBuffer px;
            px.width = c->w;
            px.height = c->h;
            px.argb.resize(size_t(c->w) * size_t(c->h));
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
