/*
 * Makes the window a mask clips with, either by boxing the bright, opaque pixels of a picture or
 * straight from a size, in both cases centred on (0, 0).
 */
#include "engine/display/mask.h"

#include "engine/core/log.h"
#include "engine/display/image.h"

namespace engine::display {

std::shared_ptr<const Mask> Mask::fromPicture(TextureCache& cache, const std::filesystem::path& file) {
  static const TaggedLog log("display");
  auto m = std::make_shared<Mask>();
  // The plain picture defines the window in content units, whatever the screen.
  auto px = loadPixels(cache.resolve(file));
  if (!px || px->width <= 0 || px->height <= 0) {
    log("missing mask picture", cache.resolve(file).string());
    return m;
  }
  // Light (and opaque) pixels show what lies under them.
  Bounds w;
  for (int y = 0; y < px->height; ++y)
    for (int x = 0; x < px->width; ++x) {
      uint32_t p = px->at(x, y);
      int lum = (PixelBuffer::redOf(p) * 3 + PixelBuffer::greenOf(p) * 6 + PixelBuffer::blueOf(p)) / 10;
      // Compared without dividing: an opaque pixel passes from luminance 128, while at alpha 200
      // it takes 164, as 163 * 200 = 32600 is below 32640.
      if (lum * PixelBuffer::alphaOf(p) >= 128 * 255) {
        w.add({double(x), double(y)});
        w.add({double(x + 1), double(y + 1)});
      }
    }
  if (w.valid) {
    double cx = px->width / 2.0, cy = px->height / 2.0;
    // A picture 100 wide with light columns 20 to 79 gives x from -30 to 30.
    w = Bounds{w.xMin - cx, w.yMin - cy, w.xMax - cx, w.yMax - cy, true};
  }
  m->window_ = w;
  return m;
}

std::shared_ptr<const Mask> Mask::rect(double w, double h) {
  auto m = std::make_shared<Mask>();
  m->window_ = Bounds{-w / 2, -h / 2, w / 2, h / 2, true};
  return m;
}

}  // namespace engine::display
