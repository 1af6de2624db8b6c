// The three renderers and picture files. SDL stays inside this file (and text.cpp).
#include "engine/display/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/display/jpeg_file.h"
#include "engine/display/png_file.h"
#include "engine/display/quad.h"
#include "engine/display/soft_pixels.h"

namespace engine::display {

namespace {

const TaggedLog& displayLog() {
  static const TaggedLog l("display");
  return l;
}

std::atomic<uint64_t> nextSerial{1};

// SDL surface in ARGB8888 (converted when the file holds another format). A PNG or JPEG
// whose header names a size past the ceiling is never decoded: the decoder would take
// gigabytes, or overflow and crash.
SDL_Surface* loadSurface(const std::filesystem::path& file) {
  if (auto size = pictureHeaderSize(file); size && (size->first > kMaxPictureSide || size->second > kMaxPictureSide)) {
    displayLog()("picture too large to load:", file.filename().string(), size->first, "x", size->second);
    return nullptr;
  }
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return nullptr;
  if (raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return conv;
}

uint8_t channel(double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

// The part of an upright quad inside [0, w] x [0, h], its texture coordinates moved with its
// sides; false when nothing is left. SDL's software rasteriser faults on single triangles
// reaching far past its surface (a full-screen picture grown three times).
bool clipToOutput(UprightQuad& q, int w, int h) {
  auto cut = [](float& lo, float& hi, float& tLo, float& tHi, float min, float max) {
    const float a = std::max(lo, min), b = std::min(hi, max);
    if (a >= b) return false;
    const float span = hi - lo;
    const float ta = tLo + (tHi - tLo) * (a - lo) / span, tb = tLo + (tHi - tLo) * (b - lo) / span;
    lo = a, hi = b, tLo = ta, tHi = tb;
    return true;
  };
  return cut(q.left, q.right, q.uLeft, q.uRight, 0, float(w)) && cut(q.top, q.bottom, q.vTop, q.vBottom, 0, float(h));
}

// True when every pixel of an ARGB8888 surface has full alpha.
bool allOpaque(SDL_Surface* s) {
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

// zlib's fastest level without row filters: a frame's PNG in a few milliseconds, a little
// larger than the default's; filters cost more time than they save on drawn frames.
constexpr int kPngLevel = 1;

void pngError(png_structp png, png_const_charp message) {
  displayLog()("PNG:", message);
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message) { displayLog()("PNG:", message); }

// For encoders off the event thread, which must not log: the caller reports the failure.
void pngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuietWarning(png_structp, png_const_charp) {}

// Encodes the rows straight from the view: no converted copy of the picture. out is a FILE,
// or null when the caller set its own output (png_set_write_fn).
bool encodePng(png_structp png, png_infop info, FILE* out, const PixelView& px) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (out) png_init_io(png, out);
  png_set_IHDR(png, info, png_uint_32(px.width), png_uint_32(px.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  // ARGB8888 words lie in memory as B G R A (little-endian) or A R G B (big-endian).
  if constexpr (std::endian::native == std::endian::little) png_set_bgr(png);
  else png_set_swap_alpha(png);
  for (int y = 0; y < px.height; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(px.row(y)));
  png_write_end(png, nullptr);
  return true;
}

bool writePng(const PixelView& px, const std::filesystem::path& file) {
  FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && encodePng(png, info, out, px);
  png_destroy_write_struct(&png, &info);
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(file, ec);  // half a picture is worse than none
  }
  return ok;
}

}  // namespace

std::optional<std::string> encodePng(const PixelView& px) {
  if (px.width <= 0 || px.height <= 0 || !px.argb || px.stride < px.width) return std::nullopt;
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngQuietError, pngQuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok) {
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
          static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        [](png_structp) {});
    ok = encodePng(png, info, nullptr, px);
  }
  png_destroy_write_struct(&png, &info);
  if (!ok) return std::nullopt;
  return bytes;
}

namespace {

std::atomic<uint64_t> nextTextureId{1};

class SdlTexture final : public Texture {
 public:
  SdlTexture(SDL_Texture* t, SDL_Surface* texels, int w, int h, bool opaque, std::weak_ptr<void> alive)
      : Texture(w, h), tex_(t), texels_(texels), opaque_(opaque), alive_(std::move(alive)) {}
  ~SdlTexture() override {
    // The renderer frees its textures itself when it goes first.
    if (!alive_.expired()) SDL_DestroyTexture(tex_);
    if (texels_) SDL_FreeSurface(texels_);  // a view: the pixels are the texture's
  }
  SDL_Texture* sdl() const { return tex_; }
  // A surface over the texture's own pixels (software renderers only), or null.
  SDL_Surface* texels() const { return texels_; }
  // Every texel at full alpha: blending it untinted gives what a plain copy gives.
  bool opaque() const { return opaque_; }
  // Never reused, unlike the address: what a kept stretch of this picture is filed under.
  uint64_t id() const { return id_; }

 private:
  SDL_Texture* tex_;
  SDL_Surface* texels_;
  bool opaque_;
  uint64_t id_ = nextTextureId++;
  std::weak_ptr<void> alive_;
};

// A picture stretched to a size, kept while frames keep drawing it at that size.
struct StretchKey {
  uint64_t texture;
  int x, y, w, h;     // the part of the picture
  int toW, toH;       // the size it is stretched to
  bool operator==(const StretchKey&) const = default;
};

struct StretchKeyHash {
  size_t operator()(const StretchKey& k) const {
    uint64_t h = k.texture * 0x9e3779b97f4a7c15ull;
    for (int v : {k.x, k.y, k.w, k.h, k.toW, k.toH}) h = (h ^ uint32_t(v)) * 0x100000001b3ull;
    return size_t(h ^ (h >> 29));
  }
};

struct Stretched {
  SDL_Surface* pixels = nullptr;
  SDL_Rect part{};  // the part of the stretched picture it holds (all of it when SDL made it)
  uint64_t lastFrame = 0;
};

soft::Rows rowsOf(SDL_Surface* s) { return {static_cast<uint32_t*>(s->pixels), s->pitch / 4}; }

// Whether the renderer's own stretch and blend give SDL's bytes on this machine's SDL: tried
// once on pictures of every kind of texel, grown and shrunk, and in part.
bool ownPixelsMatchSdl() {
  static const bool match = [] {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    auto picture = [&](int w, int h) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!s) return s;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t px = next();
          const uint32_t kind = next() >> 29;  // clear, opaque or in between
          if (kind == 0) px &= 0x00ffffff;
          else if (kind < 4) px |= 0xff000000;
          rowsOf(s).row(y)[x] = px;
        }
      return s;
    };
    auto same = [](SDL_Surface* a, SDL_Rect in, SDL_Surface* b) {
      for (int y = 0; y < in.h; ++y)
        if (std::memcmp(rowsOf(a).row(in.y + y) + in.x, rowsOf(b).row(y), size_t(in.w) * 4) != 0) return false;
      return true;
    };
    bool ok = true;
    const struct {
      int w, h, toW, toH;
    } sizes[] = {{13, 9, 29, 17}, {40, 30, 37, 28}, {85, 197, 78, 181}, {7, 5, 3, 2}, {5, 5, 5, 9}, {2, 2, 9, 9}, {64, 48, 130, 31}};
    for (const auto& z : sizes) {
      SDL_Surface* src = picture(z.w + 3, z.h + 2);
      SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, z.toW, z.toH, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, z.toW, z.toH, 32, SDL_PIXELFORMAT_ARGB8888);
      const SDL_Rect from{2, 1, z.w, z.h};
      ok = ok && src && want && got && SDL_SoftStretchLinear(src, &from, want, nullptr) == 0;
      const SDL_Rect parts[] = {{0, 0, z.toW, z.toH}, {z.toW / 3, z.toH / 2, z.toW - z.toW / 3, z.toH - z.toH / 2}};
      for (const auto& part : parts)
        ok = ok && soft::stretchLinear(rowsOf(src), {from.x, from.y, from.w, from.h}, z.toW, z.toH,
                                       {part.x, part.y, part.w, part.h}, rowsOf(got)) &&
             same(want, part, got);
      for (SDL_Surface* f : {src, want, got}) SDL_FreeSurface(f);
    }
    // Untinted, then tinted and faded (the blend SDL picks for modulated pictures).
    const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 102}, {230, 128, 64, 255}, {20, 200, 90, 3}};
    for (const SDL_Color& t : tints) {
      SDL_Surface* over = picture(61, 7);
      SDL_Surface* want = picture(61, 7);
      SDL_Surface* got = want ? SDL_ConvertSurface(want, want->format, 0) : nullptr;
      ok = ok && over && want && got && SDL_SetSurfaceBlendMode(over, SDL_BLENDMODE_BLEND) == 0 &&
           SDL_SetSurfaceColorMod(over, t.r, t.g, t.b) == 0 && SDL_SetSurfaceAlphaMod(over, t.a) == 0 &&
           SDL_BlitSurface(over, nullptr, want, nullptr) == 0;
      if (ok && t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255) soft::blendOver(rowsOf(over), rowsOf(got), 61, 7);
      else if (ok) soft::blendTinted(rowsOf(over), rowsOf(got), 61, 7, t.r, t.g, t.b, t.a);
      ok = ok && same(want, {0, 0, 61, 7}, got);
      for (SDL_Surface* f : {over, want, got})
        if (f) SDL_FreeSurface(f);
    }
    if (!ok) displayLog()("drawing scaled pictures through SDL: its stretch or blend differs here");
    return ok;
  }();
  return match;
}

// Whether the renderer's own blended fill gives SDL's bytes here: a software renderer's
// filled rectangles over a picture of every kind of pixel, in colours from faint to opaque.
bool ownFillMatchesSdl() {
  static const bool match = [] {
    constexpr int kW = 29, kH = 7;
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = want ? SDL_CreateSoftwareRenderer(want) : nullptr;
    bool ok = want && got && ren && SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND) == 0;
    const SDL_Color colours[] = {{255, 255, 255, 14}, {0, 0, 0, 3}, {250, 17, 128, 1}, {3, 200, 99, 128}, {255, 255, 255, 254}};
    uint32_t seed = 4242;
    for (const SDL_Color& c : colours) {
      if (!ok) break;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) rowsOf(want).row(y)[x] = rowsOf(got).row(y)[x] = seed = seed * 1664525u + 1013904223u;
      const SDL_Rect r{1, 2, kW - 3, kH - 3};
      ok = SDL_SetRenderDrawColor(ren, c.r, c.g, c.b, c.a) == 0 && SDL_RenderFillRect(ren, &r) == 0 && SDL_RenderFlush(ren) == 0;
      soft::fillBlend({rowsOf(got).row(r.y) + r.x, got->pitch / 4}, r.w, r.h, c.r, c.g, c.b, c.a);
      for (int y = 0; ok && y < kH; ++y) ok = std::memcmp(rowsOf(want).row(y), rowsOf(got).row(y), kW * 4) == 0;
    }
    if (ren) SDL_DestroyRenderer(ren);
    for (SDL_Surface* f : {want, got})
      if (f) SDL_FreeSurface(f);
    if (!ok) displayLog()("blended fills through SDL: its blend differs here");
    return ok;
  }();
  return match;
}

// A corner as SDL's software renderer queues it: the position cut to whole pixels (toward
// zero) then doubled, the texture coordinate cut to whole texels (in float, as SDL does).
soft::Corner cornerOf(const SDL_Vertex& v, int texW, int texH) {
  return {int(v.position.x) * 2, int(v.position.y) * 2, int(v.tex_coord.x * float(texW)), int(v.tex_coord.y * float(texH))};
}

// Whether SDL's software renderer would take two of these triangles for an upright rectangle
// (and copy or fill it instead): its own test, pair by pair as it walks them.
bool sdlSeesARectangle(const SDL_Vertex* v, const int* idx, int count) {
  int prev[3] = {-1, -1, -1};
  for (int i = 0; i + 2 < count; i += 3) {
    const int k[3] = {idx[i], idx[i + 1], idx[i + 2]};
    if (prev[0] == -1) {
      std::copy(k, k + 3, prev);
      continue;
    }
    int shared = 0;
    for (int p : prev) shared += p == k[0] || p == k[1] || p == k[2];
    bool rect = shared == 2;
    if (rect) {
      auto x = [&](int j) { return v[j].position.x; };
      auto y = [&](int j) { return v[j].position.y; };
      int a, b, c, c2;
      if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1])) a = x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2];
      else a = x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2];
      if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1])) b = x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2];
      else b = x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2];
      c = k[0] != a && k[0] != b ? k[0] : k[1] != a && k[1] != b ? k[1] : k[2];
      c2 = prev[0] != a && prev[0] != b ? prev[0] : prev[1] != a && prev[1] != b ? prev[1] : prev[2];
      auto corner = [&](int third) {
        return (x(a) == x(third) && y(b) == y(third)) || (y(a) == y(third) && x(b) == x(third));
      };
      auto colour = [&](int j) { return std::memcmp(&v[j].color, &v[a].color, sizeof(SDL_Color)) == 0; };
      rect = corner(c) && corner(c2) && colour(b) && colour(c) && colour(c2);
    }
    if (rect) return true;
    std::copy(k, k + 3, prev);
  }
  return false;
}

// Whether the renderer's own triangles give SDL's bytes here: triangles of every turn and
// size, on and across the output's edges, inside and across a clip, of a picture and of a
// plain colour, blended and added, tinted and faded, drawn one over another.
bool ownTrianglesMatchSdl() {
  static const bool match = [] {
    constexpr int kW = 48, kH = 32, kTexW = 13, kTexH = 9;
    uint32_t seed = 9001;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    auto unit = [&] { return float(next() >> 8) / float(1 << 24); };
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = want ? SDL_CreateSoftwareRenderer(want) : nullptr;
    SDL_Texture* tex = ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH) : nullptr;
    SDL_Texture* white = ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1) : nullptr;
    std::vector<uint32_t> texels(kTexW * kTexH);
    for (auto& t : texels) {
      t = next();
      const uint32_t kind = next() >> 30;
      if (kind == 0) t &= 0x00ffffff;
      else if (kind < 3) t |= 0xff000000;
    }
    const uint32_t whiteTexel = 0xffffffff;
    bool ok = want && got && ren && tex && white && SDL_UpdateTexture(tex, nullptr, texels.data(), kTexW * 4) == 0 &&
              SDL_UpdateTexture(white, nullptr, &whiteTexel, 4) == 0;
    if (ok) {
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) rowsOf(want).row(y)[x] = rowsOf(got).row(y)[x] = next();
    }
    const soft::Rows texRows{texels.data(), kTexW};
    for (int i = 0; ok && i < 60; ++i) {
      const bool plain = i % 5 == 4, add = i % 3 == 1;
      SDL_Color c{255, 255, 255, 255};
      if (i % 4 != 0) c = {Uint8(next()), Uint8(next()), Uint8(next()), Uint8(i % 4 == 1 ? 255 : next() | 1)};
      SDL_Vertex v[3];
      for (auto& corner : v) {
        // Mostly on the output, now and then across its edges; whole and half pixels too.
        float x = -6 + unit() * (kW + 12), y = -6 + unit() * (kH + 12);
        if (next() % 4 == 0) x = std::floor(x), y = std::floor(y) + 0.5f;
        float u = unit(), t = unit();
        if (next() % 4 == 0) u = float(next() % 2), t = float(next() % 2);
        corner = SDL_Vertex{{x, y}, c, {plain ? 0.5f : u, plain ? 0.5f : t}};
      }
      std::optional<SDL_Rect> clip;
      if (i % 7 == 3) clip = SDL_Rect{int(next() % 20), int(next() % 12), 5 + int(next() % 30), 5 + int(next() % 20)};
      SDL_Texture* t = plain ? white : tex;
      ok = SDL_SetTextureBlendMode(t, add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND) == 0 &&
           SDL_RenderSetClipRect(ren, clip ? &*clip : nullptr) == 0 && SDL_RenderGeometry(ren, t, v, 3, nullptr, 0) == 0 &&
           SDL_RenderFlush(ren) == 0;
      SDL_Rect bounds{0, 0, kW, kH};
      if (clip && !SDL_IntersectRect(&*clip, &bounds, &bounds)) bounds = {0, 0, 0, 0};
      const soft::Corner corners[3] = {cornerOf(v[0], plain ? 1 : kTexW, plain ? 1 : kTexH),
                                       cornerOf(v[1], plain ? 1 : kTexW, plain ? 1 : kTexH),
                                       cornerOf(v[2], plain ? 1 : kTexW, plain ? 1 : kTexH)};
      ok = ok && soft::fitsSdlArithmetic(corners);
      if (ok)
        soft::blitTriangle(plain ? nullptr : &texRows, corners, rowsOf(got), {bounds.x, bounds.y, bounds.w, bounds.h}, c.r,
                           c.g, c.b, c.a, add ? soft::Blend::Add : soft::Blend::Over);
      for (int y = 0; ok && y < kH; ++y) ok = std::memcmp(rowsOf(want).row(y), rowsOf(got).row(y), kW * 4) == 0;
    }
    if (tex) SDL_DestroyTexture(tex);
    if (white) SDL_DestroyTexture(white);
    if (ren) SDL_DestroyRenderer(ren);
    for (SDL_Surface* f : {want, got})
      if (f) SDL_FreeSurface(f);
    if (!ok) displayLog()("triangles through SDL: its rasteriser differs here");
    return ok;
  }();
  return match;
}

bool ownJpegMatchesSdlImage();
bool isJpeg(const std::string& bytes);

// The checks of the renderer's own drawing and of the JPEG, made when a renderer is made:
// once per process, before anything is drawn or captured.
void checkOwnPaths() {
  ownPixelsMatchSdl();
  ownFillMatchesSdl();
  ownTrianglesMatchSdl();
  ownJpegMatchesSdlImage();
}

class SdlRenderer final : public Renderer {
 public:
  SdlRenderer(std::string kind, SDL_Window* window, SDL_Surface* surface, SDL_Renderer* ren, QuadPaths paths,
              OwnDrawing own = OwnDrawing::All)
      : kind_(std::move(kind)), paths_(paths), own_(own), window_(window), surface_(surface), ren_(ren) {
    SDL_GetRendererOutputSize(ren_, &w_, &h_);
  }
  ~SdlRenderer() override {
    for (auto& [key, kept] : stretched_) SDL_FreeSurface(kept.pixels);
    alive_.reset();
    SDL_DestroyRenderer(ren_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }

  std::string kind() const override { return kind_; }
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }

  std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file) override {
    SDL_Surface* s = loadSurface(file);
    if (!s) return nullptr;
    auto t = fromSurface(s);
    SDL_FreeSurface(s);
    return t;
  }

  std::shared_ptr<Texture> createTexture(const PixelBuffer& px) override {
    if (px.width <= 0 || px.height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.argb.data()), px.width, px.height,
                                                        32, px.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto t = fromSurface(s);
    SDL_FreeSurface(s);
    return t;
  }

  std::shared_ptr<Texture> decodeTexture(const std::string& bytes) override {
    if (!surface_ || !isJpeg(bytes) || !ownJpegMatchesSdlImage()) return Renderer::decodeTexture(bytes);
    // Straight into a streaming texture's own pixels: no picture in between.
    SDL_Texture* t = nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    const bool decoded = jpeg::decode(bytes, [&](int w, int h, int& words) -> uint32_t* {
      t = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 || pitch % 4 != 0) return nullptr;
      words = pitch / 4;
      return static_cast<uint32_t*>(pixels);
    });
    SDL_Surface* texels = nullptr;
    if (decoded) {
      int w = 0, h = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
      texels = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    }
    if (t && pixels) SDL_UnlockTexture(t);
    if (!texels) {
      if (t) SDL_DestroyTexture(t);
      return decoded ? nullptr : Renderer::decodeTexture(bytes);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // libjpeg gives every decoded pixel full alpha: opaque, as allOpaque would find.
    return std::make_shared<SdlTexture>(t, texels, texels->w, texels->h, true, std::weak_ptr<void>(alive_));
  }

  void beginFrame(Color clear) override {
    counts_ = {};
    readBox_.reset();
    // Stretches the last frame did not draw are let go: a picture whose size changes every
    // frame keeps at most two.
    ++frame_;
    std::erase_if(stretched_, [&](auto& entry) {
      if (entry.second.lastFrame + 1 >= frame_) return false;
      SDL_FreeSurface(entry.second.pixels);
      return true;
    });
    clip_.reset();
    SDL_RenderSetClipRect(ren_, nullptr);
    SDL_SetRenderDrawBlendMode(ren_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ren_, channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
    SDL_RenderClear(ren_);
  }

  void setReadBox(const std::optional<PixelRect>& box) override {
    if (box && own_ == OwnDrawing::All) readBox_ = SDL_Rect{box->x, box->y, std::max(box->w, 0), std::max(box->h, 0)};
    else readBox_.reset();
  }

  void setClip(const std::optional<PixelRect>& clip) override {
    if (!clip) {
      clip_.reset();
      SDL_RenderSetClipRect(ren_, nullptr);
      return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
    // SDL treats an empty clip rect as "no clip"; a 1x1 rect far off-screen clips everything.
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-10, -10, 1, 1};
    clip_ = r;
    SDL_RenderSetClipRect(ren_, &r);
  }

  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount, Color color, BlendMode blend) override {
    SDL_Color c{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    if (c.a == 0) return;  // leaves every pixel as it is, however faint the colour asked
    const auto* sdlTexture = static_cast<const SdlTexture*>(texture);
    SDL_Texture* picture = texture ? sdlTexture->sdl() : nullptr;
    const bool quad = vertexCount == 4 && indexCount == 6 && isQuadFan(indices);
    UprightQuad box;
    const QuadShape shape = quad ? quadShape(vertices, picture != nullptr, box) : QuadShape::Other;
    if (shape == QuadShape::Upright && blend == BlendMode::Normal && paths_ == QuadPaths::Fast) {
      if (picture) copy(*sdlTexture, box, c);
      else fill(box, c);
      return;
    }
    verts_.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
      verts_[size_t(i)] = SDL_Vertex{{vertices[i].x, vertices[i].y}, c, {vertices[i].u, vertices[i].v}};
    SDL_BlendMode mode = blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Plain colours go through a white texel: the software renderer ignores the draw blend
    // mode for untextured geometry, and one path keeps every renderer alike.
    SDL_Texture* tex = picture ? picture : white();
    if (!picture)
      for (auto& v : verts_) v.tex_coord = {0.5f, 0.5f};
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    // SDL's software renderer draws two triangles that make an upright rectangle as a copy
    // between their shared corners. Its additive copy drops the tint, and a quarter-turned
    // picture would lose its turn: one triangle at a time keeps those geometry.
    if (quad && (blend == BlendMode::Add || shape == QuadShape::Turned)) {
      if (shape == QuadShape::Upright) {
        if (!clipToOutput(box, w_, h_)) return;
        const float u0 = picture ? box.uLeft : 0.5f, u1 = picture ? box.uRight : 0.5f;
        const float v0 = picture ? box.vTop : 0.5f, v1 = picture ? box.vBottom : 0.5f;
        verts_[0] = SDL_Vertex{{box.left, box.top}, c, {u0, v0}};
        verts_[1] = SDL_Vertex{{box.right, box.top}, c, {u1, v0}};
        verts_[2] = SDL_Vertex{{box.right, box.bottom}, c, {u1, v1}};
        verts_[3] = SDL_Vertex{{box.left, box.bottom}, c, {u0, v1}};
      }
      counts_.triangles += 2;
      if (ownTriangles(picture ? sdlTexture : nullptr, indices, 6, c, blend)) return;
      SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices, 3);
      SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices + 3, 3);
      return;
    }
    ++counts_.triangles;
    if (shape == QuadShape::Upright) {
      // The general path's upright quads: shared corners top-left and bottom-right, as that
      // copy needs them to keep a mirror.
      static const int kFromTopLeft[4][6] = {
          {0, 1, 2, 0, 2, 3}, {1, 2, 3, 1, 3, 0}, {2, 3, 0, 2, 0, 1}, {3, 0, 1, 3, 1, 2}};
      SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, kFromTopLeft[box.topLeft], 6);
      return;
    }
    if (!sdlSeesARectangle(verts_.data(), indices, indexCount) &&
        ownTriangles(picture ? sdlTexture : nullptr, indices, indexCount, c, blend))
      return;
    SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices, indexCount);
  }

  bool readPixels(const PixelRect& region, PixelBuffer& out) override {
    SDL_Rect full{0, 0, w_, h_}, want{region.x, region.y, region.w, region.h}, r;
    if (!SDL_IntersectRect(&full, &want, &r)) return false;
    out.width = r.w;
    out.height = r.h;
    out.argb.resize(size_t(r.w) * size_t(r.h));  // every pixel is read into it
    clip_.reset();
    SDL_RenderSetClipRect(ren_, nullptr);
    if (SDL_RenderReadPixels(ren_, &r, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), r.w * 4) != 0) {
      displayLog()("read-back failed:", SDL_GetError());
      return false;
    }
    return true;
  }

  bool withPixels(const PixelRect& region, const std::function<bool(const PixelView&)>& use) override {
    if (!surface_ || SDL_MUSTLOCK(surface_)) return Renderer::withPixels(region, use);
    SDL_Rect full{0, 0, w_, h_}, want{region.x, region.y, region.w, region.h}, r;
    if (!SDL_IntersectRect(&full, &want, &r)) return false;
    SDL_RenderFlush(ren_);  // the frame is drawn into the surface when the batch runs
    const auto* base = static_cast<const uint8_t*>(surface_->pixels) + size_t(r.y) * size_t(surface_->pitch);
    return use(PixelView{reinterpret_cast<const uint32_t*>(base) + r.x, r.w, r.h, surface_->pitch / 4});
  }

  void present() override { SDL_RenderPresent(ren_); }

 private:
  // The triangles `indices` of verts_ drawn as SDL's software renderer draws them, one by one,
  // each within the output, the clip and the pixels read. False, drawing nothing, where SDL
  // must draw them: no surface, a picture without texels, coordinates SDL would refuse
  // (outside the picture) or compute past 32 bits.
  bool ownTriangles(const SdlTexture* picture, const int* indices, int indexCount, SDL_Color c, BlendMode blend) {
    if (own_ != OwnDrawing::All || !surface_ || SDL_MUSTLOCK(surface_) || (picture && !picture->texels()) ||
        !ownTrianglesMatchSdl())
      return false;
    const int texW = picture ? picture->width() : 1, texH = picture ? picture->height() : 1;
    // SDL refuses the whole draw for any corner off the picture.
    for (const SDL_Vertex& v : verts_)
      if (!(v.tex_coord.x >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y >= 0 && v.tex_coord.y <= 1)) return false;
    corners_.clear();
    for (int i = 0; i + 2 < indexCount; i += 3) {
      for (int j = i; j < i + 3; ++j) {
        const SDL_Vertex& v = verts_[size_t(indices[j])];
        if (!(std::abs(v.position.x) < 4096 && std::abs(v.position.y) < 4096)) return false;
        corners_.push_back(cornerOf(v, texW, texH));
      }
      if (!soft::fitsSdlArithmetic(&corners_[size_t(i)])) return false;
    }
    SDL_Rect bounds{0, 0, w_, h_};
    if (clip_ && !SDL_IntersectRect(&*clip_, &bounds, &bounds)) return true;
    if (readBox_ && !SDL_IntersectRect(&*readBox_, &bounds, &bounds)) return true;
    SDL_RenderFlush(ren_);
    soft::Rows texels;
    if (picture) texels = rowsOf(picture->texels());
    const soft::Blend mode = blend == BlendMode::Add ? soft::Blend::Add : soft::Blend::Over;
    for (size_t i = 0; i + 2 < corners_.size(); i += 3)
      soft::blitTriangle(picture ? &texels : nullptr, &corners_[i], rowsOf(surface_), {bounds.x, bounds.y, bounds.w, bounds.h},
                         c.r, c.g, c.b, c.a, mode);
    return true;
  }

  // An upright plain rectangle: a filled rectangle, without blending where it is opaque.
  void fill(const UprightQuad& box, SDL_Color c) {
    auto [x, w] = pixelSpan(box.left, box.right);
    auto [y, h] = pixelSpan(box.top, box.bottom);
    if (w <= 0 || h <= 0) return;
    SDL_Rect d{x, y, w, h};
    // Each pixel's fill is its own: the pixels nobody reads are left out.
    if (readBox_ && !SDL_IntersectRect(&d, &*readBox_, &d)) return;
    ++counts_.fills;
    if (c.a != 255 && own_ == OwnDrawing::All && surface_ && !SDL_MUSTLOCK(surface_) && ownFillMatchesSdl()) {
      SDL_Rect shown{0, 0, w_, h_};
      if (clip_ && !SDL_IntersectRect(&*clip_, &shown, &shown)) return;
      if (!SDL_IntersectRect(&shown, &d, &shown)) return;
      SDL_RenderFlush(ren_);
      soft::fillBlend({rowsOf(surface_).row(shown.y) + shown.x, surface_->pitch / 4}, shown.w, shown.h, c.r, c.g, c.b, c.a);
      return;
    }
    SDL_SetRenderDrawBlendMode(ren_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ren_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(ren_, &d);
  }

  // An upright picture: one copy, mirrored by flips, tinted by the texture's modulation.
  void copy(const SdlTexture& texture, const UprightQuad& box, SDL_Color c) {
    SDL_Texture* tex = texture.sdl();
    auto [x, w] = pixelSpan(box.left, box.right);
    auto [y, h] = pixelSpan(box.top, box.bottom);
    auto [sx, sw] = texelSpan(box.uLeft, box.uRight, texture.width());
    auto [sy, sh] = texelSpan(box.vTop, box.vBottom, texture.height());
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const SDL_Rect s{sx, sy, sw, sh}, d{x, y, w, h};
    const int flip = (box.uLeft > box.uRight ? SDL_FLIP_HORIZONTAL : 0) | (box.vTop > box.vBottom ? SDL_FLIP_VERTICAL : 0);
    const SDL_BlendMode mode = texture.opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (!flip && stretchedCopy(texture, s, d, c, mode)) {
      ++counts_.copies;
      return;
    }
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    SDL_SetTextureBlendMode(tex, mode);
    if (tinted) {
      SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(tex, c.a);
    }
    if (flip) SDL_RenderCopyEx(ren_, tex, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
    else SDL_RenderCopy(ren_, tex, &s, &d);
    ++counts_.copies;
    if (tinted) {
      // Triangles take their tint from the corners alone.
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
  }

  // An unmirrored copy drawn as SDL's software renderer draws it, without its detours: a
  // scaled picture is stretched (linear) to the destination's size, then blitted with the
  // tint, alpha and blending; each step works pixel by pixel, so only the part that shows is
  // made. The stretch is kept, so a picture drawn at one size frame after frame is stretched
  // once. False where SDL would clip the stretch itself (a destination inside the output but
  // across the clip), or where this is no surface renderer: SDL draws those.
  bool stretchedCopy(const SdlTexture& texture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color c,
                     SDL_BlendMode mode) {
    SDL_Surface* texels = texture.texels();
    if (!surface_ || !texels) return false;
    if (s.x < 0 || s.y < 0 || s.x + s.w > texels->w || s.y + s.h > texels->h) return false;
    if (std::max({s.w, s.h, d.w, d.h}) > 0xffff) return false;
    const bool scaled = s.w != d.w || s.h != d.h;
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    const bool own = ownPixelsMatchSdl();
    // Opaque pictures tinted in colour take another of SDL's blits: SDL draws those.
    const bool ownBlit = own && (!tinted || mode == SDL_BLENDMODE_BLEND);
    if (!scaled && !ownBlit) return false;  // SDL's own plain blit
    SDL_Rect clip{0, 0, w_, h_}, shown;
    if (clip_ && !SDL_IntersectRect(&*clip_, &clip, &clip)) return true;  // nothing shows
    if (!SDL_IntersectRect(&clip, &d, &shown)) return true;
    // Across the output's edge SDL stretches the whole picture and clips the blit, as here.
    const bool acrossOutput = d.x < 0 || d.y < 0 || d.x + d.w > w_ || d.y + d.h > h_;
    if (scaled && !acrossOutput && !SDL_RectEquals(&shown, &d)) return false;
    // Each pixel is the stretch's and the frame's alone there: the pixels nobody reads are left out.
    if (readBox_ && !SDL_IntersectRect(&shown, &*readBox_, &shown)) return true;
    // The picture's pixels for `shown`: the texels themselves, or a kept stretch.
    SDL_Surface* from = texels;
    SDL_Rect at{s.x + shown.x - d.x, s.y + shown.y - d.y, shown.w, shown.h};
    if (scaled) {
      const SDL_Rect want{shown.x - d.x, shown.y - d.y, shown.w, shown.h};
      const bool ownStretch = own && s.w >= 2 && s.h >= 2;
      const Stretched* kept = stretch(texture, s, d.w, d.h, ownStretch ? want : SDL_Rect{0, 0, d.w, d.h}, ownStretch);
      if (!kept) return false;
      from = kept->pixels;
      at = SDL_Rect{want.x - kept->part.x, want.y - kept->part.y, shown.w, shown.h};
    }
    SDL_RenderFlush(ren_);
    if (ownBlit) {
      const soft::Rows src{rowsOf(from).row(at.y) + at.x, from->pitch / 4};
      const soft::Rows dst{rowsOf(surface_).row(shown.y) + shown.x, surface_->pitch / 4};
      if (tinted) {
        soft::blendTinted(src, dst, shown.w, shown.h, c.r, c.g, c.b, c.a);
      } else if (mode == SDL_BLENDMODE_NONE) {
        for (int y = 0; y < shown.h; ++y) std::memcpy(dst.row(y), src.row(y), size_t(shown.w) * 4);
      } else {
        soft::blendOver(src, dst, shown.w, shown.h);
      }
      return true;
    }
    SDL_SetSurfaceColorMod(from, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(from, c.a);
    SDL_SetSurfaceBlendMode(from, mode);
    SDL_SetClipRect(surface_, &clip);  // SDL sets its own again before its next draw
    SDL_Rect to = shown;
    return SDL_BlitSurface(from, &at, surface_, &to) == 0;
  }

  // The picture's part `s` stretched to w x h, holding at least `part` of it; made where no
  // kept one holds it (by SDL, whole, unless `own`).
  const Stretched* stretch(const SdlTexture& texture, const SDL_Rect& s, int w, int h, const SDL_Rect& part,
                           bool own) {
    const StretchKey key{texture.id(), s.x, s.y, s.w, s.h, w, h};
    auto it = stretched_.find(key);
    if (it != stretched_.end()) {
      SDL_Rect both;
      if (SDL_IntersectRect(&it->second.part, &part, &both) && SDL_RectEquals(&both, &part)) {
        it->second.lastFrame = frame_;
        return &it->second;
      }
      SDL_FreeSurface(it->second.pixels);
      stretched_.erase(it);
    }
    SDL_Surface* texels = texture.texels();
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!px) return nullptr;
    bool ok;
    if (!own) {
      // The stretch takes the texels as they are: no tint, no blending.
      SDL_SetSurfaceColorMod(texels, 255, 255, 255);
      SDL_SetSurfaceAlphaMod(texels, 255);
      SDL_SetSurfaceBlendMode(texels, SDL_BLENDMODE_NONE);
      ok = SDL_SoftStretchLinear(texels, &s, px, nullptr) == 0;
    } else {
      ok = soft::stretchLinear(rowsOf(texels), {s.x, s.y, s.w, s.h}, w, h, {part.x, part.y, part.w, part.h}, rowsOf(px));
    }
    if (!ok) {
      SDL_FreeSurface(px);
      return nullptr;
    }
    return &stretched_.insert_or_assign(key, Stretched{px, part, frame_}).first->second;
  }

  std::shared_ptr<Texture> fromSurface(SDL_Surface* s) {
    SDL_Texture* t = nullptr;
    SDL_Surface* texels = nullptr;
    if (surface_ && s->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(s)) {
      // Streaming, so that the stretched copies can read the texture's own pixels; drawn
      // alike to the static texture SDL_CreateTextureFromSurface would make.
      t = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
      void* pixels = nullptr;
      int pitch = 0;
      if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) == 0 && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        texels = SDL_CreateRGBSurfaceWithFormatFrom(pixels, s->w, s->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_UnlockTexture(t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      }
      if (t && !texels) {
        SDL_DestroyTexture(t);
        t = nullptr;
      }
    } else {
      t = SDL_CreateTextureFromSurface(ren_, s);
    }
    if (!t) {
      displayLog()("texture creation failed:", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, texels, s->w, s->h, allOpaque(s), std::weak_ptr<void>(alive_));
  }

  SDL_Texture* white() {
    if (!white_) {
      white_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
      const uint32_t px = 0xffffffff;
      if (white_) SDL_UpdateTexture(white_, nullptr, &px, 4);
    }
    return white_;
  }

  std::string kind_;
  QuadPaths paths_;
  OwnDrawing own_;
  SDL_Texture* white_ = nullptr;  // freed with the renderer
  SDL_Window* window_;
  SDL_Surface* surface_;
  SDL_Renderer* ren_;
  int w_ = 0, h_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  std::vector<SDL_Vertex> verts_;
  std::vector<soft::Corner> corners_;
  std::optional<SDL_Rect> clip_;  // as last handed to SDL
  std::optional<SDL_Rect> readBox_;  // the pixels read after this frame, where not all
  uint64_t frame_ = 0;
  std::unordered_map<StretchKey, Stretched, StretchKeyHash> stretched_;
};

class NullTexture final : public Texture {
 public:
  NullTexture(int w, int h) : Texture(w, h) {}
};

class NullRenderer final : public Renderer {
 public:
  NullRenderer(int w, int h) : w_(w), h_(h) {}
  std::string kind() const override { return "none"; }
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }
  bool hasPixels() const override { return false; }
  std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file) override {
    auto size = pictureSize(file);
    if (!size || size->first > kMaxPictureSide || size->second > kMaxPictureSide) return nullptr;  // as a decoder would refuse it
    return std::make_shared<NullTexture>(size->first, size->second);
  }
  std::shared_ptr<Texture> createTexture(const PixelBuffer& px) override {
    if (px.width <= 0 || px.height <= 0) return nullptr;
    return std::make_shared<NullTexture>(px.width, px.height);
  }
  void beginFrame(Color) override {}
  void setClip(const std::optional<PixelRect>&) override {}
  void drawTriangles(const Texture*, const Vertex*, int, const int*, int, Color, BlendMode) override {}
  bool readPixels(const PixelRect&, PixelBuffer&) override { return false; }
  void present() override {}

 private:
  int w_, h_;
};

}  // namespace

Renderer::Renderer() : serial_(nextSerial++) {}

std::shared_ptr<Texture> Renderer::decodeTexture(const std::string& bytes) {
  const auto px = decodePixels(bytes);
  return px ? createTexture(*px) : nullptr;
}

bool Renderer::withPixels(const PixelRect& region, const std::function<bool(const PixelView&)>& use) {
  PixelBuffer px;
  if (!readPixels(region, px)) return false;
  return use(px.view());
}

std::unique_ptr<Renderer> createWindowRenderer(const WindowOptions& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    displayLog()("no video:", SDL_GetError());
    return nullptr;
  }
  // No high-DPI backing store: window coordinates of mouse and touch stay output pixels.
  Uint32 flags = SDL_WINDOW_SHOWN | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                     o.height, flags);
  if (!win) {
    displayLog()("no window:", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* ren = o.accelerated ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!ren) {
    displayLog()("no renderer:", SDL_GetError());
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  checkOwnPaths();
  return std::make_unique<SdlRenderer>("window", win, nullptr, ren, QuadPaths::Fast);
}

std::unique_ptr<Renderer> createSurfaceRenderer(int width, int height, QuadPaths paths, OwnDrawing own) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    displayLog()("no surface:", SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* ren = SDL_CreateSoftwareRenderer(s);
  if (!ren) {
    displayLog()("no software renderer:", SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  checkOwnPaths();
  return std::make_unique<SdlRenderer>("software", nullptr, s, ren, paths, own);
}

std::unique_ptr<Renderer> createNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(std::max(width, 1), std::max(height, 1));
}

namespace {
std::optional<PixelBuffer> pixelsOf(SDL_Surface* s) {
  if (!s) return std::nullopt;
  PixelBuffer px;
  px.width = s->w;
  px.height = s->h;
  px.argb.resize(size_t(s->w) * size_t(s->h));
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&px.argb[size_t(y) * size_t(s->w)], static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                size_t(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return px;
}
}  // namespace

std::optional<PixelBuffer> loadPixels(const std::filesystem::path& file) { return pixelsOf(loadSurface(file)); }

namespace {
std::optional<PixelBuffer> sdlDecode(const std::string& bytes);
bool isJpeg(const std::string& bytes);
bool ownJpegMatchesSdlImage();
}  // namespace

std::optional<PixelBuffer> decodePixels(const std::string& bytes) {
  if (isJpeg(bytes) && ownJpegMatchesSdlImage())
    if (auto px = jpeg::decode(bytes)) return px;
  return sdlDecode(bytes);
}

namespace {

enum class HeaderKind { Png, Jpeg, Other };

HeaderKind headerKind(std::ifstream& in) {
  unsigned char head[8] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() == 8 && std::memcmp(head, png, 8) == 0) return HeaderKind::Png;
  if (in.gcount() >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) return HeaderKind::Jpeg;
  return HeaderKind::Other;
}

// PNG keeps its size in the first chunk, IHDR, right after the signature.
std::optional<std::pair<int, int>> pngHeaderSize(std::ifstream& in) {
  unsigned char chunk[16] = {};
  in.seekg(8);
  in.read(reinterpret_cast<char*>(chunk), sizeof chunk);
  if (in.gcount() != 16 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
  auto be = [&](int o) {
    return uint32_t(chunk[o]) << 24 | uint32_t(chunk[o + 1]) << 16 | uint32_t(chunk[o + 2]) << 8 | uint32_t(chunk[o + 3]);
  };
  const uint32_t w = be(8), h = be(12);
  if (w == 0 || h == 0 || w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX)) return std::nullopt;
  return std::make_pair(int(w), int(h));
}

// A JPEG gives its size in its frame header (a SOFn segment), after any number of other
// segments; each is stepped over by its length without reading it.
std::optional<std::pair<int, int>> jpegHeaderSize(std::ifstream& in) {
  in.clear();
  in.seekg(2);
  auto byte = [&]() -> int { return in.get(); };
  for (;;) {
    int c = byte();
    if (c != 0xff) return std::nullopt;
    int marker = byte();
    while (marker == 0xff) marker = byte();  // fill bytes
    if (marker < 0) return std::nullopt;
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;          // end, or pixels before a size
    const int hi = byte(), lo = byte();
    if (hi < 0 || lo < 0) return std::nullopt;
    const int length = hi << 8 | lo;
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      unsigned char f[5] = {};
      in.read(reinterpret_cast<char*>(f), sizeof f);
      if (in.gcount() != 5) return std::nullopt;
      const int h = f[1] << 8 | f[2], w = f[3] << 8 | f[4];
      if (w == 0 || h == 0) return std::nullopt;  // a height given later is no size to trust
      return std::make_pair(w, h);
    }
    in.seekg(length - 2, std::ios::cur);
    if (!in) return std::nullopt;
  }
}

}  // namespace

std::optional<std::pair<int, int>> pictureHeaderSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  switch (headerKind(in)) {
    case HeaderKind::Png: return pngHeaderSize(in);
    case HeaderKind::Jpeg: return jpegHeaderSize(in);
    case HeaderKind::Other: break;
  }
  return std::nullopt;
}

std::optional<std::pair<int, int>> pictureSize(const std::filesystem::path& file) {
  // PNG and JPEG name their size in their header: no need to decode the whole picture.
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const HeaderKind kind = headerKind(in);
    if (kind == HeaderKind::Png) return pngHeaderSize(in);
    if (kind == HeaderKind::Jpeg) return jpegHeaderSize(in);
  }
  SDL_Surface* s = IMG_Load(file.string().c_str());
  if (!s) return std::nullopt;
  auto size = std::make_pair(s->w, s->h);
  SDL_FreeSurface(s);
  return size;
}

bool savePixels(const PixelView& px, const std::filesystem::path& file, int jpegQuality, PictureFormat format) {
  if (px.width <= 0 || px.height <= 0 || !px.argb || px.stride < px.width) return false;
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const bool jpeg = format == PictureFormat::Jpeg || (format == PictureFormat::ByExtension && (ext == ".jpg" || ext == ".jpeg"));
  bool ok = false;
  if (jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.argb), px.width, px.height, 32,
                                                        px.stride * 4, SDL_PIXELFORMAT_ARGB8888);
    ok = s && IMG_SaveJPG(s, file.string().c_str(), std::clamp(jpegQuality, 0, 100)) == 0;
    if (!ok) displayLog()("could not write", file.string(), IMG_GetError());
    if (s) SDL_FreeSurface(s);
  } else {
    ok = writePng(px, file);
    if (!ok) displayLog()("could not write", file.string());
  }
  return ok;
}

bool savePixels(const PixelBuffer& px, const std::filesystem::path& file, int jpegQuality, PictureFormat format) {
  if (px.argb.size() < size_t(px.width) * size_t(px.height)) return false;
  return savePixels(px.view(), file, jpegQuality, format);
}

namespace {

// SDL_image's encoding of a picture (PNG or JPEG) into bytes.
std::optional<std::string> sdlEncode(const PixelBuffer& px, PictureFormat format, int jpegQuality) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.argb.data()), px.width, px.height, 32,
                                                      px.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return std::nullopt;
  // A write-only stream that appends to a string: SDL has no growing memory stream.
  std::string bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    return std::nullopt;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    auto* out = static_cast<std::string*>(ctx->hidden.unknown.data1);
    return offset == 0 && whence != RW_SEEK_SET ? Sint64(out->size()) : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(data), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  const int rc = format == PictureFormat::Jpeg ? IMG_SaveJPG_RW(s, rw, 1, std::clamp(jpegQuality, 0, 100))
                                               : IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  if (rc != 0 || bytes.empty()) {
    displayLog()("could not encode a picture", IMG_GetError());
    return std::nullopt;
  }
  return bytes;
}

// SDL_image's decoding of a picture's bytes, converted to ARGB8888.
std::optional<PixelBuffer> sdlDecode(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return std::nullopt;
  SDL_Surface* raw = IMG_Load_RW(rw, 1);
  if (!raw) return std::nullopt;
  if (raw->format->format == SDL_PIXELFORMAT_ARGB8888) return pixelsOf(raw);
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return pixelsOf(conv);
}

bool isJpeg(const std::string& bytes) {
  return bytes.size() >= 3 && uint8_t(bytes[0]) == 0xff && uint8_t(bytes[1]) == 0xd8 && uint8_t(bytes[2]) == 0xff;
}

// Whether libjpeg used directly gives SDL_image's bytes and pixels here: tried once on a
// picture of sharp edges and smooth runs, at sizes that end inside a block, at the qualities
// the game uses and the ends of the scale.
bool ownJpegMatchesSdlImage() {
  static const bool match = [] {
    uint32_t seed = 271828;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    bool ok = true;
    const struct {
      int w, h, quality;
    } cases[] = {{37, 23, kDefaultJpegQuality}, {16, 16, 100}, {21, 9, 1}, {8, 40, 75}};
    for (const auto& k : cases) {
      PixelBuffer px;
      px.width = k.w;
      px.height = k.h;
      px.argb.resize(size_t(k.w) * size_t(k.h));
      for (int y = 0; y < k.h; ++y)
        for (int x = 0; x < k.w; ++x)
          px.argb[size_t(y * k.w + x)] = (x + y) % 5 == 0 ? next() : 0xff000000u | uint32_t(x * 6) << 16 | uint32_t(y * 9) << 8 | 0x40u;
      const auto want = sdlEncode(px, PictureFormat::Jpeg, k.quality);
      const auto got = jpeg::encode(px.view(), std::clamp(k.quality, 0, 100));
      ok = ok && want && got && *want == *got;
      if (!ok) break;
      const auto shown = sdlDecode(*want), own = jpeg::decode(*want);
      ok = shown && own && shown->width == own->width && shown->height == own->height && shown->argb == own->argb;
      if (!ok) break;
    }
    if (!ok) displayLog()("JPEG through SDL_image: libjpeg alone differs here");
    return ok;
  }();
  return match;
}

}  // namespace

std::optional<std::string> encodePixels(const PixelBuffer& px, PictureFormat format, int jpegQuality) {
  if (px.width <= 0 || px.height <= 0 || px.argb.size() < size_t(px.width) * size_t(px.height)) return std::nullopt;
  if (format == PictureFormat::Jpeg && ownJpegMatchesSdlImage()) {
    auto bytes = jpeg::encode(px.view(), std::clamp(jpegQuality, 0, 100));
    if (bytes) return bytes;
  }
  return sdlEncode(px, format, jpegQuality);
}

}  // namespace engine::display
