/*
 * Reads the same stage region twice, with the node shown and then hidden, and turns each pixel
 * that differs into a luminance contrast ratio. Pixels within the ink step on every channel are
 * dropped; the median and number of the rest are returned.
 */
#include "support/ink_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace testsupport {

namespace {

using engine::display::PixelBuffer;

double channel(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t p) {
  return 0.2126 * channel(PixelBuffer::redOf(p)) + 0.7152 * channel(PixelBuffer::greenOf(p)) +
         0.0722 * channel(PixelBuffer::blueOf(p));
}

// A change smaller than this in every channel is blending noise, not ink.
constexpr int kInkStep = 24;

bool changed(uint32_t a, uint32_t b) {
  return std::abs(PixelBuffer::redOf(a) - PixelBuffer::redOf(b)) > kInkStep ||
         std::abs(PixelBuffer::greenOf(a) - PixelBuffer::greenOf(b)) > kInkStep ||
         std::abs(PixelBuffer::blueOf(a) - PixelBuffer::blueOf(b)) > kInkStep;
}

}  // namespace

InkContrast inkContrast(engine::display::Stage& stage, engine::display::Node& node) {
  InkContrast out;
  const auto box = node.contentBounds();
  if (!box.valid) return out;
  const auto with = stage.readRegion(box);
  // The caller's flag is put back before the early return below, so a failed read cannot leave the
  // node hidden.
  const bool wasVisible = node.isVisible;
  node.isVisible = false;
  const auto without = stage.readRegion(box);
  node.isVisible = wasVisible;
  if (!with || !without || with->argb.size() != without->argb.size()) return out;
  std::vector<double> ratios;
  for (size_t i = 0; i < with->argb.size(); ++i) {
    const uint32_t a = with->argb[i], b = without->argb[i];
    if (!changed(a, b)) continue;
    const double la = luminance(a), lb = luminance(b);
    ratios.push_back((std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05));
  }
  if (ratios.empty()) return out;
  // Partial sorting is enough to place the middle element. With an even count it is the upper of
  // the two: 4 ratios give the third smallest.
  std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
  out.median = ratios[ratios.size() / 2];
  out.pixels = int(ratios.size());
  return out;
}

}  // namespace testsupport
