/*
 * Lets one scene be rendered by two software backends behind a single Renderer, so their pixels
 * and times can be compared. A texture carries a handle for each backend, and drawing, clipping
 * and reading back go to the one `useEarlier` names at the moment of the call. Each backend keeps
 * its own target and clip, so the flag must hold still from beginFrame until the pixels are read.
 * EarlierRenderer sends upright, normally blended quads to rectangle fills and copies, and other
 * shapes to SDL's triangle calls.
 */
#pragma once
// One game drawn two ways in the same run: the engine's software renderer, and the software
// renderer as it drew before it skipped draws too faint for one level of alpha (it skipped only
// an alpha of exactly 0) and before it copied opaque pictures without blending. Every picture
// is made on both; `useEarlier` says which one the next frames are drawn on.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/quad.h"
#include "engine/display/renderer.h"

namespace benchpair {

using namespace engine::display;

// The earlier software renderer's drawing, as it stood: kept here only, for the pairing.
class EarlierRenderer {
 public:
  // Draws into a plain memory surface, so no window is needed. If either step fails, ren_ stays
  // null and ok() reports it.
  EarlierRenderer(int w, int h) : w_(w), h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ren_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  }
  // The order matters: SDL_DestroyRenderer also destroys textures still alive, so they go first,
  // and the surface goes last because the renderer draws into it.
  ~EarlierRenderer() {
    for (auto* t : textures_) SDL_DestroyTexture(t);
    if (white_) SDL_DestroyTexture(white_);
    if (ren_) SDL_DestroyRenderer(ren_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // A copy would free the same SDL handles twice.
  EarlierRenderer(const EarlierRenderer&) = delete;
  EarlierRenderer& operator=(const EarlierRenderer&) = delete;
  bool ok() const { return ren_ != nullptr; }

  // Wraps the caller's pixels without copying (rows of width * 4 bytes), then SDL copies them into
  // the texture, so `px` need not outlive the call. The texture belongs to this object; callers
  // must not destroy it. Null on failure.
  SDL_Texture* texture(const PixelBuffer& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.argb.data()), px.width, px.height,
                                                        32, px.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(ren_, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (t) textures_.push_back(t);
    return t;
  }

  void beginFrame(Color clear) {
    // A clip left by the last frame would otherwise cut this frame's draws.
    SDL_RenderSetClipRect(ren_, nullptr);
    SDL_SetRenderDrawBlendMode(ren_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ren_, channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
    SDL_RenderClear(ren_);
  }

  void setClip(const std::optional<PixelRect>& clip) {
    if (!clip) {
      SDL_RenderSetClipRect(ren_, nullptr);
      return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
    // An empty clip must hide everything, so it becomes one pixel outside the output, where no
    // draw can show.
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(ren_, &r);
  }

  void drawTriangles(SDL_Texture* picture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount, Color color, BlendMode blend) {
    // Tests the raw alpha, not the rounded one: 0.001 passes here, becomes channel value 0, and is
    // still drawn at full cost.
    if (color.a <= 0) return;
    SDL_Color c{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    const bool quad = vertexCount == 4 && indexCount == 6 && isQuadFan(indices);
    UprightQuad box;
    const QuadShape shape = quad ? quadShape(vertices, picture != nullptr, box) : QuadShape::Other;
    if (shape == QuadShape::Upright && blend == BlendMode::Normal) {
      if (picture) copy(picture, box, c);
      else fill(box, c);
      return;
    }
    // The buffer keeps its capacity between draws, which saves an allocation for each one.
    verts_.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
      verts_[size_t(i)] = SDL_Vertex{{vertices[i].x, vertices[i].y}, c, {vertices[i].u, vertices[i].v}};
    SDL_BlendMode mode = blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode of triangles from their texture, so plain colours use a white
    // texel, sampled at its centre, and the vertex colour comes through unchanged.
    SDL_Texture* tex = picture ? picture : white();
    if (!picture)
      for (auto& v : verts_) v.tex_coord = {0.5f, 0.5f};
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    // SDL's software renderer tries to turn paired triangles into rectangle copies; one triangle
    // per call leaves it no pair to join.
    if (quad && (blend == BlendMode::Add || shape == QuadShape::Turned)) {
      if (shape == QuadShape::Upright) {
        // Normal upright quads have already returned, so this one is additive. It is cut to the
        // output before its corners are rebuilt clockwise from the top left.
        if (!clipToOutput(box)) return;
        const float u0 = picture ? box.uLeft : 0.5f, u1 = picture ? box.uRight : 0.5f;
        const float v0 = picture ? box.vTop : 0.5f, v1 = picture ? box.vBottom : 0.5f;
        verts_[0] = SDL_Vertex{{box.left, box.top}, c, {u0, v0}};
        verts_[1] = SDL_Vertex{{box.right, box.top}, c, {u1, v0}};
        verts_[2] = SDL_Vertex{{box.right, box.bottom}, c, {u1, v1}};
        verts_[3] = SDL_Vertex{{box.left, box.bottom}, c, {u0, v1}};
      }
      SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices, 3);
      SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices + 3, 3);
      return;
    }
    if (shape == QuadShape::Upright) {
      static const int kFromTopLeft[4][6] = {
          {0, 1, 2, 0, 2, 3}, {1, 2, 3, 1, 3, 0}, {2, 3, 0, 2, 0, 1}, {3, 0, 1, 3, 1, 2}};
      SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, kFromTopLeft[box.topLeft], 6);
      return;
    }
    SDL_RenderGeometry(ren_, tex, verts_.data(), vertexCount, indices, indexCount);
  }

  // `out` takes the size of the overlap, not of the request: on a 960 x 640 target, a region 100
  // wide at x = 900 gives 60 columns. With no overlap it returns false and leaves `out` alone. The
  // clip stays off afterwards.
  bool readPixels(const PixelRect& region, PixelBuffer& out) {
    SDL_Rect full{0, 0, w_, h_}, want{region.x, region.y, region.w, region.h}, r;
    if (!SDL_IntersectRect(&full, &want, &r)) return false;
    out.width = r.w;
    out.height = r.h;
    out.argb.assign(size_t(r.w) * size_t(r.h), 0);
    SDL_RenderSetClipRect(ren_, nullptr);
    return SDL_RenderReadPixels(ren_, &r, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), r.w * 4) == 0;
  }

 private:
  // Clamps, then rounds to the nearest level: 0.5 gives 128, 0.01 gives 3.
  static uint8_t channel(double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

  // Trims the box and moves its texture coordinates in proportion: left -40, right 60 with u from
  // 0 to 1 becomes 0 to 60 with u from 0.4 to 1. False means nothing is left to draw.
  bool clipToOutput(UprightQuad& q) const {
    auto cut = [](float& lo, float& hi, float& tLo, float& tHi, float min, float max) {
      const float a = std::max(lo, min), b = std::min(hi, max);
      // Also catches a box of no width, which would divide by zero below.
      if (a >= b) return false;
      const float span = hi - lo;
      const float ta = tLo + (tHi - tLo) * (a - lo) / span, tb = tLo + (tHi - tLo) * (b - lo) / span;
      lo = a, hi = b, tLo = ta, tHi = tb;
      return true;
    };
    return cut(q.left, q.right, q.uLeft, q.uRight, 0, float(w_)) && cut(q.top, q.bottom, q.vTop, q.vBottom, 0, float(h_));
  }

  void fill(const UprightQuad& box, SDL_Color c) {
    auto [x, w] = pixelSpan(box.left, box.right);
    auto [y, h] = pixelSpan(box.top, box.bottom);
    if (w <= 0 || h <= 0) return;
    const SDL_Rect d{x, y, w, h};
    // At full alpha blending would give the same colour, so the pixels are simply overwritten.
    SDL_SetRenderDrawBlendMode(ren_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ren_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(ren_, &d);
  }

  void copy(SDL_Texture* tex, const UprightQuad& box, SDL_Color c) {
    auto [x, w] = pixelSpan(box.left, box.right);
    auto [y, h] = pixelSpan(box.top, box.bottom);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    auto [sx, sw] = texelSpan(box.uLeft, box.uRight, tw);
    auto [sy, sh] = texelSpan(box.vTop, box.vBottom, th);
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const SDL_Rect s{sx, sy, sw, sh}, d{x, y, w, h};
    // Texture coordinates that run backwards mean a mirrored picture, which the source rectangle
    // alone cannot express.
    const int flip = (box.uLeft > box.uRight ? SDL_FLIP_HORIZONTAL : 0) | (box.vTop > box.vBottom ? SDL_FLIP_VERTICAL : 0);
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    // Set at each copy, since an additive draw may have left its mode on this texture.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);  // opaque pictures too
    if (tinted) {
      SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(tex, c.a);
    }
    if (flip) SDL_RenderCopyEx(ren_, tex, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
    else SDL_RenderCopy(ren_, tex, &s, &d);
    // The tint is stored on the texture; without this reset, the next untinted copy, which sets
    // none, would inherit it.
    if (tinted) {
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
  }

  // Made at first use and kept until the destructor; null if SDL cannot create it.
  SDL_Texture* white() {
    if (!white_) {
      white_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
      const uint32_t px = 0xffffffff;
      if (white_) SDL_UpdateTexture(white_, nullptr, &px, 4);
    }
    return white_;
  }

  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  SDL_Texture* white_ = nullptr;
  std::vector<SDL_Texture*> textures_;  // freed with the renderer
  std::vector<SDL_Vertex> verts_;
};

class PairedTexture final : public Texture {
 public:
  // The base class is initialised first, so the width and height are read before the parameter
  // `now` is moved from. It must not be null.
  PairedTexture(std::shared_ptr<Texture> now, SDL_Texture* earlier)
      : Texture(now->width(), now->height()), now(std::move(now)), earlier(earlier) {}
  std::shared_ptr<Texture> now;
  // Borrowed from EarlierRenderer, which frees it; not usable once that renderer is gone.
  SDL_Texture* earlier;
};

class PairedRenderer final : public Renderer {
 public:
  // Check ok() before other calls: they use now_ without testing it.
  PairedRenderer(int w, int h) : now_(createSurfaceRenderer(w, h)), earlier_(w, h) {}
  bool ok() const { return now_ && earlier_.ok(); }
  // The frames that follow are drawn on the earlier renderer (true) or on today's.
  bool useEarlier = false;

  std::string kind() const override { return now_->kind(); }
  int pixelWidth() const override { return now_->pixelWidth(); }
  int pixelHeight() const override { return now_->pixelHeight(); }

  // The file is decoded once for both sides, so a difference in the frames cannot come from
  // loading.
  std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file) override {
    auto px = loadPixels(file);
    return px ? createTexture(*px) : nullptr;
  }
  std::shared_ptr<Texture> createTexture(const PixelBuffer& px) override {
    auto now = now_->createTexture(px);
    SDL_Texture* earlier = now ? earlier_.texture(px) : nullptr;
    // Half a pair is refused, so drawTriangles can rely on both handles.
    if (!now || !earlier) return nullptr;
    return std::make_shared<PairedTexture>(std::move(now), earlier);
  }
  void beginFrame(Color clear) override {
    if (useEarlier) earlier_.beginFrame(clear);
    else now_->beginFrame(clear);
  }
  void setClip(const std::optional<PixelRect>& clip) override {
    if (useEarlier) earlier_.setClip(clip);
    else now_->setClip(clip);
  }
  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount, Color color, BlendMode blend) override {
    // The cast is unchecked: textures must come from this renderer's createTexture. A null texture
    // stays null and draws plain colour.
    const auto* paired = static_cast<const PairedTexture*>(texture);
    if (useEarlier)
      earlier_.drawTriangles(paired ? paired->earlier : nullptr, vertices, vertexCount, indices, indexCount, color, blend);
    else
      now_->drawTriangles(paired ? paired->now.get() : nullptr, vertices, vertexCount, indices, indexCount, color, blend);
  }
  bool readPixels(const PixelRect& region, PixelBuffer& out) override {
    return useEarlier ? earlier_.readPixels(region, out) : now_->readPixels(region, out);
  }
  bool withPixels(const PixelRect& region, const std::function<bool(const PixelView&)>& use) override {
    // The qualified call runs the base class's version instead of dispatching back to this
    // override.
    if (useEarlier) return Renderer::withPixels(region, use);
    return now_->withPixels(region, use);
  }
  // There is no window to show; results are taken through readPixels or withPixels.
  void present() override {}

 private:
  std::unique_ptr<Renderer> now_;
  EarlierRenderer earlier_;
};

}  // namespace benchpair
