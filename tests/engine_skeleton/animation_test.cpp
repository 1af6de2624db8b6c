/*
 * Checks skeleton animation on a small arm fixture by stepping a playback state, applying its pose
 * to a skeleton and comparing local bone values, pictures and reports with numbers worked out by
 * hand. Most tests share a rig that runs update, apply and world transform in that order and logs
 * completions and events with the step they fell in, so timing can be read from the log. The last
 * test takes another path: after a step it rebuilds the pose in a new skeleton and compares the
 * two bit for bit, which guards the values a skeleton keeps between steps.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "fixture.h"

using namespace engine::skeleton;
using skeletontest::loadArm;

namespace {

// A skeleton with its state; records every report with the number of the step it fell in.
struct Rig {
  // The order of these members matters: the mixes and the skeleton are built from data, and the
  // state from mixes.
  std::shared_ptr<const SkeletonData> data = loadArm();
  std::shared_ptr<AnimationStateData> mixes = std::make_shared<AnimationStateData>(data);
  Skeleton skeleton{data};
  AnimationState state{mixes};
  int steps = 0;
  std::vector<std::string> log;

  // Both listeners capture this, so a Rig has to stay where it was constructed.
  Rig() {
    state.onComplete = [this](int track, const std::string& name) {
      // "now" is the entry current while the listener runs. It shows whether the track had already
      // moved on to a queued animation when the completion was reported.
      log.push_back(std::to_string(steps) + " complete " + name + " (now " + state.current(track)->name() + ")");
    };
    state.onEvent = [this](int track, const Event& e) {
      std::ostringstream s;
      s << steps << " event " << e.name << " " << e.intValue << " " << e.stringValue;
      log.push_back(s.str());
    };
  }
  // Counts before updating, so the first step is logged as 1, and a step of 0 s counts too. The
  // state has to advance before its pose is applied, and the world transform comes last because it
  // works from the local pose.
  void step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) {
      ++steps;
      state.update(dt);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
  }
  // The local rotation in degrees, relative to the parent bone, not the turn seen on screen.
  float rotation(const char* bone) { return skeleton.findBone(bone)->rotation; }
};

using Log = std::vector<std::string>;

}  // namespace

// Expected values are the absolute local pose, setup included. Move at 0.5 s shows the two ways of
// combining: the hip's keys add to its setup, (0, 100) giving (5, 90), while the hand's scale keys
// multiply it, (2, 1) giving (3, 2).
TEST(Timelines, KeysRelativeToSetupWithEachCurveKind) {
  struct Case {
    const char* animation;
    float time;
    const char* bone;
    float rotation, x, y, scaleX, scaleY;
  };
  // arm setup: rotation 90; hip setup: (0, 100); hand setup scale (2, 1).
  const Case cases[] = {
      {"Lin", 0, "arm", 90, 50, 0, 1, 1},
      {"Lin", 0.5f, "arm", 120, 50, 0, 1, 1},
      {"Lin", 3, "arm", 150, 50, 0, 1, 1},  // holds the last key
      {"Step", 0.5f, "arm", 90, 50, 0, 1, 1},
      {"Step", 0.999f, "arm", 90, 50, 0, 1, 1},
      {"Step", 1, "arm", 150, 50, 0, 1, 1},
      {"Bez", 0.5f, "arm", 97.5f, 50, 0, 1, 1},  // y = t^3
      {"Bez", 0.8f, "arm", 90 + 60 * 0.512f, 50, 0, 1, 1},
      {"Wrap", 0.25f, "arm", 90 + 175, 50, 0, 1, 1},  // the short way round through 180
      {"Move", 0.5f, "hip", 0, 5, 90, 1, 1},
      {"Move", 0.5f, "hand", 0, 40, 0, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
    // A new rig for the case, so no pose or track is left over from the one before.
    Rig rig;
    ASSERT_TRUE(rig.state.setAnimation(0, c.animation, false));
    rig.step(c.time);
    const Bone& b = *rig.skeleton.findBone(c.bone);
    // The remainder folds the difference into -180 to 180, so angles a whole turn apart count as
    // equal: 265 and -95 both pass for the Wrap case.
    EXPECT_NEAR(std::remainder(b.rotation - c.rotation, 360.0f), 0, 1e-3);
    EXPECT_NEAR(b.x, c.x, 1e-4);
    EXPECT_NEAR(b.y, c.y, 1e-4);
    EXPECT_NEAR(b.scaleX, c.scaleX, 1e-5);
    EXPECT_NEAR(b.scaleY, c.scaleY, 1e-5);
  }
}

// Scale keys multiply the bone's current setup scale, not the one loaded from the data: 2.7 times
// the key's 1.5 gives 4.05. Once an animation without keys for the hand plays, the scale falls
// back to the changed 2.7.
TEST(Timelines, ChangedSetupScaleShowsThroughScaleKeys) {
  Rig rig;
  rig.skeleton.findBone("hand")->setupScaleX = 2.7f;
  rig.state.setAnimation(0, "Move", false);
  rig.step(0.5f);
  EXPECT_NEAR(rig.skeleton.findBone("hand")->scaleX, 2.7f * 1.5f, 1e-5);
  rig.state.setAnimation(0, "Lin", false);  // does not key the hand
  rig.step(0.1f);
  EXPECT_NEAR(rig.skeleton.findBone("hand")->scaleX, 2.7f, 1e-5);
}

// Swap has its first attachment key at 0.5 s, which shows the open hand, and at 1 s it has emptied
// the slot. The handles from findPicture are weak, so expired() tells that the skeleton no longer
// holds such a picture.
TEST(Timelines, AttachmentKeysAndRestoreWhenLeft) {
  Rig rig;
  rig.state.setAnimation(0, "Swap", false);
  rig.step(0.25f);
  EXPECT_FALSE(rig.skeleton.findPicture("fist").expired()) << "before its first key the slot is left alone";
  rig.step(0.25f);
  EXPECT_TRUE(rig.skeleton.findPicture("fist").expired());
  EXPECT_FALSE(rig.skeleton.findPicture("open").expired());
  rig.step(0.5f);
  EXPECT_EQ(rig.skeleton.slots()[1].attachment, nullptr);
  // Only the body's picture is left.
  EXPECT_EQ(rig.skeleton.pictures().size(), 1u);
  rig.state.setAnimation(0, "Lin", true);
  rig.step(0.1f);
  EXPECT_FALSE(rig.skeleton.findPicture("fist").expired()) << "a slot the old animation keyed returns to setup";
}

TEST(Mixing, CrossfadeWeightsFollowTheMixTime) {
  Rig rig;
  rig.mixes->setMix("Up", "Down", 0.2f);
  rig.state.setAnimation(0, "Up", true);
  rig.step(0.05f);
  EXPECT_FLOAT_EQ(rig.rotation("arm"), 130);
  rig.state.setAnimation(0, "Down", true);
  struct Case {
    float dt, alpha, arm, hipX;
  };
  // From Up (arm +40, hip x +10) to Down (arm -40, hip unkeyed).
  for (const Case& c : {Case{0.05f, 0.25f, 110, 7.5f}, Case{0.05f, 0.5f, 90, 5}, Case{0.05f, 0.75f, 70, 2.5f},
                        Case{0.05f, 1, 50, 0}, Case{0.05f, 1, 50, 0}}) {
    rig.step(c.dt);
    SCOPED_TRACE(rig.steps);
    const TrackEntry* e = rig.state.current(0);
    EXPECT_EQ(e->name(), "Down");
    EXPECT_NEAR(e->mixAlpha(), c.alpha, 1e-4);
    EXPECT_NEAR(rig.rotation("arm"), c.arm, 1e-3);
    EXPECT_NEAR(rig.skeleton.findBone("hip")->x, c.hipX, 1e-4);
  }
  // A finished fade lets go of the entry it came from.
  EXPECT_EQ(rig.state.current(0)->mixingFrom, nullptr);
}

// Three entries are in play at once: the old Up fading into Down, and that blend fading into the
// new Up. The inner fade goes on while the outer one runs, so the start of the outer fade moves
// too: 90 at first, 70 after 0.05 s, where a quarter of the way to 130 gives 85.
TEST(Mixing, AnInterruptedCrossfadeStartsTheNextFromThePoseShown) {
  Rig rig;
  rig.mixes->setMix("Up", "Down", 0.2f);
  rig.mixes->setMix("Down", "Up", 0.2f);
  rig.state.setAnimation(0, "Up", true);
  rig.step(0.1f);
  rig.state.setAnimation(0, "Down", true);
  rig.step(0.1f);
  ASSERT_NEAR(rig.rotation("arm"), 90, 1e-3);  // halfway from Up (130) to Down (50)
  rig.state.setAnimation(0, "Up", true);
  struct Case {
    float dt, arm;
  };
  // Without a pop: the new fade starts at 90, from Down still fading in (70 after 0.05 s, then
  // done at 50).
  for (const Case& c : {Case{0, 90}, Case{0.05f, 70 + (130 - 70) * 0.25f}, Case{0.05f, 50 + 80 * 0.5f},
                        Case{0.1f, 130}}) {
    rig.step(c.dt);
    EXPECT_NEAR(rig.rotation("arm"), c.arm, 1e-3) << "step " << rig.steps;
  }
  // With the outer fade done, the whole chain behind it is released.
  EXPECT_EQ(rig.state.current(0)->mixingFrom, nullptr);
}

// A mix is looked up by direction: setting Up to Down leaves Down to Up at the default. A duration
// of 0 means a hard cut, so no earlier entry is kept for fading. The duration is already settled
// when setAnimation returns, before another step runs.
TEST(Mixing, OnlyListedPairsMixAndTheDefaultAppliesElsewhere) {
  struct Case {
    float defaultMix;
    const char* from;
    const char* to;
    float expected;
  };
  for (const Case& c : {Case{0, "Up", "Down", 0.1f}, Case{0, "Down", "Up", 0}, Case{0.3f, "Down", "Up", 0.3f},
                        Case{0, "Up", "Up", 0}}) {
    Rig rig;
    rig.mixes->defaultMix = c.defaultMix;
    rig.mixes->setMix("Up", "Down", 0.1f);
    EXPECT_FLOAT_EQ(rig.mixes->getMix(c.from, c.to), c.expected);
    rig.state.setAnimation(0, c.from, true);
    rig.step(0.1f);
    rig.state.setAnimation(0, c.to, true);
    const TrackEntry* e = rig.state.current(0);
    EXPECT_EQ(e->mixingFrom != nullptr, c.expected > 0) << c.from << " -> " << c.to;
    EXPECT_FLOAT_EQ(e->mixDuration, c.expected);
  }
}

// Idle lasts 1 s, with egg at 0 and hit at 0.5 s. An event exactly at the time a step reaches
// belongs to that step, so hit falls in step 2. At the end of a pass the completion comes first,
// then the egg of the next pass, both in step 4.
TEST(Reports, CompletionAtEveryPassOfALoop) {
  Rig rig;
  rig.state.setAnimation(0, "Idle", true);
  rig.log.clear();
  rig.step(0.25f, 10);  // 2.5 passes
  EXPECT_EQ(rig.log, (Log{"1 event egg 3 egg", "2 event hit 0 hit", "4 complete Idle (now Idle)", "4 event egg 3 egg",
                          "6 event hit 0 hit", "8 complete Idle (now Idle)", "8 event egg 3 egg", "10 event hit 0 hit"}));
  // One long step over several passes reports each of them.
  rig.log.clear();
  // Goes from 2.5 s to 4.5 s, over the pass ends at 3 s and 4 s.
  rig.step(2.0f);
  EXPECT_EQ(rig.log, (Log{"11 complete Idle (now Idle)", "11 event egg 3 egg", "11 event hit 0 hit",
                          "11 complete Idle (now Idle)", "11 event egg 3 egg", "11 event hit 0 hit"}));
}

// However short a loop (here made in code, past the loader's refusal) and however long a
// step, one update returns with a bounded number of reports, the latest passes'.
TEST(Reports, OneUpdateStaysBoundedWhateverTheData) {
  struct Case { const char* what; float duration, dt; };
  const Case cases[] = {
      {"a loop of 1e-30 s", 1e-30f, 1.0f / 30},
      {"a loop of 1e-7 s", 1e-7f, 1.0f / 30},
      {"a step of 1e9 s", 1.0f, 1e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because loadArm hands out const data and the loop below changes a duration.
    auto data = std::make_shared<SkeletonData>(*loadArm());
    for (auto& a : data->animations)
      if (a.name == "Idle") {
        a.duration = c.duration;
        // Keeps the events inside the shortened loop, so they come due in its passes.
        for (auto& e : a.events) e.time = std::min(e.time, c.duration);
      }
    AnimationState state{std::make_shared<AnimationStateData>(data)};
    size_t completions = 0, events = 0;
    state.onComplete = [&](int, const std::string&) { ++completions; };
    state.onEvent = [&](int, const Event&) { ++events; };
    ASSERT_TRUE(state.setAnimation(0, "Idle", true));
    for (int i = 0; i < 3; ++i) state.update(c.dt);
    EXPECT_GT(completions, 0u);
    // At most 1024 reports for one update, over three updates. Without a bound, a step of 1/30 s
    // over a loop of 1e-7 s would go through some 333,000 passes.
    EXPECT_LE(completions + events, 3 * 1024u);
    Skeleton skeleton{data};
    // Posing has to cope with the extreme times as well.
    state.apply(skeleton);
  }
}

// The 45 steps cover 1.5 s of a 1 s animation: the end falls in step 30, and the 15 steps after it
// report nothing more.
TEST(Reports, NonLoopingCompletesOnceAndHoldsItsLastPose) {
  Rig rig;
  rig.state.setAnimation(0, "Lin", false);
  rig.step(1.0f / 30, 45);
  EXPECT_EQ(rig.log, (Log{"30 complete Lin (now Lin)"}));
  EXPECT_NEAR(rig.rotation("arm"), 150, 1e-4);
}

// Swing has egg at 0 and hit at 0.5 s, so steps of 0.2 s reach hit in the third, at 0.6 s. After
// the restart a single step of 0.5 s covers both. The payload belongs to the animation's own key:
// egg carries "yolk" here but "egg" in Idle.
TEST(Reports, EventsCarryTheirPayloadInTheStepTheyFallIn) {
  Rig rig;
  rig.state.setAnimation(0, "Swing", false);
  rig.step(0.2f, 3);
  rig.state.setAnimation(0, "Swing", false);  // the same animation again restarts it
  rig.step(0.5f);
  EXPECT_EQ(rig.log, (Log{"1 event egg 3 yolk", "3 event hit 2 hit", "4 event egg 3 yolk", "4 event hit 2 hit"}));
}

// In steps of 0.25 s, Short ends in step 1 and Swing waits 0.5 s, starting in step 3. Its hit
// comes at 0.5 s, in step 5, and its end after 1 s, in step 7, where Idle starts in the same step.
// That is why the first completion still sees Short as current, held through the delay, while the
// second already sees Idle.
TEST(Queue, QueuedAnimationsFollowInOrderWithTheirDelays) {
  Rig rig;
  rig.state.setAnimation(0, "Short", false);         // 0.25 s
  rig.state.addAnimation(0, "Swing", false, 0.5f);  // starts 0.5 s after Short ends
  rig.state.addAnimation(0, "Idle", true, 0);
  rig.step(0.25f, 9);
  EXPECT_EQ(rig.log, (Log{"1 complete Short (now Short)", "3 event egg 3 yolk", "5 event hit 2 hit",
                          "7 complete Swing (now Idle)", "7 event egg 3 egg", "9 event hit 0 hit"}));
  EXPECT_EQ(rig.state.current(0)->name(), "Idle");
  EXPECT_TRUE(rig.state.current(0)->loop);
}

// With no delay, the queued animation waits for the running pass to end, here at 1 s in step 4.
// Swing's egg is reported there instead of the egg that would open another pass of Idle.
TEST(Queue, BehindALoopStartsAtTheEndOfThePass) {
  Rig rig;
  rig.state.setAnimation(0, "Idle", true);
  rig.step(0.25f);
  rig.state.addAnimation(0, "Swing", false, 0);
  rig.log.clear();
  rig.step(0.25f, 3);
  EXPECT_EQ(rig.log, (Log{"2 event hit 0 hit", "4 complete Idle (now Swing)", "4 event egg 3 yolk"}));
  // Leftover time of the step carries into the queued animation.
  Rig carry;
  carry.state.setAnimation(0, "Short", false);
  carry.state.addAnimation(0, "Lin", false, 0);
  // Short uses 0.25 s of the step, and the other 0.5 s takes Lin halfway from 90 to 150.
  carry.step(0.75f);
  EXPECT_NEAR(carry.state.current(0)->time, 0.5, 1e-6);
  EXPECT_NEAR(carry.rotation("arm"), 120, 1e-3);
}

// Neither the replaced Short nor the queued Swing is reported. On an empty track the delay counts
// from the call: after 0.25 s the arm is still at its setup 90, and after 0.75 s Lin has played
// for 0.25 s, a quarter of its 60 degrees.
TEST(Queue, SetDropsTheQueueAndAnEmptyTrackWaitsOutTheDelay) {
  Rig rig;
  rig.state.setAnimation(0, "Short", false);
  rig.state.addAnimation(0, "Swing", false, 0);
  rig.state.setAnimation(0, "Lin", false);
  rig.step(1.0f / 30, 40);
  EXPECT_EQ(rig.log, (Log{"30 complete Lin (now Lin)"}));

  Rig later;
  later.state.addAnimation(0, "Lin", false, 0.5f);
  later.step(0.25f);
  EXPECT_FLOAT_EQ(later.rotation("arm"), 90);
  later.step(0.5f);
  EXPECT_NEAR(later.state.current(0)->time, 0.25, 1e-6);
  EXPECT_NEAR(later.rotation("arm"), 105, 1e-3);
}

// The listener's new Swing takes the track from Idle at once, but isn't advanced in the update
// that called the listener. Its egg therefore arrives in step 2.
TEST(Queue, ListenersMayChangeTheTrack) {
  Rig rig;
  rig.state.onComplete = [&](int track, const std::string& name) {
    rig.log.push_back("complete " + name);
    if (name == "Short") rig.state.setAnimation(track, "Swing", false);
  };
  rig.state.setAnimation(0, "Short", false);
  rig.state.addAnimation(0, "Idle", true, 0);
  rig.step(0.25f, 2);
  // Idle's first step had already been reported when the listener replaced it.
  EXPECT_EQ(rig.log, (Log{"complete Short", "1 event egg 3 egg", "2 event egg 3 yolk"}));
  EXPECT_EQ(rig.state.current(0)->name(), "Swing");
}

// A name the data doesn't hold makes both calls return false and leaves the track and its queue as
// they were. Asking for a track that was never used gives null.
TEST(Queue, UnknownAnimationsChangeNothing) {
  Rig rig;
  rig.state.setAnimation(0, "Idle", true);
  EXPECT_FALSE(rig.state.setAnimation(0, "Nope", true));
  EXPECT_FALSE(rig.state.addAnimation(0, "Nope", true, 0));
  EXPECT_EQ(rig.state.current(0)->name(), "Idle");
  EXPECT_EQ(rig.state.current(0)->next, nullptr);
  EXPECT_EQ(rig.state.current(3), nullptr);
}

TEST(SkeletonAnimationBundle, StepsStateSkeletonAndPicturesTogether) {
  auto data = loadArm();
  auto mixes = std::make_shared<AnimationStateData>(data);
  SkeletonAnimation anim(data, mixes);
  ASSERT_FALSE(anim.skeleton().findPicture("fist").expired()) << "setup pictures exist from the start";
  std::vector<std::string> seen;
  anim.state().onEvent = [&](int, const Event& e) {
    // Reported inside update, before the step's pose is applied.
    seen.push_back(e.name + " " + std::to_string(anim.skeleton().findBone("arm")->rotation));
  };
  anim.state().setAnimation(0, "Swing", false);
  // One call advances the state, applies the pose and places the pictures, so no separate world
  // transform is needed.
  anim.update(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"egg 90.000000", "hit 90.000000"}));
  EXPECT_NEAR(anim.skeleton().findBone("arm")->rotation, 105, 1e-3);
  // The bone turns the opposite way to the picture, hence the changed sign.
  EXPECT_NEAR(anim.skeleton().findPicture("fist").lock()->rotation(), -105, 1e-3);
  EXPECT_FALSE(anim.node()->contentBounds().empty());
}

namespace {

// Compares bit patterns, because == takes 0 and -0 for equal.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// The kept skeleton's pose computed from nothing: a new skeleton given its local pose,
// attachments, skin and mirror, and one update. Every float must be the same, bit for bit.
void expectSameAsFresh(const Skeleton& kept, const std::shared_ptr<const SkeletonData>& data) {
  Skeleton fresh(data);
  fresh.setSkin(kept.skin() ? kept.skin()->name : "");
  fresh.setFlipX(kept.getFlipX());
  for (size_t i = 0; i < kept.bones().size(); ++i) {
    const Bone& k = kept.bones()[i];
    Bone& f = fresh.bones()[i];
    f.x = k.x, f.y = k.y, f.rotation = k.rotation, f.scaleX = k.scaleX, f.scaleY = k.scaleY;
  }
  // After the skin, so the kept slots' keys have the last word over whatever the skin change did
  // to the slots.
  for (size_t i = 0; i < kept.slots().size(); ++i) fresh.setAttachment(int(i), kept.slots()[i].attachmentKey);
  fresh.updateWorldTransform();

  for (size_t i = 0; i < kept.bones().size(); ++i) {
    const Bone& k = kept.bones()[i];
    const Bone& f = fresh.bones()[i];
    SCOPED_TRACE(k.name());
    for (auto [a, b] : {std::pair{k.a, f.a}, {k.b, f.b}, {k.c, f.c}, {k.d, f.d}, {k.worldX, f.worldX},
                        {k.worldY, f.worldY}})
      EXPECT_TRUE(sameBits(a, b)) << a << " kept, " << b << " fresh";
  }
  const auto kp = kept.pictures(), fp = fresh.pictures();
  // A failure here leaves only this helper, so the caller has to check for it.
  ASSERT_EQ(kp.size(), fp.size());
  for (size_t i = 0; i < kp.size(); ++i) {
    const Picture& k = *kp[i];
    const Picture& f = *fp[i];
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.name, f.name);
    std::vector<std::pair<float, float>> values = {
        {k.x, f.x},
        {k.y, f.y},
        {k.rotation(), f.rotation()},
        {k.scaleX(), f.scaleX()},
        {k.scaleY(), f.scaleY()},
        {k.bounds.xMin, f.bounds.xMin},
        {k.bounds.xMax, f.bounds.xMax},
        {k.bounds.yMin, f.bounds.yMin},
        {k.bounds.yMax, f.bounds.yMax}};
    for (int c = 0; c < 4; ++c) {
      values.push_back({k.corners[c].x, f.corners[c].x});
      values.push_back({k.corners[c].y, f.corners[c].y});
    }
    for (auto [a, b] : values) EXPECT_TRUE(sameBits(a, b)) << a << " kept, " << b << " fresh";
  }
}

}  // namespace

// A skeleton keeps the transforms and picture places of what did not move from one step to
// the next; whatever moved, in whichever way, is what a skeleton computed from nothing shows.
TEST(KeptPoses, EveryStepIsWhatAFreshSkeletonComputes) {
  struct Case {
    const char* what;
    const char* animation;
    // Called at each step, after the pose is applied and before the world transform.
    std::function<void(Rig&, int step)> at;
  };
  const Case cases[] = {
      {"a parent turns, its children only follow", "Short", {}},
      {"a translation and a scale alone", "Move", {}},
      {"held keys, then another held pose",
       "Up",
       [](Rig& r, int step) {
         if (step == 10) r.state.setAnimation(0, "Down", true);
       }},
      {"a slot's attachment changes and empties", "Swap", {}},
      {"mirrored and back while turning",
       "Lin",
       [](Rig& r, int step) {
         if (step == 7) r.skeleton.setFlipX(true);
         if (step == 15) r.skeleton.setFlipX(false);
       }},
      {"a skin change, then another",
       "Lin",
       [](Rig& r, int step) {
         if (step == 5) r.skeleton.setSkin("Blue");
         if (step == 12) r.skeleton.setSkin("Red");
       }},
      {"a crossfade and an interrupted one",
       "Lin",
       [](Rig& r, int step) {
         // The fade from Lin to Up takes 0.3 s, or nine steps. Down cuts in after three of them,
         // with Up at a third of its weight.
         if (step == 8) r.state.setAnimation(0, "Up", true);
         if (step == 11) r.state.setAnimation(0, "Down", true);
       }},
      {"a weapon shown, then dropped",
       "Lin",
       [](Rig& r, int step) {
         if (step == 3) r.skeleton.setAttachment("l_weapon", "sword");
         if (step == 9) r.skeleton.setAttachment("l_weapon", "");
       }},
      {"a setup scale changed at run time",
       "Lin",
       [](Rig& r, int step) {
         // Set after this step's apply, so it enters the pose with the next one.
         if (step == 6) r.skeleton.findBone("hand")->setupScaleX = 3;
       }},
      {"a turn of -0 after one of 0",
       "Move",
       [](Rig& r, int step) {
         // A check by value would see no change here, yet the sine of -0 is -0, and that sign can
         // reach the world matrix.
         if (step % 3 == 1) r.skeleton.findBone("root")->rotation = -0.0f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.mixes->setMix("Lin", "Up", 0.3f);
    r.mixes->setMix("Up", "Down", 0.2f);
    r.state.setAnimation(0, c.animation, true);
    for (int step = 1; step <= 40; ++step) {
      SCOPED_TRACE(step);
      r.state.update(1.0f / 30);
      r.state.apply(r.skeleton);
      // Cases without a change have an empty function, and calling one would throw.
      if (c.at) c.at(r, step);
      r.skeleton.updateWorldTransform();
      expectSameAsFresh(r.skeleton, r.data);
      // Stops at the first differing step, as the later ones would only repeat the failure.
      if (HasFailure()) return;
    }
  }
}
