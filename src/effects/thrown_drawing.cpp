/*
 * Makes pictures whose size holds even when no image can be loaded, and picks the random stream a
 * caller draws from. The sized overloads end in one function; the own-size one falls back to it.
 */
#include "effects/thrown_drawing.h"

#include "FW_Modules/FW_Globals.h"
#include "engine/core/random.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

namespace effects {

namespace display = engine::display;

display::NodePtr newSizedPicture(const FW_UIContext& ui, const std::string& path, double w, double h) {
  if (ui.textures) return display::Image::create(*ui.textures, path, w, h);
  auto box = display::Rect::create(w, h);
  // Fully transparent: nothing shows, but the box still has bounds to measure.
  box->setFillColor(0, 0, 0, 0);
  box->name = path;
  return box;
}

display::NodePtr newSizedPicture(const FW_UIContext& ui, const thrown_pictures::PictureFile& p) {
  const std::string path =
      std::string(thrown_pictures::kCharacters) + std::string(p.owner) + "/" + std::string(p.file);
  return newSizedPicture(ui, path, p.width, p.height);
}

display::NodePtr newOwnSizePicture(const FW_UIContext& ui, const std::string& path, double fallbackSize) {
  if (ui.textures) {
    auto image = display::Image::create(*ui.textures, path);
    // A missing file has no size of its own to use, so the picture is made again as a fallback
    // square.
    if (!image->missing()) return image;
  }
  return newSizedPicture(ui, path, fallbackSize, fallbackSize);
}

namespace {
engine::Random& fallbackRandom() {
  // One generator with a fixed seed serves both functions below, so draws of either kind advance
  // the same sequence.
  static engine::Random r(18);
  return r;
}
}  // namespace

engine::Random& gameRandom(const FW_UIContext& ui) {
  // The order is the reverse of cosmeticRandom's. With both streams present, burst draws do not
  // shift the draws that decide play; with one, they share it.
  if (ui.hub && ui.hub->platform.random) return *ui.hub->platform.random;
  if (ui.hub && ui.hub->platform.cosmeticRandom) return *ui.hub->platform.cosmeticRandom;
  return fallbackRandom();
}

engine::Random& cosmeticRandom(const FW_UIContext& ui) {
  if (ui.hub && ui.hub->platform.cosmeticRandom) return *ui.hub->platform.cosmeticRandom;
  if (ui.hub && ui.hub->platform.random) return *ui.hub->platform.random;
  return fallbackRandom();
}

}  // namespace effects
