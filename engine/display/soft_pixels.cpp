#include "engine/display/soft_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::display::soft {

using std::size_t;

namespace {

// SDL's fixed point: 16 bits of fraction, 7 of them used as the weight (0..128).
constexpr int kWeightBits = 7;
constexpr int kOne = 1 << kWeightBits;

// Where each destination pixel of one axis reads: the first of two neighbouring texels and
// the weight of the second, as SDL's scaler places them (padding at both ends included).
struct Sample {
  int index;
  int weight;
};

struct Axis {
  int start = 0, step = 0, leftPad = 0, rightPad = 0;
  int srcN = 0, dstN = 0;
  Axis(int src, int dst) : srcN(src), dstN(dst) {
    step = int((uint32_t(src) << 16) / uint32_t(dst));
    // The first pixel's centre, rounded as SDL rounds it, back to the pixel's origin.
    const int64_t half = int64_t(step) * 0x8000;
    start = int((half + 0x8000) >> 16) - 0x8000;
    int fp = start;
    for (int i = 0; i < dst; ++i, fp += step) {
      if (fp < 0) ++leftPad;
      else if (int(uint32_t(fp) >> 16) > src - 2) ++rightPad;
    }
  }
  bool padded(int i) const { return i < leftPad || i > dstN - 1 - rightPad; }
  int fixedAt(int i) const { return start + i * step; }
  static int weightOf(int fp) { return int(uint32_t(fp >> (16 - kWeightBits)) & (kOne - 1)); }
  // Columns: the padding reads the first pair at weight 0 or the last pair at full weight.
  Sample column(int j) const {
    if (j < leftPad) return {0, 0};
    if (j >= dstN - rightPad) return {srcN - 2, kOne};
    const int fp = fixedAt(j);
    return {int(uint32_t(fp) >> 16), weightOf(fp)};
  }
};

}  // namespace

bool stretchLinear(const Rows& src, Area from, int toW, int toH, Area part, const Rows& out) {
  if (from.w < 2 || from.h < 2 || toW <= 0 || toH <= 0 || part.w <= 0 || part.h <= 0) return false;
  if (part.x < 0 || part.y < 0 || part.x + part.w > toW || part.y + part.h > toH) return false;
  const Axis across(from.w, toW), down(from.h, toH);
  std::vector<Sample> cols(size_t(part.w));
  for (int j = 0; j < part.w; ++j) cols[size_t(j)] = across.column(part.x + j);
  const int first = cols.front().index, last = cols.back().index + 1;  // indices only grow
  // One row's texels blended vertically, four channels each, at full precision.
  // (Four spare words: the paired loads below read eight at a time.)
  std::vector<uint16_t> mixed(size_t(last - first + 1) * 4 + 4);
  for (int i = 0; i < part.h; ++i) {
    const int y = part.y + i;
    int index, weight, next;
    if (down.padded(y)) {
      index = y < down.leftPad ? 0 : from.h - 1;
      weight = 0;
      next = index;
    } else {
      const int fp = down.fixedAt(y);
      index = int(uint32_t(fp) >> 16);
      weight = Axis::weightOf(fp);
      next = index + 1;
    }
    const auto* top = reinterpret_cast<const uint8_t*>(src.row(from.y + index) + from.x + first);
    const auto* bottom = reinterpret_cast<const uint8_t*>(src.row(from.y + next) + from.x + first);
    const uint16_t wTop = uint16_t(kOne - weight), wBottom = uint16_t(weight);
    const size_t n = size_t(last - first + 1) * 4;
    for (size_t k = 0; k < n; ++k) mixed[k] = uint16_t(top[k] * wTop + bottom[k] * wBottom);
    uint32_t* o = out.row(i);
    for (int j = 0; j < part.w; ++j) {
      const Sample c = cols[size_t(j)];
      const uint16_t* a = &mixed[size_t(c.index - first) * 4];
#if defined(__SSE2__)
      // The texel pair's channels side by side, weighted and summed in one step.
      const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
      const __m128i sides = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
      const __m128i weights = _mm_set1_epi32(int(uint32_t(c.weight) << 16 | uint32_t(kOne - c.weight)));
      const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(sides, weights), 2 * kWeightBits);
      const __m128i packed = _mm_packs_epi32(sum, sum);
      o[j] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
#else
      const uint32_t wa = uint32_t(kOne - c.weight), wb = uint32_t(c.weight);
      uint32_t px = 0;
      for (int k = 0; k < 4; ++k) px |= ((a[k] * wa + a[k + 4] * wb) >> (2 * kWeightBits)) << (8 * k);
      o[j] = px;
#endif
    }
  }
  return true;
}

void blendOver(const Rows& src, const Rows& dst, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src.row(y);
    uint32_t* d = dst.row(y);
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: all clear, all opaque, or each blended as below.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(int(0xff000000u));
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0), ones = _mm_set1_epi16(255);
    for (; x + 4 <= w; x += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      const __m128i a = _mm_and_si128(p, full);
      const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, full);
      if (_mm_movemask_epi8(clear) == 0xffff) continue;
      auto* at = reinterpret_cast<__m128i*>(d + x);
      if (_mm_movemask_epi8(opaque) == 0xffff) {
        _mm_storeu_si128(at, p);
        continue;
      }
      const __m128i q = _mm_loadu_si128(at);
      auto half = [&](__m128i ps, __m128i qs) {
        // Each pixel's alpha in its four lanes; the picture's alpha lane weighs 255.
        __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ps, 0xff), 0xff);
        const __m128i keep = _mm_sub_epi16(ones, al);
        al = _mm_or_si128(al, alphaLane);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(ps, al), 8), _mm_srli_epi16(_mm_mullo_epi16(qs, keep), 8));
      };
      const __m128i lo = half(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
      const __m128i hi = half(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
      __m128i r = _mm_packus_epi16(lo, hi);
      r = _mm_or_si128(_mm_and_si128(opaque, p), _mm_andnot_si128(opaque, r));
      r = _mm_or_si128(_mm_and_si128(clear, q), _mm_andnot_si128(clear, r));
      _mm_storeu_si128(at, r);
    }
#endif
    for (; x < w; ++x) {
      const uint32_t p = s[x], a = p >> 24;
      if (a == 0) continue;
      if (a == 255) {
        d[x] = p;
        continue;
      }
      // Each channel: the picture's share and the frame's, each truncated by itself.
      const uint32_t q = d[x], keep = 255 - a;
      const uint32_t b = ((p & 0xff) * a >> 8) + ((q & 0xff) * keep >> 8);
      const uint32_t g = ((p >> 8 & 0xff) * a >> 8) + ((q >> 8 & 0xff) * keep >> 8);
      const uint32_t r = ((p >> 16 & 0xff) * a >> 8) + ((q >> 16 & 0xff) * keep >> 8);
      const uint32_t al = (a * 255 >> 8) + ((q >> 24) * keep >> 8);
      d[x] = al << 24 | r << 16 | g << 8 | b;
    }
  }
}

void blendTinted(const Rows& src, const Rows& dst, int w, int h, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
#if defined(__SSE2__)
  // x / 255, exact for every product of two channels (x <= 65025).
  auto div255 = [](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8); };
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(255);
  const __m128i tint = _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
  const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  // Two pixels in 16-bit lanes: tinted, the colour weighed by the tinted alpha (255 leaves it
  // as it is, exactly), the frame's share added.
  auto half = [&](__m128i ps, __m128i qs) {
    const __m128i t = div255(_mm_mullo_epi16(ps, tint));
    const __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xff), 0xff);
    const __m128i weighed = div255(_mm_mullo_epi16(t, _mm_or_si128(al, alphaLane)));
    return _mm_add_epi16(weighed, div255(_mm_mullo_epi16(qs, _mm_sub_epi16(ones, al))));
  };
#endif
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src.row(y);
    uint32_t* d = dst.row(y);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(p, 24), zero)) == 0xffff) continue;  // all clear
      auto* at = reinterpret_cast<__m128i*>(d + x);
      const __m128i q = _mm_loadu_si128(at);
      const __m128i lo = half(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
      const __m128i hi = half(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
      _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) {
      const uint32_t p = s[x];
      // Tinted first, then the colour weighed by its alpha; a clear texel leaves the frame.
      const uint32_t sa = (p >> 24) * a / 255;
      if (sa == 0) continue;
      uint32_t sr = (p >> 16 & 0xff) * r / 255, sg = (p >> 8 & 0xff) * g / 255, sb = (p & 0xff) * b / 255;
      if (sa < 255) {
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
      }
      const uint32_t q = d[x], keep = 255 - sa;
      const uint32_t dr = sr + keep * (q >> 16 & 0xff) / 255, dg = sg + keep * (q >> 8 & 0xff) / 255;
      const uint32_t db = sb + keep * (q & 0xff) / 255, da = sa + keep * (q >> 24) / 255;
      d[x] = da << 24 | dr << 16 | dg << 8 | db;
    }
  }
}

void fillBlend(const Rows& dst, int w, int h, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  // The colour weighed by its alpha once; each channel of the frame keeps (255 - a) / 255 of
  // itself, rounded down, as SDL rounds it.
  const uint32_t keep = 255 - a;
  const uint32_t add[4] = {b * a / 255, g * a / 255, r * a / 255, a};
#if defined(__SSE2__)
  auto div255 = [](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8); };
  const __m128i zero = _mm_setzero_si128(), keeps = _mm_set1_epi16(short(keep));
  const __m128i adds = _mm_set_epi16(short(add[3]), short(add[2]), short(add[1]), short(add[0]), short(add[3]),
                                     short(add[2]), short(add[1]), short(add[0]));
#endif
  for (int y = 0; y < h; ++y) {
    uint32_t* d = dst.row(y);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      auto* at = reinterpret_cast<__m128i*>(d + x);
      const __m128i q = _mm_loadu_si128(at);
      const __m128i lo = _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), keeps)), adds);
      const __m128i hi = _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), keeps)), adds);
      _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) {
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        const uint32_t v = (d[x] >> (8 * c)) & 0xff;
        out |= (keep * v / 255 + add[c]) << (8 * c);
      }
      d[x] = out;
    }
  }
}

void addTinted(const Rows& src, const Rows& dst, int w, int h, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
#if defined(__SSE2__)
  auto div255 = [](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8); };
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  // Two pixels in 16-bit lanes: tinted, the colour weighed by the tinted alpha, the alpha lane
  // emptied (adding leaves the frame's alpha as it is).
  auto half = [&](__m128i ps) {
    const __m128i t = div255(_mm_mullo_epi16(ps, tint));
    const __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xff), 0xff);
    return _mm_and_si128(div255(_mm_mullo_epi16(t, al)), colourLanes);
  };
#endif
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src.row(y);
    uint32_t* d = dst.row(y);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      auto* at = reinterpret_cast<__m128i*>(d + x);
      const __m128i add = _mm_packus_epi16(half(_mm_unpacklo_epi8(p, zero)), half(_mm_unpackhi_epi8(p, zero)));
      _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), add));
    }
#endif
    for (; x < w; ++x) {
      const uint32_t p = s[x];
      const uint32_t sa = (p >> 24) * a / 255;
      uint32_t sr = (p >> 16 & 0xff) * r / 255, sg = (p >> 8 & 0xff) * g / 255, sb = (p & 0xff) * b / 255;
      if (sa < 255) {
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
      }
      const uint32_t q = d[x];
      const uint32_t dr = std::min(sr + (q >> 16 & 0xff), 255u), dg = std::min(sg + (q >> 8 & 0xff), 255u);
      const uint32_t db = std::min(sb + (q & 0xff), 255u);
      d[x] = (q & 0xff000000u) | dr << 16 | dg << 8 | db;
    }
  }
}

namespace {

constexpr int kMaxCorner = 8192;  // half pixels: 4096 pixels either side of the output's origin
constexpr int kMaxTexel = 16384;

// (b - a) x (c - a): twice the signed area of a, b, c.
int64_t cross(const Corner& a, const Corner& b, int64_t cx, int64_t cy) {
  return int64_t(b.x - a.x) * (cy - a.y) - int64_t(b.y - a.y) * (cx - a.x);
}

// Whether the edge a -> b is a top or a left edge (its pixels belong to the triangle).
bool topLeft(const Corner& a, const Corner& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// floor(n / d) for d > 0, and its remainder.
void divide(int64_t n, int64_t d, int64_t& q, int64_t& r) {
  q = n / d;
  r = n - q * d;
  if (r < 0) {
    --q;
    r += d;
  }
}

// A texture coordinate along a row: the quotient of a numerator growing by a fixed step,
// kept exactly without dividing at each pixel.
struct Stepper {
  int64_t q = 0, r = 0, stepQ = 0, stepR = 0, d = 1;
  void start(int64_t n, int64_t step, int64_t area) {
    d = area;
    divide(n, area, q, r);
    divide(step, area, stepQ, stepR);
  }
  void next() {
    q += stepQ;
    r += stepR;
    if (r >= d) {
      ++q;
      r -= d;
    }
  }
};

}  // namespace

bool fitsSdlArithmetic(const Corner corners[3]) {
  for (int i = 0; i < 3; ++i) {
    const Corner& c = corners[i];
    if (std::abs(c.x) > kMaxCorner || std::abs(c.y) > kMaxCorner || c.u < 0 || c.v < 0 || c.u > kMaxTexel || c.v > kMaxTexel)
      return false;
  }
  // The first texel's coordinate times the area is one of SDL's 32-bit products.
  const int64_t area = std::abs(cross(corners[0], corners[1], corners[2].x, corners[2].y));
  return int64_t(std::max(corners[2].u, corners[2].v)) * area <= INT32_MAX;
}

void blitTriangle(const Rows* src, const Corner corners[3], const Rows& dst, Area bounds, uint32_t r, uint32_t g,
                  uint32_t b, uint32_t a, Blend mode) {
  const Corner& d0 = corners[0];
  const Corner& d1 = corners[1];
  const Corner& d2 = corners[2];
  int64_t area = cross(d0, d1, d2.x, d2.y);
  if (area == 0) return;
  // The box of whole pixels from the corners, within the bounds.
  const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
  const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
  int bx = minX >> 1, by = minY >> 1, bw = (maxX - minX) >> 1, bh = (maxY - minY) >> 1;
  if (bw <= 0 || bh <= 0 || bounds.w <= 0 || bounds.h <= 0) return;
  const int x0 = std::max(bx, bounds.x), y0 = std::max(by, bounds.y);
  const int x1 = std::min(bx + bw, bounds.x + bounds.w), y1 = std::min(by + bh, bounds.y + bounds.h);
  if (x1 <= x0 || y1 <= y0) return;
  // The picture's corners, the last texel taken where a corner lies on the far edge.
  Corner s[3] = {corners[0], corners[1], corners[2]};
  {
    const int maxU = std::max({s[0].u, s[1].u, s[2].u}), minU = std::min({s[0].u, s[1].u, s[2].u});
    const int maxV = std::max({s[0].v, s[1].v, s[2].v}), minV = std::min({s[0].v, s[1].v, s[2].v});
    for (auto& c : s) {
      if (maxU > minU && c.u == maxU) --c.u;
      if (maxV > minV && c.v == maxV) --c.v;
    }
  }
  const bool clockwise = area > 0;
  const int64_t sign = clockwise ? 1 : -1;
  area = clockwise ? area : -area;
  // Edge functions at the first pixel's centre and their steps, in half pixels.
  const int64_t px = int64_t(x0) * 2 + 1, py = int64_t(y0) * 2 + 1;
  int64_t w0Row = sign * cross(d1, d2, px, py), w1Row = sign * cross(d2, d0, px, py), w2Row = sign * cross(d0, d1, px, py);
  const int64_t w0X = sign * int64_t(d1.y - d2.y) * 2, w1X = sign * int64_t(d2.y - d0.y) * 2, w2X = sign * int64_t(d0.y - d1.y) * 2;
  const int64_t w0Y = sign * int64_t(d2.x - d1.x) * 2, w1Y = sign * int64_t(d0.x - d2.x) * 2, w2Y = sign * int64_t(d1.x - d0.x) * 2;
  const int64_t bias0 = topLeft(d1, d2, clockwise) ? 0 : -1, bias1 = topLeft(d2, d0, clockwise) ? 0 : -1,
                bias2 = topLeft(d0, d1, clockwise) ? 0 : -1;
  const int64_t u20 = s[0].u - s[2].u, u21 = s[1].u - s[2].u, v20 = s[0].v - s[2].v, v21 = s[1].v - s[2].v;
  const int64_t uBase = int64_t(s[2].u) * area, vBase = int64_t(s[2].v) * area;
  // Per row, the run of pixels all three edges take (the triangle is convex: one run).
  auto floorDiv = [](int64_t n, int64_t d) {
    int64_t q, r;
    divide(n, d, q, r);
    return q;
  };
  const int n = x1 - x0;
  thread_local std::vector<uint32_t> run;
  for (int y = y0; y < y1; ++y, w0Row += w0Y, w1Row += w1Y, w2Row += w2Y) {
    int64_t lo = 0, hi = n;
    for (const auto& [w, step, bias] : {std::tuple{w0Row, w0X, bias0}, std::tuple{w1Row, w1X, bias1}, std::tuple{w2Row, w2X, bias2}}) {
      const int64_t at = w + bias;  // the edge takes pixel k where at + k * step >= 0
      if (step == 0) {
        if (at < 0) hi = 0;
      } else if (step > 0) {
        lo = std::max(lo, -floorDiv(at, step));
      } else {
        hi = std::min(hi, floorDiv(at, -step) + 1);
      }
    }
    if (lo >= hi) continue;
    // The run's texels, then blended or added as one row.
    const int x = x0 + int(lo), count = int(hi - lo);
    run.resize(size_t(count));
    if (src) {
      const int64_t w0 = w0Row + lo * w0X, w1 = w1Row + lo * w1X;
      Stepper su, sv;
      su.start(w0 * u20 + w1 * u21 + uBase, w0X * u20 + w1X * u21, area);
      sv.start(w0 * v20 + w1 * v21 + vBase, w0X * v20 + w1X * v21, area);
      for (int k = 0; k < count; ++k) {
        if (k > 0) {
          su.next();
          sv.next();
        }
        run[size_t(k)] = src->row(int(sv.q))[su.q];
      }
    } else {
      std::fill(run.begin(), run.end(), 0xffffffffu);
    }
    const Rows from{run.data(), count}, to{dst.row(y) + x, dst.pitch};
    if (mode == Blend::Over) blendTinted(from, to, count, 1, r, g, b, a);
    else addTinted(from, to, count, 1, r, g, b, a);
  }
}

}  // namespace engine::display::soft
