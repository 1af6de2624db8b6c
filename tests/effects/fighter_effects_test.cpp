// What the effects object draws for one fighter: the rage aura and its exit, the power-up
// orbs, the crosshair, the puff, the ground dust and the spit particles.
#include <gtest/gtest.h>

#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "effects/fight_effect.h"
#include "effects_fixture.h"
#include "engine/core/random.h"
#include "engine/display/sprite.h"

namespace {

using effects::fight_effect;
using effectstest::EffectsWorld;
namespace d = engine::display;

// One aura on a bare pair of groups. The world stands first among the members because the effects
// object is built from its context, and it is destroyed last for the same reason.
struct AuraRig {
  EffectsWorld w;
  fight_effect fx{w.ui};
  std::shared_ptr<d::Group> front = d::Group::create(), back = d::Group::create();
  AuraRig() {
    // Back goes in before front, so it is drawn beneath.
    w.layer->insert(back);
    w.layer->insert(front);
    fx.NewRageEffect(front, back);
    // Sounds are counted from here, so whatever making the aura may have played does not enter the
    // counts.
    w.rec->clearCalls();
  }
  int showSounds() const { return w.plays("Fight_btn.mp3"); }
  int appearSounds() const { return w.plays("special_appear.mp3"); }
};

TEST(RageAura, StartsHiddenAndShowsWithItsTwoSoundsOnce) {
  AuraRig a;
  // Asserted, not expected, because the lines below read through both pointers.
  ASSERT_TRUE(a.fx.auraFront() && a.fx.auraBack());
  EXPECT_EQ(a.front->child(0), a.fx.auraFront());
  EXPECT_EQ(a.back->child(0), a.fx.auraBack());
  EXPECT_FALSE(a.fx.GetRageVisibility());
  EXPECT_DOUBLE_EQ(a.fx.auraFront()->y, -150);
  EXPECT_DOUBLE_EQ(a.fx.auraFront()->alpha, 0.8);
  EXPECT_EQ(a.fx.auraFront()->blendMode, d::BlendMode::Add);

  a.fx.SetRageVisibility(true);
  EXPECT_TRUE(a.fx.GetRageVisibility());
  EXPECT_TRUE(std::static_pointer_cast<d::Sprite>(a.fx.auraBack())->isPlaying());
  EXPECT_EQ(a.showSounds(), 1);
  EXPECT_EQ(a.appearSounds(), 1);
  a.fx.SetRageVisibility(true);
  EXPECT_EQ(a.showSounds(), 1) << "a show while it shows plays nothing";

  a.fx.SetRageVisibility(false);
  EXPECT_FALSE(a.fx.GetRageVisibility());
  EXPECT_FALSE(std::static_pointer_cast<d::Sprite>(a.fx.auraFront())->isPlaying());
  EXPECT_EQ(a.appearSounds(), 1) << "hidden at once, silently";

  // A second effects object in the same world has no aura of its own, which shows that the aura
  // belongs to the object and not to the world.
  fight_effect none(a.w.ui);
  none.SetRageVisibility(true);  // no aura made: nothing happens
  EXPECT_FALSE(none.GetRageVisibility());
}

// The exit is looked at after 250 ms, in the middle of its movement, and after 500 ms, when it is
// over and the aura has its resting shape back: scale 1 and y -150.
TEST(RageAura, ItsExitFlattensSinksAndIgnoresAShowUntilItEnds) {
  AuraRig a;
  a.fx.SetRageVisibility(true);
  a.fx.SetRageVisibility(false, true);
  EXPECT_EQ(a.appearSounds(), 2) << "the exit plays its sound";
  a.w.step(250);
  auto f = a.fx.auraFront();
  EXPECT_NEAR(f->xScale, 4.5, 1e-9);
  EXPECT_NEAR(f->y, -60, 1e-9);
  // The aura is still flattening here. The request is dropped, not kept for later: the aura ends
  // hidden and needs another show, which is the second one to be heard.
  a.fx.SetRageVisibility(true);
  EXPECT_EQ(a.showSounds(), 1) << "a show during the exit is ignored";
  EXPECT_TRUE(a.fx.GetRageVisibility()) << "the aura still counts as shown";
  a.w.step(250);
  EXPECT_FALSE(a.fx.GetRageVisibility()) << "and it ends hidden";
  EXPECT_DOUBLE_EQ(f->xScale, 1);
  EXPECT_DOUBLE_EQ(f->yScale, 1);
  EXPECT_DOUBLE_EQ(f->y, -150);
  a.fx.SetRageVisibility(true);
  EXPECT_TRUE(a.fx.GetRageVisibility()) << "the next show brings it back at full size";
  EXPECT_EQ(a.showSounds(), 2);
}

// A plain show would be ignored while the exit runs, so a match start hides first and shows
// afterwards. The hide has to cancel the exit and put scale and height back; otherwise the old
// exit would hide the aura again.
TEST(RageAura, HiddenAtOnceDuringItsExitItStandsAsNew) {
  AuraRig a;
  a.fx.SetRageVisibility(true);
  a.fx.SetRageVisibility(false, true);
  a.w.step(200);
  a.fx.SetRageVisibility(false);  // a match start in the middle of the exit
  a.fx.SetRageVisibility(true);
  // With the 200 ms before, 600 ms have passed since the exit began, beyond its end at 500 ms, so
  // a leftover step would have shown itself.
  a.w.step(400);
  EXPECT_TRUE(a.fx.GetRageVisibility()) << "no exit left running hides it again";
  EXPECT_DOUBLE_EQ(a.fx.auraFront()->xScale, 1);
  EXPECT_DOUBLE_EQ(a.fx.auraBack()->y, -150);
}

// A start point is refused when it is close on both axes at once: an offset of (10, -20) may not
// occur, (10, 80) may. Offsets from -29 to 29 are 59 whole values, hence the square's size. The
// seed is fixed, so each run draws the same 5000 points.
TEST(PowerOrbs, NeverStartInsideThe59By59SquareAroundTheGatheringPoint) {
  engine::Random r(11);
  int onEachAxis[2] = {0, 0};
  for (int i = 0; i < 5000; ++i) {
    const auto p = effects::orbStartPoint(100, 50, r);
    const double dx = p.x - 100, dy = p.y - 50;
    ASSERT_FALSE(std::abs(dx) < 30 && std::abs(dy) < 30) << dx << " " << dy;
    ASSERT_LE(std::abs(dx), 120);
    ASSERT_LE(std::abs(dy), 120);
    // The comparison adds 1 when it holds. Both counters must end above zero, or the rule would be
    // refusing a whole cross of points instead of a square.
    onEachAxis[0] += std::abs(dx) < 30;
    onEachAxis[1] += std::abs(dy) < 30;
  }
  EXPECT_GT(onEachAxis[0], 0) << "close on one axis is allowed";
  EXPECT_GT(onEachAxis[1], 0);
}

// The first call makes the whole pool of 50 orbs, hidden, and every call then sends one of them on
// its way. The number of children therefore says nothing about how many are in use; isVisible
// does.
TEST(PowerOrbs, OneSoundPerChargeOneOrbPerCallAndTheyGatherThenHide) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  auto group = w.layer;
  w.rec->clearCalls();
  for (int i = 0; i < 10; ++i) {
    fx.UpdateHoldPowerEffect(group, 200, 100);
    w.step(33);
  }
  EXPECT_EQ(w.plays("PowerUp.mp3"), 1) << "one power-up sound per charge";
  EXPECT_EQ(fx.orbs().size(), 50u);
  EXPECT_EQ(group->numChildren(), 50u);
  int shown = 0;
  for (const auto& o : fx.orbs()) shown += o->isVisible;
  EXPECT_EQ(shown, 10);
  const auto first = fx.orbs()[0];
  // The ten calls took 330 ms and the first orb left at 0 ms, so 370 ms more bring it to the end
  // of its 700 ms.
  w.step(700 - 330);
  EXPECT_FALSE(first->isVisible) << "gathered into the point after 700 ms, then free";
  EXPECT_TRUE(fx.charging());

  fx.ReleaseHoldPowerEffect(0, 0);
  EXPECT_FALSE(fx.charging());
  // 250 ms are enough for the flight back; orbs that had already gathered were hidden before it.
  w.step(250);
  for (const auto& o : fx.orbs()) EXPECT_FALSE(o->isVisible) << "released orbs fly back and hide";
  fx.UpdateHoldPowerEffect(group, 200, 100);
  EXPECT_EQ(w.plays("PowerUp.mp3"), 2) << "the next charge plays it again";

  fx.ReleaseHoldPowerEffect(0, 0);
  fx.ReleaseHoldPowerEffect(0, 0);  // with nothing in flight: only the flag
  EXPECT_FALSE(fx.charging());
}

TEST(PowerOrbs, AFullPoolShowsNoMoreAndRemoveEmptiesIt) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  // No time passes between the calls, so no orb comes free: the first 50 calls use up the pool and
  // the last 5 show nothing.
  for (int i = 0; i < 55; ++i) fx.UpdateHoldPowerEffect(w.layer, 0, 0);
  int shown = 0;
  for (const auto& o : fx.orbs()) shown += o->isVisible;
  EXPECT_EQ(shown, 50);
  fx.RemoveHoldPowerEffect();
  EXPECT_TRUE(fx.orbs().empty());
  EXPECT_EQ(w.layer->numChildren(), 0u);
  EXPECT_TRUE(fx.charging()) << "the flag stays";
  // The charging flag is still set here, so a new pool has to depend on the old one being empty,
  // not on the flag.
  fx.UpdateHoldPowerEffect(w.layer, 0, 0);
  EXPECT_EQ(fx.orbs().size(), 50u) << "the next charge makes a new pool";
}

// Three nested groups keep the movements apart: the outer one holds the position, its content
// zooms and fades, and the content's second child turns. Moving the crosshair thus disturbs
// neither the zoom nor the spin.
TEST(Crosshair, ZoomsInAfter800MsSpinsWithoutEndAndOutlivesClean) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  fx.UpdateCursorEffect({1, 1});  // none yet: nothing
  fx.DestroyCursorEffect();
  fx.NewCursorEffect(w.layer, {300, 200});
  auto outer = std::static_pointer_cast<d::Group>(fx.crosshair());
  ASSERT_TRUE(outer);
  auto content = std::static_pointer_cast<d::Group>(outer->child(0));
  auto spin = std::static_pointer_cast<d::Group>(content->child(1));
  EXPECT_DOUBLE_EQ(content->xScale, 10);
  EXPECT_EQ(content->alpha, 0);
  EXPECT_DOUBLE_EQ(spin->child(0)->x, -109);
  EXPECT_DOUBLE_EQ(spin->child(0)->y, -111);
  w.step(800);
  EXPECT_DOUBLE_EQ(content->xScale, 10);
  // The zoom from 10 to 1 and the fade from 0 to 1 run together for 600 ms after the 800 ms wait.
  w.step(600);
  EXPECT_DOUBLE_EQ(content->xScale, 1);
  EXPECT_DOUBLE_EQ(content->alpha, 1);
  // A clean that took the crosshair along would leave the fighter holding nothing to move or
  // remove.
  fx.clean();  // the crosshair is the fighter's to remove
  w.step(1000);
  EXPECT_TRUE(outer->parent());
  const double before = spin->rotation;
  w.step(250);
  EXPECT_NE(spin->rotation, before) << "still turning, turn after turn";
  fx.UpdateCursorEffect({10, 20});
  EXPECT_DOUBLE_EQ(outer->x, 10);
  fx.DestroyCursorEffect();
  EXPECT_FALSE(outer->parent());
  EXPECT_FALSE(fx.crosshair());
}

// The dust's y is where the ground is, and the sprite is moved up by its own height: 300 less 250
// puts it at 50. Each call makes a sprite of its own, so two clouds can run at once.
TEST(PuffAndDust, PlayOnceWhereTheyAreAskedAndGo) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  fx.NewPuff(50, 80, w.layer);
  auto puff = std::static_pointer_cast<d::Sprite>(w.layer->child(0));
  EXPECT_DOUBLE_EQ(puff->xScale, 1.5);
  EXPECT_DOUBLE_EQ(puff->anchorY, 1);
  EXPECT_DOUBLE_EQ(puff->y, 80);
  fx.ShowDustEffect(10, 300, w.layer);
  fx.ShowDustEffect(20, 300, w.layer);
  ASSERT_EQ(fx.dust().size(), 2u);
  EXPECT_DOUBLE_EQ(fx.dust()[0]->y, 300 - fx.dust()[0]->height()) << "one sprite height above the ground";
  EXPECT_DOUBLE_EQ(fx.dust()[0]->height(), 250);
  w.step(420);
  EXPECT_EQ(w.layer->numChildren(), 0u) << "each leaves after its 400 ms sequence";
  EXPECT_TRUE(fx.dust().empty());
}

// The particles start 5 below the top of the screen and fly upwards first. If leaving by the top
// counted as leaving, they would vanish before falling back into view.
TEST(SpitParticles, FallOutBySidesOrBottomOnlyAndTheirGroupGoes) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  const auto& c = w.c();
  fx.ShowParticleEffect({"spit", c.ScreenCenterX, c.ScreenTopY + 5, 6, w.layer});
  fx.ShowParticleEffect({"blood", 0, 0, 6, w.layer});  // only spit exists
  ASSERT_EQ(fx.particleGroups(), 1u);
  auto group = std::static_pointer_cast<d::Group>(w.layer->child(0));
  ASSERT_EQ(group->numChildren(), 6u);
  double highest = 0;
  int frames = 0;
  // Particles move with Update and not with the clock, so the world is not stepped here. The limit
  // of 200 frames ends the loop should a particle never leave.
  while (fx.particleGroups() > 0 && frames < 200) {
    fx.Update();
    ++frames;
    // Up is negative and the heights are relative to the group, so the check below adds the
    // starting height back before comparing with the screen's top.
    for (const auto& p : group->children()) highest = std::min(highest, p->y);
  }
  EXPECT_LT(highest + c.ScreenTopY + 5, c.ScreenTopY) << "they flew above the top and came back";
  EXPECT_EQ(fx.particleGroups(), 0u);
  EXPECT_FALSE(group->parent());
}

}  // namespace
