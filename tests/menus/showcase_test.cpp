// The showcase on the generated " SIMPLE" skeletons: slots and scale, the slides, the demo
// counter, every fighter's special with its completion on one frame, the objects three
// specials throw, the group fighter's members and the party hats.
#include <gtest/gtest.h>

#include "FW_Modules/FW_Constants.h"
#include "effects/fight_effect.h"
#include "effects/throwing_weapon.h"
#include "fighter/character_data.h"
#include "fighter/fighter_skeleton_adapter.h"
#include "menu_fixture.h"
#include "menus/character_display.h"

namespace {

using menus::character_display;
using FW_Constants::ATTACKS;

// Runs the fighter showcase frame by frame and watches what it shows: positions, visibility,
// animation names, thrown objects, splashes and hats. A test calls make() once, then SelectChar,
// and lets the slide finish before it looks or starts a special. Slides move on with the
// platform's frames alone, while the demo counter and the group fighter's change of member are
// driven through step(), which calls Update first. Completions of specials are counted in a field
// shared with playSpecial, which clears it before each run.
struct ShowcaseWorld : MenuWorld {
  std::shared_ptr<character_display> showcase;
  int completions = 0;
  void make(bool loadAll, const std::string& start = "GRANT HOLLIS") {
    character_display::Params p;
    p.isLoadAll = loadAll;
    p.selected = start;
    p.x = 300;
    p.y = 560;
    p.OnAnimationSpecialMoveComplete = [this] { ++completions; };
    showcase = character_display::create(ui, p);
    root->insert(showcase);
  }
  ~ShowcaseWorld() {
    if (showcase) showcase->clean();
  }
  // One frame of the owner's: the showcase's Update, then the platform's frame.
  void step(std::optional<int> attack = std::nullopt) {
    showcase->Update(attack);
    frames();
  }
  // The x is relative to the showcase's group, so 0 means in place and hiddenX() is where a
  // fighter waits out of sight.
  double xOf(const std::string& id) const { return showcase->fighter(character_display::slotOf(id))->texture->x; }
  bool visible(const std::string& id) const {
    return showcase->fighter(character_display::slotOf(id))->texture->isVisible;
  }
  // Plays the special from SetUpdateTime on; answers the frames until its completion was
  // reported (-1 when it never was), and how many frames reported it.
  std::pair<int, int> playSpecial(int limit = 400) {
    // SetUpdateTime brings the counter close to its end, so the special starts on the fifth step
    // instead of after a full round of 140.
    showcase->SetUpdateTime();
    completions = 0;
    int done = -1;
    for (int f = 1; f <= limit; ++f) {
      step(ATTACKS.SPECIAL);
      if (completions && done < 0) done = f;
      // Goes on for some 40 frames after the first report, so that a second report of the same
      // special would be counted too. With a first report at frame 50 the loop ends after frame
      // 91.
      if (done > 0 && f > done + 40) break;
    }
    return {done, completions};
  }
};

TEST(Showcase, SlotsAndScale) {
  const auto& list = character_data::CHARACTER_SELECT_LIST();
  // Slots count from 1, so the last slot equals the size of the list.
  EXPECT_EQ(character_display::slotOf(list.front()), 1);
  EXPECT_EQ(character_display::slotOf(list.back()), int(list.size()));
  EXPECT_EQ(character_display::slotOf("ZOV I DIVEVID"), 1) << "an id not in the grid uses slot 1";
  EXPECT_EQ(character_display::slotOf(""), 1);
  // The scale grows with the height, 1.3 at 640: 768 / 640 x 1.3 = 1.56, while 480 would give
  // 0.975 and is raised to 1.2.
  EXPECT_DOUBLE_EQ(character_display::scaleFor(640), 1.3);
  EXPECT_DOUBLE_EQ(character_display::scaleFor(480), 1.2) << "at least 1.2";
  EXPECT_DOUBLE_EQ(character_display::scaleFor(768), 1.56);
}

TEST(Showcase, SlidesTheFighterInAndOutAndShowsOnlyTheLastOfAQuickRun) {
  ShowcaseWorld w;
  w.make(true, "ZORBO");
  EXPECT_EQ(w.showcase->name, "character_display");
  for (const auto& id : character_data::CHARACTER_SELECT_LIST()) EXPECT_FALSE(w.visible(id)) << id;
  w.showcase->SelectChar("ZORBO");
  w.run(350);
  EXPECT_TRUE(w.visible("ZORBO"));
  EXPECT_DOUBLE_EQ(w.xOf("ZORBO"), 0) << "in place 300 ms after the first selection";
  EXPECT_DOUBLE_EQ(w.showcase->fighter(character_display::slotOf("ZORBO"))->texture->xScale, 1.3);
  // From x 0 the slide-out takes (0 - -480) x 0.3 = 144 ms.
  w.showcase->SelectChar("JEX-O");
  EXPECT_EQ(w.showcase->slidingOutSlot(), character_display::slotOf("ZORBO"));
  // At 120 ms the slide-out of 144 ms is still under way, so the new fighter must wait. The next
  // 40 ms bring it to 160, past the end, and only then do the two change places.
  w.run(120);
  EXPECT_TRUE(w.visible("ZORBO"));
  EXPECT_FALSE(w.visible("JEX-O"));
  w.run(40);
  EXPECT_EQ(w.showcase->slidingOutSlot(), 0);
  EXPECT_FALSE(w.visible("ZORBO"));
  EXPECT_TRUE(w.visible("JEX-O"));
  w.run(350);
  EXPECT_DOUBLE_EQ(w.xOf("JEX-O"), 0);
  // A quick run: the one selected between never shows.
  w.showcase->SelectChar("TEDDY QUILL");
  w.showcase->SelectChar("VOLKARD");
  bool teddySeen = false;
  for (int i = 0; i < 20; ++i) {
    w.frames();
    teddySeen |= w.visible("TEDDY QUILL");
  }
  EXPECT_FALSE(teddySeen);
  EXPECT_TRUE(w.visible("VOLKARD"));
  EXPECT_EQ(w.showcase->currentSlot(), character_display::slotOf("VOLKARD"));
  // Selecting again while one slides in takes it out from where it is, faster.
  w.run(400);
  w.showcase->SelectChar("ZORBO");
  while (w.showcase->slidingOutSlot() != 0) w.frames();
  // 90 ms into a slide-in of 300 ms leaves the fighter between hiddenX and 0, which the two
  // assertions make sure of before the time is measured.
  w.run(90);
  const double partly = w.xOf("ZORBO");
  ASSERT_GT(partly, w.showcase->hiddenX());
  ASSERT_LT(partly, 0);
  const int64_t start = w.now();
  w.showcase->SelectChar("OTIS KAYE");
  while (w.showcase->slidingOutSlot() != 0 && w.now() - start < 400) w.frames();
  // The time out follows the distance left: from x -240 to -480 it is 240 x 0.3 = 72 ms. The loop
  // notices the end only on a frame, hence the tolerance of about one frame.
  EXPECT_NEAR(double(w.now() - start), (partly - w.showcase->hiddenX()) * 0.3, 34);
  w.run(400);
  w.step();
  EXPECT_TRUE(testsupport::layoutFits(*w.root));
  w.shoot("showcase_otis");
}

TEST(Showcase, TheDemoCounterCountsOnlyFramesThatPassAnAttack) {
  ShowcaseWorld w;
  w.make(true, "GRANT HOLLIS");
  w.showcase->SelectChar("GRANT HOLLIS");
  w.run(350);
  auto* p = w.showcase->currentFighter();
  w.showcase->SetUpdateTime();
  for (int i = 0; i < 4; ++i) w.step(ATTACKS.SPECIAL);
  for (int i = 0; i < 30; ++i) w.step();  // idle frames count nothing
  // Four counted frames end at 139, so SetUpdateTime starts the counter at 135. The fifth makes
  // 140, which plays the special and sets the counter back to 0.
  EXPECT_EQ(w.showcase->demoCounter(), 139);
  EXPECT_NE(p->lastAnimationState, "Special-Attack");
  w.step(ATTACKS.SPECIAL);
  EXPECT_EQ(w.showcase->demoCounter(), 0) << "the fifth attack-passing Update plays it";
  EXPECT_EQ(p->lastAnimationState, "Special-Attack") << "at once, without rage or a run-up";
  // SetCounterAnimation: the twentieth, then every 140th.
  w.showcase->SetCounterAnimation();
  int firstAt = 0, secondAt = 0;
  for (int f = 1; f <= 170 && !secondAt; ++f) {
    w.step(ATTACKS.SPECIAL);
    // Zero stands for not seen yet, so the first reset goes into firstAt and the next into
    // secondAt, which ends the loop. The counter starts at 120 here: 20 frames to the first, 140
    // more to the second, and the limit of 170 leaves room for both.
    if (w.showcase->demoCounter() == 0) (firstAt ? secondAt : firstAt) = f;
  }
  EXPECT_EQ(firstAt, 20);
  EXPECT_EQ(secondAt, 160);
}

TEST(Showcase, EveryFightersSpecialPlaysAndReportsItsEndOnOneFrame) {
  ShowcaseWorld w;
  w.make(true, "GRANT HOLLIS");
  for (const auto& id : character_data::CHARACTER_SELECT_LIST()) {
    SCOPED_TRACE(id);
    w.showcase->SelectChar(id);
    // One showcase serves the whole list, so the wait must cover the previous fighter's way out
    // (144 ms from its place) and the new one's 300 ms way in.
    w.run(600);
    auto [frame, reports] = w.playSpecial();
    // The special starts on the fifth step, so a report at 5 or sooner would come with the start.
    // A special that never reports answers -1 and fails here as well.
    EXPECT_GT(frame, 5) << "after the special has run, not when it starts";
    EXPECT_EQ(reports, 1);
  }
}

TEST(Showcase, ThreeSpecialsThrowTheirObjectsOntoTheShowcasesOwnLine) {
  struct Case {
    const char* id;
    effects::ThrownKind kind;
    double ahead;
  } cases[] = {{"BIG ROLO", effects::ThrownKind::Safe, 300},
               {"SANTA", effects::ThrownKind::GiftBox, 300},
               {"MADDOXA", effects::ThrownKind::Envelope, 120}};
  ShowcaseWorld w;
  w.hub.saveFile.hideChar = false;
  w.make(true, "BIG ROLO");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    w.showcase->SelectChar(c.id);
    w.run(600);
    auto* thrower = w.showcase->thrower(c.id);
    ASSERT_TRUE(thrower);
    w.showcase->SetUpdateTime();
    const effects::ThrownObject* seen = nullptr;
    double firstX = 0;
    // Stops on the frame in which the object first appears, so firstX is its position before it
    // has flown far. The object belongs to the thrower's list, so seen is used only before more
    // frames run.
    for (int f = 0; f < 400 && !seen; ++f) {
      w.step(ATTACKS.SPECIAL);
      for (const auto& o : thrower->weapon)
        if (o->kind == c.kind) {
          seen = o.get();
          firstX = o->x();
        }
    }
    ASSERT_TRUE(seen) << "its object was made";
    EXPECT_EQ(seen->view->parent(), w.showcase.get()) << "in the showcase's own group";
    if (c.kind == effects::ThrownKind::Envelope) {
      EXPECT_NEAR(firstX, c.ahead, 80) << "made in front of the fighter";
    }
    // These frames pass no attack, so the counter stands still and no second special begins. The
    // first 90 bring the throw to a moment for the picture, and the next 300 let it play out
    // before another fighter is selected.
    for (int f = 0; f < 90; ++f) w.step();
    if (c.kind != effects::ThrownKind::Envelope) w.shoot(std::string("showcase_special_") + c.id);
    for (int f = 0; f < 300; ++f) w.step();
  }
}

TEST(Showcase, GigglesSplashLandsInTheShowcaseWithoutConfettiEvenInPartyMode) {
  ShowcaseWorld w;
  w.hub.isPartyMode = true;
  w.make(true, "GIGGLE CLIP CHAMP");
  w.showcase->SelectChar("GIGGLE CLIP CHAMP");
  w.run(400);
  w.showcase->SetUpdateTime();
  bool splashed = false;
  for (int f = 0; f < 300 && !splashed; ++f) {
    w.step(ATTACKS.SPECIAL);
    splashed = !w.showcase->effect()->splashList().empty();
  }
  ASSERT_TRUE(splashed) << "the shot's splash";
  // The splash list holds its node weakly, so it is locked here to keep the node alive while its
  // parent is checked.
  auto splash = w.showcase->effect()->splashList().front().node.lock();
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->parent(), w.showcase.get());
  for (int f = 0; f < 5; ++f) w.step();
  EXPECT_EQ(w.showcase->effect()->confettiCount(), 0) << "no party confetti in the showcase";
  w.shoot("showcase_giggle_splash");
}

// OTIS KAYE's preview blows his horn: he stays on his feet through the whole move (the
// others' leap turns the body over) and his smoke shows where his blow would land.
TEST(Showcase, OtisKayesPreviewStaysUprightAndBlowsHisSmoke) {
  ShowcaseWorld w;
  w.make(true, "OTIS KAYE");
  w.showcase->SelectChar("OTIS KAYE");
  w.run(400);
  auto* p = w.showcase->currentFighter();
  ASSERT_TRUE(p);
  auto& skeleton = static_cast<fighter::SkeletonAdapter&>(*p->playerSpine).wrapper().skeleton();
  auto* hip = skeleton.findBone("hip");
  ASSERT_TRUE(hip);
  // The sign of d, the vertical part of the hip's world transform, flips when the body turns over.
  // The sign he has while standing is the reference, so the test does not depend on which way the
  // y axis points.
  const bool upright = hip->d > 0;
  w.showcase->SetUpdateTime();
  int specialFrames = 0, turnedFrames = 0;
  bool smoked = false;
  // Ends once the special has been seen and another animation has taken over, so a later repeat is
  // not counted, or after 300 frames when it never plays.
  for (int f = 0; f < 300 && !(specialFrames > 0 && p->lastAnimationState != "Special-Attack"); ++f) {
    w.step(ATTACKS.SPECIAL);
    // Skips the frames before the counter sets off the special, so only frames of the move itself
    // are judged.
    if (p->lastAnimationState != "Special-Attack") continue;
    ++specialFrames;
    if ((hip->d > 0) != upright) ++turnedFrames;
    for (const auto& splash : w.showcase->effect()->splashList())
      if (auto n = splash.node.lock(); n && n->parent() == w.showcase.get()) smoked = true;
    if (specialFrames == 30) w.shoot("showcase_otis_special");
  }
  // Without enough frames of the move, zero turned frames would prove nothing, and the picture at
  // frame 30 would not have been taken.
  ASSERT_GT(specialFrames, 30) << "the move played";
  EXPECT_EQ(turnedFrames, 0) << "upside down in " << turnedFrames << " frames";
  EXPECT_TRUE(smoked) << "his smoke";
}

TEST(Showcase, TheGroupFighterChangesMemberEvery30FramesWithItsPartyHat) {
  ShowcaseWorld w;
  w.make(true, "ZID CREWLINE");
  w.showcase->SelectChar("ZID CREWLINE");
  w.run(400);
  w.hub.isPartyMode = true;
  w.showcase->SetParty(true);
  auto* p = w.showcase->currentFighter();
  auto hatOf = [&] {
    auto& skeleton = static_cast<fighter::SkeletonAdapter&>(*p->playerSpine).wrapper().skeleton();
    auto* slot = skeleton.findSlot("party_hat");
    // A skeleton without the slot answers a text of its own, since an empty key is what a bare
    // head gives and is expected at the end.
    return slot ? slot->attachmentKey : std::string("(no slot)");
  };
  const auto& hats = character_data::CHAR_PARTY_HAT_ATTACHMENT().at("ZID CREWLINE").perSkin;
  const auto& skins = character_data::CHAR_SKIN().at("ZID CREWLINE");
  // GetSkin counts from 1 while the skin list counts from 0, hence the - 1. The hats are keyed by
  // the skin's name, not by its number.
  EXPECT_EQ(hatOf(), hats.at(skins[size_t(p->GetSkin() - 1)]).fileName);
  std::vector<int> changes;
  int skin = p->GetSkin();
  // With a change every 30 frames, 95 frames hold at least three wherever the first one falls: at
  // the latest 30, 60 and 90. Only the gaps between changes are compared, so the counter's state
  // at the start does not matter.
  for (int f = 1; f <= 95; ++f) {
    w.step();
    if (p->GetSkin() != skin) {
      changes.push_back(f);
      skin = p->GetSkin();
      EXPECT_EQ(hatOf(), hats.at(skins[size_t(skin - 1)]).fileName) << "the member's own hat";
    }
  }
  ASSERT_GE(changes.size(), 3u);
  EXPECT_EQ(changes[1] - changes[0], 30);
  EXPECT_EQ(changes[2] - changes[1], 30);
  EXPECT_EQ(w.showcase->GetLastSkin(), p->GetSkin());
  w.shoot("showcase_party_hats");
  w.showcase->SetParty(false);
  EXPECT_EQ(hatOf(), "");
}

TEST(Showcase, SetSizeTouchesOnlyTheCurrentFighterAndOneAtATimeBuildsPerSelection) {
  ShowcaseWorld w;
  w.make(true, "ZORBO");
  w.showcase->SelectChar("ZORBO");
  // A number sets that scale on the current fighter alone, so JEX-O below still has 1.3. Passing
  // true instead puts the current fighter back to the showcase's own scale.
  w.showcase->SetSize(1.0);
  EXPECT_DOUBLE_EQ(w.showcase->currentFighter()->texture->xScale, 1);
  w.showcase->SelectChar("JEX-O");
  EXPECT_DOUBLE_EQ(w.showcase->currentFighter()->texture->xScale, 1.3) << "built with its own scale";
  w.showcase->SetSize(true);
  EXPECT_DOUBLE_EQ(w.showcase->currentFighter()->texture->xScale, w.showcase->GetScaleSize());

  // Without loading all, a fighter is built when it is selected and stands at x 0 with no slide.
  ShowcaseWorld one;
  one.make(false, "ZORBO");
  EXPECT_EQ(one.showcase->currentFighter(), nullptr) << "nothing is built before a selection";
  one.showcase->SelectChar("ZORBO");
  ASSERT_TRUE(one.showcase->currentFighter());
  EXPECT_DOUBLE_EQ(one.showcase->currentFighter()->texture->x, 0) << "at the group's origin at once";
  one.showcase->SelectChar("JEX-O");
  // Dropping the old fighter makes pointers to it invalid, so currentFighter() is asked again
  // after each selection and not kept.
  EXPECT_EQ(one.showcase->fighter(character_display::slotOf("ZORBO")), nullptr) << "the previous one is dropped";
  EXPECT_EQ(one.showcase->currentFighter()->ID, "JEX-O");
}

}  // namespace
