// Every picture the effects name outside the atlases is generated, at its size, with its
// "@2x" twin.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/display/renderer.h"
#include "support/test_support.h"

TEST(EffectPictures, EachNamedPictureExistsAtItsSize) {
  struct Picture {
    std::string path;
    int w, h;
  };
  const Picture pictures[] = {
      {"Images/Effect/effect_back_special.png", 110, 20},
      {"Images/Effect/particle_electric.png", 225, 54},
      {"Images/Effect/particle_stars.png", 148, 39},
      {"Images/Effect/fx_debris1.png", 61, 69},
      {"Images/Effect/fx_debris2.png", 34, 29},
      {"Images/Effect/fx_GlassDebris1.png", 123, 88},
      {"Images/Effect/fx_GlassDebris2.png", 143, 124},
      {"Images/Effect/fx_GlassDebris3.png", 32, 61},
      {"Images/Effect/fx_GlassDebris4.png", 62, 33},
      {"Images/Effect/fx_GlassDebris5.png", 108, 26},
      {"Images/Effect/effect_Debris-Fire-Extinguisher1.png", 59, 63},
      {"Images/Effect/effect_Debris-Fire-Extinguisher2.png", 71, 61},
      {"Images/Effect/effect_Debris-Fire-Extinguisher3.png", 64, 69},
      {"Images/Effect/Fx_DamagePotion.png", 185, 181},
      {"Images/Effect/Fx_SledgeHammer.png", 336, 238},
      {"Images/Effect/Fx_LightSaber1.png", 384, 479},
      {"Images/Effect/Fx_LightSaber2.png", 355, 484},
      {"Images/Effect/earth.png", 209, 209},
      {"Images/Effect/balon_kata.png", 159, 143},
      {"Images/Game/fx_text_powerkick.png", 220, 51},
      {"Images/Game/fx_text_powerpunch.png", 234, 53},
      {"Images/Game/fx_crosshair1.png", 445, 444},
      {"Images/Game/fx_crosshair2.png", 118, 122},
      {"Images/Game/Fx_ComicBubble1.png", 346, 321},
      {"Images/Game/Fx_ComicBubble2.png", 341, 294},
      {"Images/Game/Fx_ComicBubble3.png", 335, 285},
      {"Images/Game/Fx_ComicBubble4.png", 323, 286},
      {"Images/Game/Fx_ComicBubble5.png", 343, 294},
      {"spine-data/Characters/SANTA/Fx_ComicBubble4.png", 469, 322},
      {"spine-data/Characters/SANTA/Fx_ComicBubble5.png", 424, 378},
  };
  const auto root = testsupport::resources();
  for (const auto& p : pictures) {
    const auto size = engine::display::pictureSize(root / p.path);
    ASSERT_TRUE(size) << p.path;
    EXPECT_EQ(*size, std::make_pair(p.w, p.h)) << p.path;
  }
  // The star is stretched over the screen; only its twin matters beside it.
  ASSERT_TRUE(engine::display::pictureSize(root / "Images/Effect/star.png"));
  for (const auto& p : pictures) {
    if (p.path.rfind("spine-data", 0) == 0) continue;  // the fighter's folder has no twins
    const auto twin = std::filesystem::path(p.path).replace_extension("").string() + "@2x.png";
    const auto size = engine::display::pictureSize(root / twin);
    ASSERT_TRUE(size) << twin;
    EXPECT_EQ(*size, std::make_pair(2 * p.w, 2 * p.h)) << twin;
  }
}
