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
#include "engine/display/png_file.h"
#include "engine/display/quad.h"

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
  uint64_t lastFrame = 0;
};

class SdlRenderer final : public Renderer {
 public:
  SdlRenderer(std::string kind, SDL_Window* window, SDL_Surface* surface, SDL_Renderer* ren, QuadPaths paths)
      : kind_(std::move(kind)), paths_(paths), window_(window), surface_(surface), ren_(ren) {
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

  void beginFrame(Color clear) override {
    counts_ = {};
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
      SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices, 3);
      SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices + 3, 3);
      counts_.triangles += 2;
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
    SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices, indexCount);
  }

  bool readPixels(const PixelRect& region, PixelBuffer& out) override {
    SDL_Rect full{0, 0, w_, h_}, want{region.x, region.y, region.w, region.h}, r;
    if (!SDL_IntersectRect(&full, &want, &r)) return false;
    out.width = r.w;
    out.height = r.h;
    out.argb.assign(size_t(r.w) * size_t(r.h), 0);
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
  // An upright plain rectangle: a filled rectangle, without blending where it is opaque.
  void fill(const UprightQuad& box, SDL_Color c) {
    auto [x, w] = pixelSpan(box.left, box.right);
    auto [y, h] = pixelSpan(box.top, box.bottom);
    if (w <= 0 || h <= 0) return;
    const SDL_Rect d{x, y, w, h};
    SDL_SetRenderDrawBlendMode(ren_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ren_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(ren_, &d);
    ++counts_.fills;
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

  // A scaled, unmirrored copy drawn as SDL's software renderer draws it: the part of the
  // picture stretched (linear) to the destination's size, then blitted with the tint, alpha
  // and blending. The stretch is kept, so a picture drawn at one size frame after frame is
  // stretched once. False where SDL would clip the stretch itself (a destination inside the
  // output but across the clip), or where this is no surface renderer: SDL draws those.
  bool stretchedCopy(const SdlTexture& texture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color c,
                     SDL_BlendMode mode) {
    SDL_Surface* texels = texture.texels();
    if (!surface_ || !texels || (s.w == d.w && s.h == d.h)) return false;
    if (s.x < 0 || s.y < 0 || s.x + s.w > texels->w || s.y + s.h > texels->h) return false;
    if (std::max({s.w, s.h, d.w, d.h}) > 0xffff) return false;
    SDL_Rect clip{0, 0, w_, h_}, shown;
    if (clip_ && !SDL_IntersectRect(&*clip_, &clip, &clip)) return true;  // nothing shows
    if (!SDL_IntersectRect(&clip, &d, &shown)) return true;
    const bool acrossOutput = d.x < 0 || d.y < 0 || d.x + d.w > w_ || d.y + d.h > h_;
    // Across the output's edge SDL stretches the whole picture and clips the blit, as here.
    if (!acrossOutput && !SDL_RectEquals(&shown, &d)) return false;
    SDL_Surface* px = stretch(texture, s, d.w, d.h);
    if (!px) return false;
    SDL_SetSurfaceColorMod(px, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(px, c.a);
    SDL_SetSurfaceBlendMode(px, mode);
    SDL_RenderFlush(ren_);
    SDL_SetClipRect(surface_, &clip);  // SDL sets its own again before its next draw
    SDL_Rect at = d;
    return SDL_BlitSurface(px, nullptr, surface_, &at) == 0;
  }

  SDL_Surface* stretch(const SdlTexture& texture, const SDL_Rect& s, int w, int h) {
    const StretchKey key{texture.id(), s.x, s.y, s.w, s.h, w, h};
    if (auto it = stretched_.find(key); it != stretched_.end()) {
      it->second.lastFrame = frame_;
      return it->second.pixels;
    }
    SDL_Surface* texels = texture.texels();
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!px) return nullptr;
    // The stretch takes the texels as they are: no tint, no blending.
    SDL_SetSurfaceColorMod(texels, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(texels, 255);
    SDL_SetSurfaceBlendMode(texels, SDL_BLENDMODE_NONE);
    if (SDL_SoftStretchLinear(texels, &s, px, nullptr) != 0) {
      SDL_FreeSurface(px);
      return nullptr;
    }
    stretched_.emplace(key, Stretched{px, frame_});
    return px;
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
  SDL_Texture* white_ = nullptr;  // freed with the renderer
  SDL_Window* window_;
  SDL_Surface* surface_;
  SDL_Renderer* ren_;
  int w_ = 0, h_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  std::vector<SDL_Vertex> verts_;
  std::optional<SDL_Rect> clip_;  // as last handed to SDL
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
  return std::make_unique<SdlRenderer>("window", win, nullptr, ren, QuadPaths::Fast);
}

std::unique_ptr<Renderer> createSurfaceRenderer(int width, int height, QuadPaths paths) {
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
  return std::make_unique<SdlRenderer>("software", nullptr, s, ren, paths);
}

std::unique_ptr<Renderer> createNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(std::max(width, 1), std::max(height, 1));
}

std::optional<PixelBuffer> loadPixels(const std::filesystem::path& file) {
  SDL_Surface* s = loadSurface(file);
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

std::optional<std::string> encodePixels(const PixelBuffer& px, PictureFormat format, int jpegQuality) {
  if (px.width <= 0 || px.height <= 0 || px.argb.size() < size_t(px.width) * size_t(px.height)) return std::nullopt;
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

}  // namespace engine::display
