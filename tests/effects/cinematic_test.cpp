// BRICK TALLOWAY's cinematic on the manual clock: its text, the effect level its barrages
// fade down and back, the music duck, its length, the callbacks' order, the touch guard,
// and a clean at any moment handing the sound back untouched.
#include <gtest/gtest.h>

#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "effects/overlay_btalloway_special_move.h"
#include "effects_fixture.h"
#include "engine/audio/audio_engine.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

namespace {

using effects::overlay_btalloway_special_move;
using effectstest::EffectsWorld;
namespace d = engine::display;

// Plays the finishing cinematic over an effects world whose clock moves only when a test steps it.
// The rig stores the times of the two callbacks, with -1 meaning "not called", and tests compare
// them with the clock. Two kinds of sound level are watched side by side: the saved volumes, which
// must not change, and the levels in use, which the movie lowers and gives back. The movie ends by
// itself, by an owner's clean, or by being dropped, and each way has its test.
struct CinematicRig {
  EffectsWorld w;
  std::shared_ptr<overlay_btalloway_special_move> movie;
  int64_t damageAt = -1, finishedAt = -1;
  explicit CinematicRig(double sfx = 1, bool her = false, uint64_t seed = 6) {
    // Seed and saved volumes are set before the movie is created, so it starts from them.
    w.cosmetic.seed(seed);
    w.hub.saveFile.SFX_VOL = sfx;
    w.hub.saveFile.BGM_VOL = 0.4;
    overlay_btalloway_special_move::Options o;
    o.opponent = her;
    o.onDamage = [this] { damageAt = w.now(); };
    o.onFinishedAnimation = [this] { finishedAt = w.now(); };
    movie = overlay_btalloway_special_move::create(w.ui, o);
    movie->x = w.c().ScreenCenterX;
    movie->y = w.c().ScreenCenterY;
    w.rt->stage().root()->insert(movie);
  }
  std::shared_ptr<FW_Audio> audio() const { return w.audio; }
  // Reads the channel's volume in use, which the duck changes while BGM_VOL stays.
  double music() const { return w.rt->audio->volume(FW_Audio::kMusicChannel); }
};

TEST(Cinematic, CallsForTheFinishOfHimOrHer) {
  EXPECT_EQ(CinematicRig(1, false).movie->bubbleText()->text(), "FINISH HIM!!");
  EXPECT_EQ(CinematicRig(1, true).movie->bubbleText()->text(), "FINISH HER!!");
}

TEST(Cinematic, RunsFromBlackOutToWhiteOutWithTheDamageJustBeforeTheEnd) {
  // The length depends on the random numbers, so several seeds are tried against the same limits.
  for (uint64_t seed : {1, 2, 3}) {
    CinematicRig r(1, false, seed);
    const int64_t t0 = r.w.now();
    EXPECT_DOUBLE_EQ(r.movie->guard()->width(), r.w.c().ScreenWidth);
    r.w.step(1000);
    EXPECT_DOUBLE_EQ(r.movie->blackOut()->alpha, 1);
    bool whiteSeen = false;
    const double saved[2] = {r.w.hub.saveFile.SFX_VOL, r.w.hub.saveFile.BGM_VOL};
    // The 30000 ms limit ends the loop if the movie never finishes; finishedAt then stays -1 and
    // the length check fails.
    while (r.finishedAt < 0 && r.w.now() - t0 < 30000) {
      r.w.step(10);
      whiteSeen = whiteSeen || r.movie->whiteOut()->alpha == 1;
      ASSERT_EQ(r.w.hub.saveFile.SFX_VOL, saved[0]) << "the saved effect volume is never written";
      ASSERT_EQ(r.w.hub.saveFile.BGM_VOL, saved[1]) << "nor the saved music volume";
    }
    const int64_t total = r.finishedAt - t0;
    EXPECT_GE(total, 20350);
    // The extra 10 is the step of the loop above, the precision with which the end is seen.
    EXPECT_LE(total, 26150 + 10);
    EXPECT_TRUE(whiteSeen);
    EXPECT_NEAR(double(r.finishedAt - r.damageAt), 200, 10) << "the damage lands as the white fades to black";
    // At its end the movie cleans and removes itself; the rig's own pointer keeps it readable
    // here.
    EXPECT_TRUE(r.movie->cleaned());
    EXPECT_FALSE(r.movie->parent());
    EXPECT_FALSE(r.audio()->runtimeEffectLevel()) << "the effects follow the saved volume again";
    r.w.step(500);
    EXPECT_NEAR(r.music(), 0.4, 1e-9) << "the music is back at its level";
  }
}

TEST(Cinematic, TheBarragesFadeTheEffectsOutAndBringThemBack) {
  struct Case {
    double sfx;
    int fading;  // punches of the first barrage until silence
    int rising;  // punches of the second until the level is back
  };
  // Each punch of the first barrage takes 0.05 and each of the second gives 0.1: 1 needs 20 down
  // and 10 up, 0.4 needs 8 and 4.
  for (const auto& c : {Case{1, 20, 10}, Case{0.4, 8, 4}}) {
    CinematicRig r(c.sfx);
    std::vector<double> levels{r.audio()->effectLevel()};
    double firstBurst = -1;
    while (r.movie->meteor()->isVisible == false && r.w.now() < 20000) {
      // Steps of 1 ms keep two punches from merging into one change of level.
      r.w.step(1);
      const double l = r.audio()->effectLevel();
      // Records changes only, so punches that come after silence or after full level add nothing
      // to the list.
      if (std::abs(l - levels.back()) > 1e-12) levels.push_back(l);
      if (firstBurst < 0)
        for (const auto& child : r.movie->children())
          if (auto burst = std::dynamic_pointer_cast<d::Circle>(child); burst && burst->radius() == 400)
            firstBurst = burst->alpha;
    }
    EXPECT_NEAR(firstBurst, std::min(c.sfx, 0.7), 0.01) << "the bursts start at the effect level, at most 0.7";
    // The starting level plus one entry per change: 1 + 20 + 10 = 31 for a level of 1, and 1 + 8 +
    // 4 = 13 for 0.4.
    ASSERT_EQ(levels.size(), size_t(1 + c.fading + c.rising)) << c.sfx;
    for (int i = 1; i <= c.fading; ++i) EXPECT_NEAR(levels[size_t(i)], std::max(0.0, c.sfx - 0.05 * i), 1e-9);
    EXPECT_NEAR(levels[size_t(c.fading)], 0, 1e-9) << "silence";
    for (int i = 1; i <= c.rising; ++i) EXPECT_NEAR(levels[size_t(c.fading + i)], std::min(c.sfx, 0.1 * i), 1e-9);
    EXPECT_NEAR(levels.back(), c.sfx, 1e-9) << "back to the level found";
    EXPECT_EQ(r.w.hub.saveFile.SFX_VOL, c.sfx);
  }
}

TEST(Cinematic, EveryEffectSoundPlaysAtTheDuckedLevel) {
  CinematicRig r(1);
  r.w.step(5000);  // the first barrage begins
  r.w.stepUntil([&] { return r.audio()->effectLevel() < 0.5; }, 5000);
  const double level = r.audio()->effectLevel();
  // The clock does not move between reading the level and playing, so the two can be compared
  // exactly.
  r.audio()->playSFX(FW_Audio::SFX_PUNCH);
  EXPECT_NEAR(r.w.lastVolume("Swoosh_4.mp3"), level, 1e-9);
  r.audio()->loadPlaySFX(FW_Audio::LOAD_WIN);
  EXPECT_NEAR(r.w.lastVolume("Win.mp3"), level, 1e-9) << "sounds played from a path too";
}

TEST(Cinematic, TheMusicDucksWithoutTouchingItsSavedLevel) {
  CinematicRig r(1);
  // The four steps are over at 400 ms; by then 0.4 has come down to 0.05.
  r.w.step(450);
  EXPECT_NEAR(r.music(), 0.05, 1e-9) << "ramped down in four 100 ms steps";
  EXPECT_EQ(r.w.hub.saveFile.BGM_VOL, 0.4);
}

TEST(Cinematic, ACleanAtAnyMomentHandsTheSoundBackAsFound) {
  // All four moments lie before the shortest possible end at 20350 ms, so the movie never gets to
  // finish by itself.
  for (int64_t at : {500, 6800, 9500, 16000}) {
    CinematicRig r(0.8);
    r.audio()->setEffectLevel(std::nullopt);
    r.w.step(at);
    r.movie->clean();
    EXPECT_FALSE(r.audio()->runtimeEffectLevel()) << at;
    EXPECT_DOUBLE_EQ(r.audio()->effectLevel(), 0.8);
    // The music climbs back over some time after the clean, and that work must be over too before
    // the timers are counted.
    r.w.step(500);
    EXPECT_NEAR(r.music(), 0.4, 1e-9) << at;
    EXPECT_EQ(r.w.hub.saveFile.SFX_VOL, 0.8);
    EXPECT_EQ(r.w.hub.saveFile.BGM_VOL, 0.4);
    EXPECT_EQ(r.w.rt->timers().activeCount(), 0u) << "nothing of it is left running";
    EXPECT_EQ(r.w.rt->transitions().activeCount(), 0u);
    EXPECT_EQ(r.damageAt, -1);
    EXPECT_EQ(r.finishedAt, -1) << "an owner's clean calls nothing back";
    EXPECT_FALSE(r.movie->parent());
  }
}

TEST(Cinematic, DroppedWithoutCleanItStillHandsTheEffectsBack) {
  CinematicRig r(0.8);
  r.w.step(1000 + 4000);
  ASSERT_GE(r.w.stepUntil([&] { return r.audio()->effectLevel() < 0.5; }, 5000), 0) << "the barrage ducks them";
  // The stage holds the movie as well, so it must leave the stage first; only then does the reset
  // drop the last owner and destroy it.
  r.movie->removeSelf();
  r.movie.reset();  // its owner gone without a clean
  EXPECT_FALSE(r.audio()->runtimeEffectLevel());
  EXPECT_DOUBLE_EQ(r.audio()->effectLevel(), 0.8) << "the next effect sounds play at their level";
  EXPECT_EQ(r.w.hub.saveFile.SFX_VOL, 0.8);
}

TEST(Cinematic, NoTouchReachesTheFightWhileItShows) {
  CinematicRig r(1);
  auto pause = d::Rect::create(80, 80);
  pause->x = r.w.c().ScreenRightX - 40;
  pause->y = 40;
  // Index 0 puts the button under the movie, whose guard must take the touch first.
  r.w.rt->stage().root()->insert(0, pause);
  int pressed = 0;
  r.w.rt->touch().addListener(pause->handle(), [&](const engine::input::TouchEvent&) {
    ++pressed;
    return true;
  });
  // Touches at 0, 5000 and 10000 ms, all well before the earliest end.
  for (int64_t t = 0; t < 3; ++t) {
    engine::input::TouchEvent e;
    e.x = float(pause->x);
    e.y = 40;
    r.w.rt->touch().deliver(e);
    r.w.step(5000);
  }
  EXPECT_EQ(pressed, 0);
}

TEST(Cinematic, AComicBubbleAtTheGridsEdgeIsMovedInByHalfItsSize) {
  struct Case {
    d::Point at, kept;
  };
  const double w = 346, h = 321, halfW = 568, halfH = 320;
  // A bubble that reaches a side moves inward by half its size from where it stands, and is not
  // merely set against the side. 395 + 173 = 568 reaches it and becomes 222; 394 + 173 = 567 does
  // not and stays. Each axis is treated separately, so a corner moves on both.
  const Case cases[] = {
      {{568, 0}, {568 - w / 2, 0}},
      {{-568, 0}, {-568 + w / 2, 0}},
      {{0, 320}, {0, 320 - h / 2}},
      {{0, -330}, {0, -330 + h / 2}},
      {{568, -320}, {568 - w / 2, -320 + h / 2}},
      {{0, 0}, {0, 0}},
      {{395, 0}, {395 - w / 2, 0}},  // the right edge just reaches the side
      {{394, 0}, {394, 0}},
  };
  for (const auto& c : cases) {
    const auto p = overlay_btalloway_special_move::keepBubbleInside(c.at, w, h, halfW, halfH);
    EXPECT_DOUBLE_EQ(p.x, c.kept.x) << c.at.x << "," << c.at.y;
    EXPECT_DOUBLE_EQ(p.y, c.kept.y) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
