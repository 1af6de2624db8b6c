// Hit splashes: the choice from the hit alone (a table over every branch and special row),
// then what each kind shows and for how long, the pops' timing and mirroring, and confetti.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "FW_Modules/FW_Audio.h"
#include "effects/fight_effect.h"
#include "effects_fixture.h"
#include "engine/display/sprite.h"

namespace {

using effects::fight_effect;
using effects::SplashHit;
using effects::SplashPlan;
using effectstest::EffectsWorld;
namespace d = engine::display;

const weapon_data::WeaponRecord* weapon(int id) { return weapon_data::weaponById(id); }

// Turns a plan into one line that the table can compare. Parts that are not set print nothing, so
// an expected string also states what must be absent: "Explosion@100,50 sfx8" means no scale,
// hold, fade or pieces.
std::string describe(const SplashPlan& p) {
  // Indexed by the numeric value of the kind, so the names must stay in the enum's order; a kind
  // added without a name here would read past the end.
  static const char* names[] = {"Powder", "Explosion", "SpecialHit", "Guard", "Glass", "Extinguisher",
                                "Potion", "Impact",    "Hit",        "Sledge", "Saber", "Sword"};
  std::ostringstream o;
  o << names[int(p.kind)] << "@" << p.x << "," << p.y;
  if (p.targetScale) o << " scale" << *p.targetScale;
  if (p.delayDissapear) o << " hold" << *p.delayDissapear;
  if (p.disappearTime) o << " out" << *p.disappearTime;
  if (p.baseAlpha) o << " alpha" << *p.baseAlpha;
  // Pieces and rotation are plain numbers, so 0 counts as not set, whereas the optional values
  // above would print even a 0.
  if (p.pieces) o << " " << p.pieces << "x" << p.scaleMin << "-" << p.scaleMax;
  if (p.rotation) o << " turn" << p.rotation;
  for (int s : p.sounds) o << " sfx" << s;
  // Keeps what follows the last slash. With no slash, rfind gives npos, adding 1 wraps to 0, and
  // the whole name is kept.
  for (const auto& f : p.soundFiles) o << " " << f.substr(f.rfind('/') + 1);
  return o.str();
}

// Keeps the order of the plans, so a case fails if the right splashes come in the wrong order.
// Confetti is left out and checked separately.
std::vector<std::string> choose(const SplashHit& h) {
  std::vector<std::string> out;
  for (const auto& p : effects::chooseSplashes(h).splashes) out.push_back(describe(p));
  return out;
}

TEST(SplashChoice, FollowsTheHitsKindAndWeapon) {
  // Two records made by hand: one lists a kind the chooser does not know before one it knows, the
  // other lists none. The cases point at them, so they must live as long as the table.
  weapon_data::WeaponRecord glitter;
  glitter.NAME = "Glitter";
  glitter.EFFECT = {"glitter", "explode"};
  weapon_data::WeaponRecord plain;
  plain.NAME = "Brick";
  struct Case {
    const char* what;
    SplashHit hit;
    std::vector<std::string> splashes;
  };
  // Starts from a bare-handed hit at 100,50 with the street at 400, then applies the row's edit,
  // so each row names only what differs.
  auto hit = [](auto edit) {
    SplashHit h;
    h.x = 100;
    h.y = 50;
    h.streetY = 400;
    edit(h);
    return h;
  };
  // Direction 1 faces left and turns the sideways offsets round: the saber stands 50 from the hit,
  // at 150 or 50, and the impact 120 behind it, at -20 or 220. The sledgehammer ignores the hit's
  // height and stands 30 above the street line, 400 - 30 = 370.
  const Case cases[] = {
      {"bare hand", hit([](SplashHit&) {}), {"Hit@100,50 scale0.6 out40"}},
      {"heavy bare hand", hit([](SplashHit& h) { h.isHeavySplash = true; }), {"Hit@100,50"}},
      {"final blow", hit([](SplashHit& h) { h.isFinalHit = true; }), {"Hit@100,50 scale0.6 out40 alpha0.4"}},
      {"blocked bare hand", hit([](SplashHit& h) { h.isBlocked = true; }), {"Guard@100,50"}},
      {"blocked bat", hit([](SplashHit& h) { h.isBlocked = true, h.heldWeapon = weapon(2); }),
       {"Hit@100,50 scale0.6 out40"}},
      {"held grenade", hit([](SplashHit& h) { h.heldWeapon = weapon(6); }),
       {"Explosion@100,50 sfx8", "Hit@100,50 scale0.6 out40"}},
      {"light saber", hit([](SplashHit& h) { h.heldWeapon = weapon(37); }), {"Saber@150,50 scale1.5 out40 alpha0.6"}},
      {"light saber, facing left, final",
       hit([](SplashHit& h) { h.heldWeapon = weapon(37), h.direction = 1, h.isFinalHit = true; }),
       {"Saber@50,50 scale1.5 out40 alpha0.4", }},
      {"katana", hit([](SplashHit& h) { h.heldWeapon = weapon(49); }),
       {"Sword@200,-280 turn80", "Hit@100,50 scale0.6 out40"}},
      {"katana facing left", hit([](SplashHit& h) { h.heldWeapon = weapon(49), h.direction = 1; }),
       {"Sword@0,-280 turn100", "Hit@100,50 scale0.6 out40"}},
      {"sledgehammer", hit([](SplashHit& h) { h.heldWeapon = weapon(25); }),
       {"Sledge@100,370", "Hit@100,50 scale0.6 out40"}},
      {"thrown bottle, blocked", hit([](SplashHit& h) { h.thrownWeapon = weapon(1), h.isBlocked = true; }),
       {"Glass@100,50 10x1-4 sfx19"}},
      {"thrown flower pot", hit([](SplashHit& h) { h.thrownWeapon = weapon(46); }),
       {"Glass@100,50 40x5-10 sfx19 Break_Stones.mp3"}},
      {"thrown extinguisher", hit([](SplashHit& h) { h.thrownWeapon = weapon(51); }),
       {"Extinguisher@100,50 10x7-10 Break_Stones.mp3"}},
      {"thrown samovar", hit([](SplashHit& h) { h.thrownWeapon = weapon(45); }),
       {"Powder@100,50 scale1 hold200 out200"}},
      {"thrown perfume", hit([](SplashHit& h) { h.thrownWeapon = weapon(47); }), {"Potion@100,50"}},
      {"thrown grenade", hit([](SplashHit& h) { h.thrownWeapon = weapon(6); }), {"Explosion@100,50 sfx8"}},
      {"thrown without kinds", hit([&](SplashHit& h) { h.thrownWeapon = &plain; }), {"Impact@-20,50 scale2.5 out200"}},
      {"thrown without kinds, facing left", hit([&](SplashHit& h) { h.thrownWeapon = &plain, h.direction = 1; }),
       {"Impact@220,50 scale2.5 out200"}},
      {"an unknown kind shows nothing, the rest still show", hit([&](SplashHit& h) { h.thrownWeapon = &glitter; }),
       {"Explosion@100,50 sfx8"}},
      {"OTIS KAYE", hit([](SplashHit& h) { h.specialOwner = "OTIS KAYE", h.isBlocked = true; }),
       {"Powder@100,50 scale1.7 hold500 out200"}},
      {"DESMOND RIVERTON", hit([](SplashHit& h) { h.specialOwner = "DESMOND RIVERTON"; }), {"Explosion@100,30 sfx8"}},
      {"TONY ZID HEADLINE", hit([](SplashHit& h) { h.specialOwner = "TONY ZID HEADLINE"; }), {"Explosion@100,0 sfx8"}},
      {"GIGGLE CLIP CHAMP", hit([](SplashHit& h) { h.specialOwner = "GIGGLE CLIP CHAMP"; }),
       {"Explosion@100,-150 sfx8"}},
      {"any other special", hit([](SplashHit& h) { h.specialOwner = "ZORBO", h.thrownWeapon = weapon(1); }),
       {"SpecialHit@100,50"}},
      {"ZID CREWLINE, full damage", hit([](SplashHit& h) { h.specialOwner = "ZID CREWLINE", h.isFullSpecial = true; }),
       {"SpecialHit@100,50 Crewline_BigBoom.mp3"}},
      {"ZID CREWLINE, a later kid", hit([](SplashHit& h) { h.specialOwner = "ZID CREWLINE"; }),
       {"SpecialHit@100,50 Crewline_littlepop.mp3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(choose(c.hit), c.splashes) << c.what;

  SplashHit party;
  party.partyMode = true;
  EXPECT_TRUE(effects::chooseSplashes(party).confetti);
  party.layerName = "character_display";
  EXPECT_FALSE(effects::chooseSplashes(party).confetti) << "never in the showcase";
  EXPECT_FALSE(effects::chooseSplashes(SplashHit{}).confetti);
}

// A world and the effects under test. The world is declared first because the effects are built
// from its ui, and members are initialised in order of declaration.
struct SplashRig {
  EffectsWorld w;
  fight_effect fx{w.ui};
  // Fixes the layer and leaves the last three flags false, so tests vary only the weapon, block,
  // facing, owner and place. A test that needs a flag calls ShowSplashEffect itself.
  void splash(const weapon_data::WeaponRecord* held, bool blocked, int direction, const std::string& owner = "",
              const weapon_data::WeaponRecord* thrown = nullptr, double x = 0, double y = 0) {
    fx.ShowSplashEffect(x, y, held, blocked, 1, w.layer, direction, owner, thrown, false, false, false);
  }
  // The newest child of the layer, so take it right after the splash and before another is added.
  // The layer must not be empty.
  d::NodePtr last() const { return w.layer->children().back(); }
};

TEST(SplashPops, AppearGrowAndFadeOnTimeThreeTimesSlowerWhileThePictureIsTaken) {
  struct Case {
    bool picture;
    int thrown;  // 0: a blocked bare hand (the guard pop)
    int64_t fullAlpha, fullSize, gone;
    double scale;
  };
  // The times are ms since the splash. The guard is opaque at 50, full size at 100 and gone at
  // 150, and the picture mode triples all three. The impact's own fade is added unscaled: 100 +
  // 200 = 300, and 300 + 200 = 500.
  const Case cases[] = {
      {false, 0, 50, 100, 150, 1},
      {true, 0, 150, 300, 450, 1},
      {false, 3, 50, 100, 300, 2.5},   // the impact pop sets its own 200 ms fade-out
      {true, 3, 150, 300, 500, 2.5},   // which picture mode does not slow
  };
  for (const auto& c : cases) {
    SplashRig r;
    r.w.hub.gameOverTakingPicture = c.picture;
    weapon_data::WeaponRecord vase = *weapon(3);
    r.splash(nullptr, c.thrown == 0, 0, "", c.thrown ? &vase : nullptr);
    // Holding the pop keeps it alive after it leaves the layer, so its parent can still be asked
    // at the end.
    auto pop = r.last();
    EXPECT_DOUBLE_EQ(pop->anchorX, 0.25);
    EXPECT_DOUBLE_EQ(pop->xScale, 0.3);
    r.w.step(c.fullAlpha);
    EXPECT_DOUBLE_EQ(pop->alpha, 1);
    r.w.step(c.fullSize - c.fullAlpha);
    EXPECT_DOUBLE_EQ(pop->xScale, c.scale);
    // Stops 1 ms short of the end, when the pop must still be attached; the next single ms must
    // remove it. For the plain guard that is a step of 49, then 1.
    r.w.step(c.gone - c.fullSize - 1);
    EXPECT_TRUE(pop->parent());
    r.w.step(1);
    EXPECT_FALSE(pop->parent()) << "gone at " << c.gone;
  }
}

TEST(SplashPops, AnAttackerFacingLeftGetsTheMirrorImageAtEveryMoment) {
  // Two worlds stepped alike, so both pops are at the same age at each comparison. Only the sign
  // of the horizontal scale may differ; position, height and alpha must match from 0 to 70 ms.
  SplashRig right, left;
  right.splash(nullptr, false, 0, "", nullptr, 100, 30);
  left.splash(nullptr, false, 1, "", nullptr, 100, 30);
  auto a = right.last(), b = left.last();
  for (int t = 0; t < 8; ++t) {
    EXPECT_DOUBLE_EQ(a->xScale, -b->xScale);
    EXPECT_DOUBLE_EQ(a->yScale, b->yScale);
    EXPECT_DOUBLE_EQ(a->alpha, b->alpha);
    EXPECT_DOUBLE_EQ(a->x, b->x);
    right.w.step(10);
    left.w.step(10);
  }
}

TEST(SplashKinds, EachLivesItsOwnTime) {
  struct Case {
    const char* what;
    int held, thrown;
    std::string owner;
    int64_t gone;
  };
  // The powder pop's time follows from its plan: 100 ms to reach full size, 500 held and 200
  // fading make 800.
  const Case cases[] = {
      {"explosion", 0, 6, "", 450},
      {"potion cloud (the steps: ten pictures 20 ms apart, 300 ms each)", 0, 47, "", 500},
      {"sledgehammer", 25, 0, "", 200},
      {"sword streak", 49, 0, "", 130},
      {"powder pop", 0, 0, "OTIS KAYE", 800},
  };
  for (const auto& c : cases) {
    SplashRig r;
    r.w.hub.streetY = 300;
    r.splash(c.held ? weapon(c.held) : nullptr, false, 0, c.owner, c.thrown ? weapon(c.thrown) : nullptr, 10, -50);
    // A held weapon such as the sledgehammer adds an ordinary hit pop after its own splash, so the
    // kind under test is the first child, not the last.
    auto first = r.w.layer->child(0);
    const size_t listed = r.fx.splashList().size();
    // Leaves 2 ms of room on either side: still attached at gone - 2, detached by gone + 2.
    r.w.step(c.gone - 2);
    EXPECT_TRUE(first->parent()) << c.what;
    r.w.step(4);
    EXPECT_FALSE(first->parent()) << c.what << " gone at " << c.gone;
    EXPECT_EQ(r.fx.splashList().size(), listed) << "a finished splash keeps its place in the list";
    // Entries are numbered from 1, one more than their place in the list.
    EXPECT_EQ(r.fx.splashList()[0].index, 1);
  }
}

TEST(SplashKinds, TheSledgehammerStandsOnTheStreetLineFromScale06) {
  SplashRig r;
  r.w.hub.streetY = 420;
  // The hit is at height -300, yet the hammer takes its y from the street, 420 - 30 = 390; only
  // the x comes from the hit.
  r.splash(weapon(25), false, 0, "", nullptr, 70, -300);
  auto hammer = r.w.layer->child(0);
  EXPECT_DOUBLE_EQ(hammer->y, 390);
  EXPECT_DOUBLE_EQ(hammer->x, 70);
  EXPECT_DOUBLE_EQ(hammer->anchorY, 1);
  EXPECT_DOUBLE_EQ(hammer->xScale, 0.6);
  // Still 10 ms before the hammer goes, so its slide can be read while it is on the layer.
  r.w.step(190);
  EXPECT_GT(hammer->y, 390) << "sliding down as it fades";
}

TEST(SplashKinds, AnExplosionPlaysItsSoundAndBigGlassBothOfItsSounds) {
  SplashRig r;
  r.splash(nullptr, false, 0, "", weapon(6));
  EXPECT_EQ(r.w.plays("Grenade.mp3"), 1);
  // Taken before the next splash, which would become the last child. The cast also proves that the
  // explosion is an animated sprite and not a still picture.
  auto boom = std::dynamic_pointer_cast<d::Sprite>(r.last());
  ASSERT_TRUE(boom);
  EXPECT_DOUBLE_EQ(boom->xScale, 1.7);
  r.splash(nullptr, false, 0, "", weapon(46));
  EXPECT_EQ(r.w.plays("Bottle_Smash.mp3"), 1);
  EXPECT_EQ(r.w.plays("Break_Stones.mp3"), 1);
  // The same owner twice: the helper leaves the full-damage flag false and gives the small pop,
  // while the direct call sets it and gives the big boom. Each must play exactly once.
  r.splash(nullptr, false, 0, "ZID CREWLINE");
  r.fx.ShowSplashEffect(0, 0, nullptr, false, 1, r.w.layer, 0, "ZID CREWLINE", nullptr, false, true, false);
  EXPECT_EQ(r.w.plays("Crewline_littlepop.mp3"), 1);
  EXPECT_EQ(r.w.plays("Crewline_BigBoom.mp3"), 1);
}

TEST(SplashKinds, DebrisFliesOnInTheAttackersFacingFallsOutAndGoes) {
  for (int direction : {0, 1}) {
    SplashRig r;
    r.splash(nullptr, false, direction, "", weapon(46), 0, 0);  // big glass: 40 pieces
    ASSERT_EQ(r.fx.splashList().size(), 1u);
    // A reference into the list, usable here because no further splash is added that could move
    // the entries.
    const auto& e = r.fx.splashList()[0];
    EXPECT_EQ(e.target, 40);
    auto group = std::static_pointer_cast<d::Group>(r.w.layer->child(0));
    for (const auto& p : e.pieces) {
      EXPECT_EQ(p.moveX > 0, direction == 0);
      EXPECT_LT(p.moveY, 0) << "thrown up first";
      EXPECT_GE(p.picture.lock()->xScale, 0.5);
    }
    // Both values are read before the first Update, which changes the piece's speed and place.
    const double moveY0 = e.pieces[0].moveY;
    const double y0 = e.pieces[0].picture.lock()->y;
    r.fx.Update();
    r.fx.Update();
    // A piece moves first and then gains speed. Starting at -20 it moves -20, then -17, which is
    // -37 in two frames, or 2 * -20 + 3.
    EXPECT_DOUBLE_EQ(e.pieces[0].picture.lock()->y, y0 + 2 * moveY0 + 3) << "gravity adds 3 a frame";
    int frames = 2;
    // The cap of 200 frames ends the loop if a piece never finishes, and the checks below then
    // fail.
    while (r.fx.splashList()[0].isNeedUpdateMovement && frames < 200) {
      r.fx.Update();
      ++frames;
    }
    EXPECT_FALSE(r.fx.splashList()[0].isNeedUpdateMovement);
    // The count of finished pieces has reached the target, which is what ends the movement.
    EXPECT_EQ(r.fx.splashList()[0].count, 40);
    EXPECT_FALSE(group->parent()) << "every piece fell below twice the screen height";
  }
}

// Debris keeps falling, frame by frame, while the match's list grows with other splashes
// (pops and more debris), and each debris entry ends in its own place.
TEST(SplashKinds, DebrisFallsOnWhileOtherSplashesJoinTheList) {
  SplashRig r;
  r.splash(nullptr, false, 0, "", weapon(46), 0, 0);  // big glass: 40 pieces
  auto firstGroup = std::static_pointer_cast<d::Group>(r.w.layer->child(0));
  // A copy, not a reference: the splashes added below can make the list reallocate and move its
  // entries. The copy keeps the starting speed and a weak link to the picture.
  const auto firstPiece = r.fx.splashList()[0].pieces[0];
  const double y0 = firstPiece.picture.lock()->y, moveY0 = firstPiece.moveY;
  // Frame by frame: a pop, a second debris splash, more pops.
  const char* joins[] = {"pop", "debris", "pop", "pop", "", "debris", "pop"};
  int frames = 0;
  // One join and one Update a frame; the empty entry is a frame in which nothing joins.
  for (const char* j : joins) {
    if (std::string(j) == "pop") r.splash(nullptr, true, 0, "", nullptr, 5, 5);
    if (std::string(j) == "debris") r.splash(nullptr, false, 1, "", weapon(1), 0, 0);  // small glass: 10
    r.fx.Update();
    ++frames;
    auto piece = firstPiece.picture.lock();
    // Once a piece is hidden its fall is over, so the formula no longer has to hold.
    if (piece->isVisible) {
      // The speed grows by 3 after each move, so n frames add 3 * (0 + 1 + ... + (n - 1)) to n
      // times the first speed. At frame 3 that is 3 * moveY0 + 9.
      EXPECT_DOUBLE_EQ(piece->y, y0 + frames * moveY0 + 3.0 * frames * (frames - 1) / 2) << "frame " << frames;
    }
  }
  const auto& list = r.fx.splashList();
  // The first glass, four pops and two more debris splashes.
  ASSERT_EQ(list.size(), 7u);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].index, int(i) + 1);
  std::vector<size_t> debris;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].target > 0) debris.push_back(i);
  // Only debris has a target above 0. The places follow from the joins: the first glass at 0, then
  // pop, debris at 2, two pops, debris at 5 and a last pop.
  ASSERT_EQ(debris, (std::vector<size_t>{0, 2, 5}));
  while (frames < 300 && std::any_of(list.begin(), list.end(), [](const auto& e) { return e.isNeedUpdateMovement; })) {
    r.fx.Update();
    ++frames;
  }
  for (size_t i : debris) {
    EXPECT_FALSE(list[i].isNeedUpdateMovement) << i;
    EXPECT_EQ(list[i].count, list[i].target) << i;
    // Gone means either that the node no longer exists or that it lives on without a parent.
    EXPECT_FALSE(list[i].node.lock() && list[i].node.lock()->parent()) << i;
  }
  EXPECT_FALSE(firstGroup->parent());
  EXPECT_EQ(list.size(), 7u) << "finished splashes keep their places";
}

TEST(SplashKinds, PartyModeBurstsConfettiExceptInTheShowcase) {
  SplashRig r;
  r.w.hub.isPartyMode = true;
  r.splash(nullptr, false, 0);
  EXPECT_EQ(r.fx.confettiCount(), 60);
  // A second fight_effect, so its confetti count does not include the 60 pieces of the first.
  fight_effect showcase(r.w.ui);
  auto group = d::Group::create();
  group->name = "character_display";
  showcase.ShowSplashEffect(r.w.c().ScreenWidth / 2 - 100, -40, nullptr, false, 1, group, 0, "GIGGLE CLIP CHAMP",
                            nullptr, false, false, false);
  EXPECT_EQ(showcase.confettiCount(), 0);
  EXPECT_EQ(group->numChildren(), 1u) << "only its explosion";
  // This owner's explosion sits 200 above the hit, in the showcase as in a fight: -40 - 200 =
  // -240.
  EXPECT_DOUBLE_EQ(group->child(0)->y, -240);
  r.w.hub.isPartyMode = false;
  // Fresh effects again, so a count of 0 shows that this hit threw no confetti once party mode was
  // off.
  fight_effect fight(r.w.ui);
  fight.ShowSplashEffect(0, 0, nullptr, false, 1, r.w.layer, 0, "", nullptr, false, false, false);
  EXPECT_EQ(fight.confettiCount(), 0) << "no confetti outside party mode";
}

}  // namespace
