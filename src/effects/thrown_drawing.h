#pragma once
// Drawing helpers of the thrown objects: a picture that keeps its size when its file is
// missing, and the random streams they draw from.
#include <string>

#include "FW_UIContext.h"
#include "effects/thrown_pictures.h"
#include "engine/display/node.h"

namespace engine {
class Random;
}

namespace effects {

// The picture of a file drawn at w x h. Without a texture cache, an empty box of that
// size stands in (the tests that only measure need no pictures); a missing file is logged
// once by the cache and keeps the size.
engine::display::NodePtr newSizedPicture(const FW_UIContext& ui, const std::string& path, double w, double h);
// A picture of the thrown-object table.
engine::display::NodePtr newSizedPicture(const FW_UIContext& ui, const thrown_pictures::PictureFile& picture);
// The picture of a file at its own size; `fallbackSize` square when it is missing.
engine::display::NodePtr newOwnSizePicture(const FW_UIContext& ui, const std::string& path, double fallbackSize);

// The stream of draws that change play (which kid, where a box falls, an envelope's height):
// the fighters' game stream. The stream of looks only (burst pieces): the cosmetic stream.
// Either falls back to the other, then to a fixed stream of this module.
engine::Random& gameRandom(const FW_UIContext& ui);
engine::Random& cosmeticRandom(const FW_UIContext& ui);

}  // namespace effects
