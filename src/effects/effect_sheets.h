#pragma once
// What every effects object draws from: the nine image sheets and five sequences, opened
// once per resource folder and screen and then shared, and the one way effects make a
// picture, sheet frame or sprite, so that a missing one costs one log line and leaves
// that effect out.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "FW_UIContext.h"
#include "engine/display/image.h"
#include "engine/display/sprite.h"
#include "image_sheets/sheet_drawing.h"

namespace effects {

// The nine atlases, by the name the effects use.
enum class Atlas { Data, Data2, Data3, Data10, Data5, Explode, AuraBack, AuraFront, Gameplay2 };

class EffectSheets {
 public:
  // The sheets of this context's resource folder and screen, opened on first use.
  static const EffectSheets& of(const FW_UIContext& ui);

  // A still picture of a named frame; null (one log line per missing name) when the atlas
  // or the frame is missing.
  std::shared_ptr<engine::display::Image> frame(Atlas atlas, const std::string& name) const;
  // A sprite set on one of the five sequences ("hitEffect", "explodeEffect", "dustEffect",
  // "puffEffect", "auraSequence" of the front or back aura), paused on its first frame;
  // null (logged once) when its atlas is missing.
  std::shared_ptr<engine::display::Sprite> sprite(Atlas atlas, const std::string& sequence) const;

  EffectSheets(const FW_UIContext& ui);

 private:
  struct Opened {
    image_sheets::OpenedAtlas atlas;
    std::string module;
  };
  const Opened& opened(Atlas a) const { return atlases_.at(a); }
  std::map<Atlas, Opened> atlases_;
  mutable std::map<std::string, bool> reported_;
};

// A picture file at a size, or null when the file is missing (the texture cache logged it
// once), so the caller leaves its effect out.
std::shared_ptr<engine::display::Image> effectPicture(const FW_UIContext& ui, const std::string& file, double w,
                                                      double h);

}  // namespace effects
