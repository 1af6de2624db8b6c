// What a manager and a kids display own: each one's clean stops only its own work, callbacks
// of removed objects do nothing, bad places and items change nothing, and the showcase's
// kids run, fade and go as a batch.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "effects/crewline_kids_display_mode.h"
#include "effects/fighter_neighbours.h"
#include "engine/display/sprite.h"
#include "engine/tween/transition.h"
#include "fighter/support/world.h"
#include "thrown_fixture.h"

namespace {

using throwntest::IS_FACING_LEFT;
using throwntest::IS_FACING_RIGHT;
using throwntest::ThrownWorld;

// A captured line counts once however often it holds the text, because find() is only asked
// whether the text occurs at all.
int linesWith(const LogLines& logs, const std::string& text) {
  int n = 0;
  for (const auto& l : logs.lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

TEST(ThrownOwner, CleaningOneManagerLeavesTheOthersFadesRunning) {
  ThrownWorld w;
  effects::throwing_weapon other(w.ui);
  ASSERT_NE(other.tag(), w.weapons->tag()) << "a tag of its own";
  // Both managers put their weapon into the same layer, so after the first one's clean the layer's
  // single remaining child must be the other manager's.
  effects::ThrowRequest r;
  r.y = -150;
  w.held("DESMOND RIVERTON", 5, IS_FACING_LEFT);
  other.Create(r, "DESMOND RIVERTON", 5, 2, IS_FACING_RIGHT, w.layer, false);
  w.weapons->HitTarget(1);
  other.HitTarget(1);
  w.frame(3);
  w.weapons->clean();
  EXPECT_EQ(w.count(), 0);
  // A transition is counted under the tag of the manager that started it. Equal tags would make
  // these two counts meaningless, which is why the tags are compared first.
  EXPECT_EQ(w.rt->transitions().activeCount(w.weapons->tag()), 0u);
  EXPECT_EQ(w.rt->transitions().activeCount(other.tag()), 1u);
  ASSERT_EQ(w.layer->numChildren(), 1u);
  // The other manager's struck weapon still fades and goes at 800 ms.
  for (int i = 0; i < 30 && other.GetTotalWeaponInScreen() > 0; ++i) {
    // The second manager is updated by hand here. The loop stops once its list is empty, and the
    // limit of 30 passes turns a fade that does not finish into a failed check below instead of an
    // endless loop.
    w.rt->tick();
    other.Update();
  }
  EXPECT_EQ(other.GetTotalWeaponInScreen(), 0);
  EXPECT_EQ(w.layer->numChildren(), 0u);
}

TEST(ThrownOwner, AfterCleanNothingOfTheManagerStaysLiveAndItMakesNothing) {
  LogLines logs;
  ThrownWorld w;
  int backs = 0;
  // The last argument is called when the hat is back with its thrower, so backs counts completed
  // returns.
  w.special("VOLKARD", IS_FACING_LEFT, 400, 0, 0, {}, [&] { ++backs; });
  // This puts the hat 300 from its thrower at 400, so the return begun by the strike still has
  // some way to go when clean() comes.
  w.last().view->x = 100;
  w.weapons->HitTarget(1);  // its return is under way
  w.special("ZID CREWLINE", IS_FACING_LEFT, 0, 0, 2);
  w.special("BIG ROLO", IS_FACING_LEFT, 0, 0, 1);
  w.held("DESMOND RIVERTON", 5, IS_FACING_LEFT);
  // Places count from 1 in the order of creation: hat 1, kid 2, safe 3, bowling ball 4.
  w.weapons->HitTarget(4);  // its fade is under way
  w.frame();
  w.weapons->clean();
  EXPECT_TRUE(w.weapons->isCleaned());
  EXPECT_EQ(w.count(), 0);
  EXPECT_EQ(w.layer->numChildren(), 0u);
  EXPECT_EQ(w.rt->transitions().activeCount(w.weapons->tag()), 0u);
  // Sixty further frames give a leftover return or fade time to end, so that a count of zero does
  // not merely mean the check came too early.
  w.frame(60);
  EXPECT_EQ(backs, 0) << "no return callback after clean";
  // Two requests are made so that the check below can tell one message per manager from one
  // message per refused request.
  w.special("DESMOND RIVERTON", IS_FACING_LEFT);
  w.special("DESMOND RIVERTON", IS_FACING_LEFT);
  EXPECT_EQ(w.count(), 0);
  EXPECT_EQ(linesWith(logs, "cleaned: nothing is made"), 1) << "said once";
  w.weapons->clean();  // again: nothing
}

TEST(ThrownOwner, CallbacksOfARemovedObjectReachNothing) {
  ThrownWorld w;
  // A struck weapon's fade, a returning hat and a jumping kid, all removed mid-way.
  w.held("DESMOND RIVERTON", 5, IS_FACING_LEFT);
  w.weapons->HitTarget(1);
  int backs = 0;
  w.special("VOLKARD", IS_FACING_LEFT, 400, 0, 0, {}, [&] { ++backs; });
  // The hat is now 700 from its thrower at 400, which keeps its return running until RemoveAll()
  // cuts it short.
  w.last().view->x = -300;
  w.weapons->HitTarget(2);
  w.special("ZID CREWLINE", IS_FACING_LEFT, 0, 0, 2);
  w.frame();
  // RemoveAll() differs from clean() here: it calls the callback of a hat that is still out, while
  // clean() drops that callback.
  w.weapons->RemoveAll();
  EXPECT_EQ(backs, 1) << "RemoveAll brings the hat back at once";
  // New objects take the old places; nothing of the old ones may mark them.
  w.held("DESMOND RIVERTON", 5, IS_FACING_LEFT, 0, -150);
  w.held("DESMOND RIVERTON", 5, IS_FACING_LEFT, 0, -150);
  w.special("DESMOND RIVERTON", IS_FACING_LEFT, 0, 0);
  // The tick comes first because it runs the transitions, and with them any callback left from the
  // old objects. The marks are read before Update() can act on them. Without the reset of x, 30
  // steps of 50 would carry a weapon 1500 away.
  for (int i = 0; i < 30; ++i) {
    w.rt->tick();
    for (auto& o : w.weapons->weapon) EXPECT_FALSE(o->toRemove) << "frame " << i;
    for (auto& o : w.weapons->weapon) o->view->x = 0;  // keep them on screen
    w.weapons->Update();
  }
  EXPECT_EQ(w.count(), 3);
  // Still 1: the return that RemoveAll() cut short does not report a second time during those 30
  // passes.
  EXPECT_EQ(backs, 1);
}

TEST(ThrownOwner, BadPlacesItemsAndSlotsChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(ThrownWorld&)> act;
    // A piece of the one log line that the bad call must produce.
    const char* logged;
  };
  const Case cases[] = {
      {"a place before the list", [](ThrownWorld& w) { w.weapons->HitTarget(0); }, "no object at place 0"},
      {"a place past the list", [](ThrownWorld& w) { w.weapons->HitTarget(2); }, "no object at place 2"},
      {"reading past the list", [](ThrownWorld& w) { EXPECT_EQ(w.weapons->GetWeapon(-3), nullptr); },
       "no object at place -3"},
      {"an unknown item", [](ThrownWorld& w) { w.special("VOLKARD", IS_FACING_LEFT, 0, 0, 0, "Moon Boots"); },
       "unknown item \"Moon Boots\""},
      {"a slot outside the six", [](ThrownWorld& w) { w.held("VOLKARD", 7, IS_FACING_LEFT); }, "slot 7"},
      {"a character without weapons", [](ThrownWorld& w) { w.held("NOBODY", 1, IS_FACING_LEFT); }, "NOBODY"},
      {"a facing of neither side", [](ThrownWorld& w) { w.special("DESMOND RIVERTON", 2); }, "neither right nor left"},
  };
  // Every case starts from a new world with one flying bowling ball, which serves as the witness
  // that nothing changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThrownWorld w;
    w.held("DESMOND RIVERTON", 5, IS_FACING_LEFT);
    w.frame();
    // The ball and its position are taken before the bad call, so the checks compare the same
    // object before and after it.
    auto& o = w.last();
    const double x = o.x();
    // The capture starts after the setup, so that lines logged while throwing the ball do not
    // count towards the single line expected.
    LogLines logs;
    c.act(w);
    EXPECT_EQ(w.count(), 1);
    EXPECT_EQ(o.x(), x);
    EXPECT_FALSE(o.isHitted);
    EXPECT_EQ(o.animationState, effects::THROW_STATE_FLYING);
    EXPECT_EQ(w.layer->numChildren(), 1u);
    // This has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines.front().find(c.logged), std::string::npos) << logs.lines.front();
  }
}

// ---- The showcase's kids ---------------------------------------------------------------

struct KidsWorld : ThrownWorld {
  // The kids get a group of their own, so its child count is the number of kids on show and
  // nothing else in the layer disturbs it.
  fighter::GroupPtr parent = engine::display::Group::create();
  std::unique_ptr<fighter::KidsDisplay> kids = effects::fighterNeighbours(ui).newKidsDisplay();
  KidsWorld() { layer->insert(parent); }
  // The cast is unchecked: it holds as long as the factory's newKidsDisplay() makes a
  // crewline_kids_display_mode.
  effects::crewline_kids_display_mode& display() { return static_cast<effects::crewline_kids_display_mode&>(*kids); }
  // Moves time on in steps of 1 ms, so that a test can tell 899 ms from 900. The clock advances
  // first, so that the timers, the transitions and the stage then work with the new time. The
  // commas make all four calls the body of the loop.
  void ms(int64_t n) {
    const int64_t end = now() + n;
    while (now() < end) rt->manualClock()->advance(1), rt->timers().step(), rt->transitions().step(),
        rt->stage().update(now());
  }
};

TEST(ThrownKidsDisplay, AKidDropsInLandsRunsAndIsGoneAfter900Ms) {
  KidsWorld w;
  ASSERT_NE(w.kids, nullptr);
  w.kids->CreateKid(90, w.parent, 3);
  ASSERT_EQ(w.display().kids().size(), 1u);
  const auto& kid = *w.display().kids().front();
  // The sprite is kept apart from the kid's record, because the last checks read it after the
  // display has dropped the kid. The kid reference must not be used by then.
  auto sprite = kid.sprite;
  EXPECT_EQ(sprite->parent(), w.parent.get());
  EXPECT_EQ(sprite->x, 90);
  EXPECT_EQ(sprite->y, -180);
  EXPECT_EQ(sprite->xScale, -1);
  EXPECT_EQ(sprite->sequence(), "kidsJump");
  // isIgnore is set while the kid is in the air and cleared when it lands.
  EXPECT_TRUE(kid.isIgnore);
  EXPECT_EQ(kid.indexArray, 1);
  w.ms(420);
  EXPECT_FALSE(kid.isIgnore) << "landed at the jump's end";
  EXPECT_EQ(sprite->sequence(), "kidsRun");
  EXPECT_EQ(sprite->y, -80);
  w.ms(450);
  // 420 + 450 = 870 ms have passed. The kid covers 300 at an even speed in 900 ms, so it has run
  // 290 and stands near 380.
  EXPECT_NEAR(sprite->x, 90 + 300 * 870.0 / 900, 1);
  EXPECT_LT(sprite->alpha, 1);
  w.ms(29);
  EXPECT_EQ(w.display().kids().size(), 1u) << "899 ms";
  w.ms(1);
  EXPECT_EQ(w.display().kids().size(), 0u) << "900 ms";
  EXPECT_EQ(sprite->parent(), nullptr);
  EXPECT_EQ(w.parent->numChildren(), 0u);
}

TEST(ThrownKidsDisplay, OnlyTheNewestKidsFadeTakesTheBatchAway) {
  KidsWorld w;
  // The first kid starts at 0 ms and the second at 100 ms, so their fades end at 900 and 1000 ms.
  // The first therefore stays in the group for 100 ms after its own fade.
  w.kids->CreateKid(90, w.parent, 2);
  w.ms(100);
  w.kids->CreateKid(90, w.parent, 3);
  w.ms(800);
  EXPECT_EQ(w.display().kids().size(), 2u) << "the first fade ends at 900 ms and removes nothing";
  EXPECT_EQ(w.parent->numChildren(), 2u);
  w.ms(99);
  EXPECT_EQ(w.display().kids().size(), 2u);
  w.ms(1);
  EXPECT_EQ(w.display().kids().size(), 0u) << "the second's at 1000 ms removes both";
  EXPECT_EQ(w.parent->numChildren(), 0u);
}

TEST(ThrownKidsDisplay, AMovesKidsAreAllDifferentAndCleanStopsOnlyItsOwn) {
  for (uint64_t seed : {11u, 12u, 13u}) {
    KidsWorld w;
    w.cosmetic.seed(seed);
    std::set<std::string> members;
    // Names are drawn from a bag without putting them back. Seven independent draws from seven
    // names would be all different only about 6 times in 1000, so three seeds that pass are no
    // luck.
    for (int value : {2, 3, 4, 5, 6, 7, 1}) w.kids->CreateKid(90, w.parent, value);
    for (const auto& k : w.display().kids()) members.insert(k->sprite->name);
    EXPECT_EQ(members.size(), 7u) << "seed " << seed;
    EXPECT_TRUE(w.display().bag().words().empty());
    w.kids->CreateKid(90, w.parent, 2);
    // The eighth kid finds the bag empty, so it is filled with seven names again and one is taken,
    // leaving six.
    EXPECT_EQ(w.display().bag().words().size(), 6u) << "the next move draws from all seven again";

    // Another display's kids fade on while this one is cleaned.
    auto other = effects::fighterNeighbours(w.ui).newKidsDisplay();
    other->CreateKid(90, w.parent, 1);
    w.kids->clean();
    EXPECT_TRUE(w.display().kids().empty());
    // Eight kids of the cleaned display are gone, and the one child left belongs to the other
    // display.
    EXPECT_EQ(w.parent->numChildren(), 1u);
    w.ms(900);
    EXPECT_EQ(w.parent->numChildren(), 0u) << "the other display's kid went on its own";
    // A cleaned display still shows the next move's kids.
    w.kids->CreateKid(90, w.parent, 1);
    w.ms(900);
    EXPECT_EQ(w.parent->numChildren(), 0u);
  }
}

// The showcase fighter on the game's own neighbours: its special move's "kids" events show
// five different kids in its group, which run off and are all gone once the last has faded.
TEST(ThrownKidsDisplay, TheShowcaseGroupFighterShowsItsKidsThroughTheGamesFactory) {
  fightertest::World w(1, testsupport::resources());
  w.neighbours = effects::fighterNeighbours(w.ui());
  fighter::FighterOptions showcase;
  showcase.isTrue = true;
  auto f = w.make("ZID CREWLINE", 1, 0, showcase);
  f->SetDirection(IS_FACING_RIGHT);
  std::set<const engine::display::Node*> seen;
  std::set<std::string> members;
  int most = 0;
  for (int frame = 0; frame < 150; ++frame) {
    w.frame();
    // The special move is asked for in frame 5 alone; the other frames ask for idle and let the
    // move play out.
    const int action = frame == 5 ? FW_Constants::ATTACKS.SPECIAL : FW_Constants::ATTACKS.IDLE;
    f->update_2({f->getX(), f->getY(), f->determine_move(FW_Constants::MOVES.IDLE, action, nullptr)});
    f->ClearSpineEvent();
    int kids = 0;
    // The group also holds children that are not kids. rfind with position 0 tests whether the
    // name starts with "kid_".
    for (const auto& child : f->texture->children())
      if (child->name.rfind("kid_", 0) == 0) {
        ++kids;
        // A kid stays for many frames, so its name is collected only when its node is first seen.
        // That way seen counts the kids made, while most keeps the highest number on show in one
        // frame.
        if (seen.insert(child.get()).second) members.insert(child->name);
      }
    most = std::max(most, kids);
  }
  EXPECT_EQ(seen.size(), 5u) << "one kid a \"kids\" event";
  EXPECT_EQ(members.size(), 5u) << "all different";
  EXPECT_GE(most, 2) << "they overlap on screen";
  for (const auto& child : f->texture->children()) EXPECT_NE(child->name.rfind("kid_", 0), 0u) << "all gone";
  f->clean();
}

}  // namespace
