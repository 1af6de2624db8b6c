// Every picture the effects name outside the atlases is generated, at its size, with its
// "@2x" twin.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "support/test_support.h"

TEST(EffectPictures, EachNamedPictureExistsAtItsSize) {
  // Sizes are those of the plain picture; the twin is expected at exactly double, so one pair of
  // numbers serves both loops.
  struct Picture {
    std::string path;
    int w, h;
  };
  // The two SANTA bubbles share their file names with bubbles in Images/Game but not their sizes:
  // Fx_ComicBubble4 is 323 by 286 there and 469 by 322 here. The folder is therefore part of what
  // is checked.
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
    // The size is empty when there is no picture to read, so it is asserted before it is
    // dereferenced. A missing picture ends the test at once, while a wrong size is noted and the
    // loop goes on.
    const auto size = engine::display::pictureSize(root / p.path);
    ASSERT_TRUE(size) << p.path;
    EXPECT_EQ(*size, std::make_pair(p.w, p.h)) << p.path;
  }
  // The star is stretched over the screen; only its twin matters beside it.
  ASSERT_TRUE(engine::display::pictureSize(root / "Images/Effect/star.png"));
  for (const auto& p : pictures) {
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    if (p.path.rfind("spine-data", 0) == 0) continue;  // the fighter's folder has no twins
    const auto twin = std::filesystem::path(p.path).replace_extension("").string() + "@2x.png";
    const auto size = engine::display::pictureSize(root / twin);
    ASSERT_TRUE(size) << twin;
    EXPECT_EQ(*size, std::make_pair(2 * p.w, 2 * p.h)) << twin;
  }
}

// A resource folder without the effects' pictures and atlases: every effect asked for is
// left out, each missing picture or frame costing one log line however often it is asked.
#include <algorithm>

#include "effects/fight_effect.h"
#include "effects/overlay_btalloway_special_move.h"
#include "effects_fixture.h"
#include "image_sheets/sprite_sheet_data.h"
#include "support/log_capture.h"

TEST(EffectPictures, AMissingPictureOrFrameLeavesItsEffectOutWithOneLogLine) {
  effectstest::EffectsWorld w;
  const auto empty = testsupport::freshDir("no-art");
  // The cache is declared before the effects object and the cinematic, so it is destroyed after
  // them; the context holds just a plain pointer to it.
  engine::display::TextureCache textures(w.rt->stage().renderer(), empty, false);
  // The context is a copy, so the world keeps its own pictures while the effects get the empty
  // folder. Layer, timers and transitions are still the world's, which is why its steps drive the
  // cinematic below.
  FW_UIContext ui = w.ui;
  ui.textures = &textures;
  ui.atlases = std::make_shared<image_sheets::AtlasModules>(empty);
  testsupport::LogCapture log;
  effects::fight_effect fx(ui);
  auto front = engine::display::Group::create(), back = engine::display::Group::create();
  // Three rounds tell the two ways of logging apart: a line for each request would be counted
  // three times below, a line for each missing picture once.
  for (int i = 0; i < 3; ++i) {
    fx.SpecialMoveScreenEffect();
    fx.ShowSplashEffect(0, 0, nullptr, false, 1, w.layer, 0, "", nullptr, false, false, false);
    fx.ShowSplashEffect(0, 0, nullptr, false, 1, w.layer, 0, "", weapon_data::weaponById(46), false, false, false);
    fx.CreateConfettiHitEffect(0, 0, w.layer, true);
    fx.ShowTextEffect(1, "powerkick", w.layer);
    fx.NewCursorEffect(w.layer, {0, 0});
    fx.NewRageEffect(front, back);
  }
  EXPECT_FALSE(fx.star());
  EXPECT_TRUE(fx.splashList().empty());
  EXPECT_EQ(fx.confettiCount(), 0);
  EXPECT_EQ(fx.busyTextSlots(1), 0);
  EXPECT_FALSE(fx.crosshair());
  EXPECT_FALSE(fx.auraFront());
  EXPECT_EQ(front->numChildren() + back->numChildren(), 0u);
  // Counts lines that hold the text anywhere, so a short text also counts longer names that
  // contain it.
  auto mentions = [&](const std::string& what) {
    return std::count_if(log.lines.begin(), log.lines.end(),
                         [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_EQ(mentions("star.png"), 1);
  // A range, because the test does not fix which of the pieces a throw asks for; more than 5 lines
  // would mean that some piece was reported again.
  EXPECT_GE(mentions("fx_GlassDebris"), 1);
  EXPECT_LE(mentions("fx_GlassDebris"), 5) << "one line for each of the five pieces, not for each throw";
  EXPECT_EQ(mentions("fx_text_powerkick.png"), 1);
  EXPECT_EQ(mentions("fx_crosshair1.png"), 1);
  // The space after the name belongs to the search: it keeps frames whose names merely begin with
  // fx_hit out of the count.
  EXPECT_EQ(mentions("no frame fx_hit "), 1) << "a missing frame is reported once";
  EXPECT_EQ(mentions("no sequence auraSequence"), 2) << "one for each of its two atlases";

  // The cinematic without its pictures still runs its whole timeline and ends.
  bool finished = false;
  effects::overlay_btalloway_special_move::Options o;
  o.onFinishedAnimation = [&] { finished = true; };
  // The result is held in a variable so that the cinematic has an owner while the clock runs. Its
  // finish callback writes to finished by reference, so both must stay in this scope.
  auto movie = effects::overlay_btalloway_special_move::create(ui, o);
  // The limit of 30000 ms turns a timeline that hangs into a failed check instead of an endless
  // loop.
  w.stepUntil([&] { return finished; }, 30000);
  EXPECT_TRUE(finished);
}

// A picture made from its file's name as text is the picture made from the file's path, kept
// by the cache or not, missing or not.
TEST(EffectPictures, OneNamedAsTextIsTheOneNamedAsAPath) {
  effectstest::EffectsWorld w;
  struct Case {
    const char* what;
    std::string file;
    // When set, the picture is put in the cache before either image is made, so both creations
    // find it there.
    bool keptFirst;
  };
  // The order matters, since the rows share one world and one cache: "missing, asked again" is a
  // second request only because the row above it made the first. In the last row the doubled
  // separator makes the text differ from the usual spelling, while as paths the two compare equal.
  const Case cases[] = {{"kept", "Images/Effect/particle_stars.png", true},
                        {"not kept yet", "Images/Effect/fx_debris2.png", false},
                        {"missing", "Images/Effect/no_such_picture.png", false},
                        {"missing, asked again", "Images/Effect/no_such_picture.png", false},
                        {"no folder", "no_folder.png", false},
                        {"twice a separator", "Images//Effect/fx_debris1.png", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto& cache = *w.ui.textures;
    if (k.keptFirst) cache.picture(k.file);
    // The text form goes first. For a picture not kept yet it is the one that has to load it, and
    // the path form must then agree with what it left in the cache.
    auto byText = engine::display::Image::createNamed(cache, k.file, 40, 30);
    auto byPath = engine::display::Image::create(cache, std::filesystem::path(k.file), 40, 30);
    EXPECT_EQ(byText->name, byPath->name);
    EXPECT_EQ(byText->width(), byPath->width());
    EXPECT_EQ(byText->height(), byPath->height());
    EXPECT_EQ(byText->missing(), byPath->missing());
    // A picture that exists must be found under the text it was asked by, doubled separator
    // included; a missing one is excused.
    EXPECT_TRUE(cache.kept(k.file) || byPath->missing());
  }
}
