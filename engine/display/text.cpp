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
  double widest = 0;
  lineInk_.clear();
  const double ascent = font ? TTF_FontAscent(font) : lineHeight_;
  for (auto& l : lines_) {
    lineWidths_.push_back(measure(font, l, perChar));
    widest = std::max(widest, lineWidths_.back());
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
    TTF_Font* font = fonts_ ? fonts_->open(options_.font, pixelSize) : nullptr;
    for (auto& l : lines_) {
      std::shared_ptr<Texture> tex;
      if (font && !l.empty()) {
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
