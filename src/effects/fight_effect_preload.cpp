// What a fight's effects show in every fight, made ready while the fight loads: the first
// use of a picture would otherwise decode its file, and each damage number met first open and
// shape its face, inside a frame of play.
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "effects/fight_effect.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

namespace effects {

namespace d = engine::display;

namespace {
// The special move's streaks and debris, the aim, the special star and the power texts. Pictures
// of one weapon or one fighter's special wait for their first use (most fights show none).
constexpr const char* kEveryFightPictures[] = {
    "Images/Effect/effect_back_special.png", "Images/Effect/particle_electric.png", "Images/Effect/particle_stars.png",
    "Images/Effect/fx_debris1.png",          "Images/Effect/fx_debris2.png",        "Images/Effect/star.png",
    "Images/Game/fx_crosshair1.png",         "Images/Game/fx_crosshair2.png",       "Images/Game/fx_text_powerkick.png",
    "Images/Game/fx_text_powerpunch.png",
};
// The damage number's two layers (its shadow and its face).
constexpr double kDamageNumberSizes[] = {52, 50};
// Numbers laid out ahead: up to Brick Talloway's special, the table's largest damage (a number
// met first in play costs a shaping in its frame). Critical and bonus sums above it are rare and
// laid out at their first use.
constexpr int kLaidOutDamages = 250;
}  // namespace

void fight_effect::PreloadForFight() {
  if (ui_.textures)
    for (const char* file : kEveryFightPictures) ui_.textures->picture(file);
  if (ui_.fonts)
    for (double size : kDamageNumberSizes) {
      d::Text::create(ui_.fonts, {"0123456789", std::string(FW_Constants::DEFAULT_FONT), size, 0, d::TextAlign::Center});
      for (int n = 1; n <= kLaidOutDamages; ++n)
        d::Text::create(ui_.fonts,
                        {std::to_string(n), std::string(FW_Constants::DEFAULT_FONT), size, 0, d::TextAlign::Center});
    }
}

}  // namespace effects
