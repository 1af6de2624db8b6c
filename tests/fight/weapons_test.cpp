// Weapons in the fight by touches: a weapon slot puts the weapon in hand, Punch throws or
// swings it. A thrown weapon leaves from the hand and the slots come back at once; a weapon
// of three swings empties the hand after the third; VOLKARD's hat leaves his head with his
// special move and comes back to it. The same by input scripts of keys and touches on the
// game from saved records: ZORBO owning one thrown weapon and one of three swings takes each
// from the top bar's first place and uses it, each spent from the file at once; VOLKARD fills
// his bar by punches and kicks and sends his hat out.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "effects/throwing_weapon.h"
#include "effects/weapon_data.h"
#include "fighter/fighter_skeleton_adapter.h"
#include "flow_fixture.h"
#include "scripted_game.h"

namespace fs = std::filesystem;

namespace {

using namespace FW_Constants;
using fighttest::ScriptedGame;
using fighttest::FightWorld;
using fighttest::kAllTutorials;

// The first slot of `id`'s list whose weapon is thrown (or swung: hits > 0).
int slotWith(const std::string& id, bool swung) {
  for (int slot = 1; slot <= 6; ++slot) {
    const auto* w = weapon_data::getWeaponForChar(id, slot);
    if (w && bool(w->HIT_COUNT) == swung && (!swung || *w->HIT_COUNT == 3)) return slot;
  }
  return 0;
}

const controls::overlay_game_info::Slot* slotButton(fight::game& g, int slot) {
  for (const auto& s : g.topBar()->slots())
    if (s.slot == slot) return &s;
  return nullptr;
}

// Side 1 with one weapon of `slot` owned, in play, side 2 standing at `x2`.
fight::game& armed(FightWorld& w, const std::string& id, int slot, double x2 = 300) {
  auto& g = w.start(id, 3, kAllTutorials, 0, "TEDDY QUILL");
  w.hub->saveFile.setWeaponCount(weapon_data::getWeaponForChar(id, slot)->FRAME_INDEX, 1);
  g.commandSources[2] = fighttest::stand();
  EXPECT_TRUE(w.toPlay());
  g.RefreshWeaponSlots();
  fighttest::place(g, -200, x2);
  w.frames(10);
  return g;
}

std::string hatOn(fighter::player& p) {
  auto& skeleton = static_cast<fighter::SkeletonAdapter&>(*p.playerSpine).wrapper().skeleton();
  const auto* slot = skeleton.findSlot("chara38_18");
  return slot ? slot->attachmentKey : "(no slot)";
}

int weaponId(const std::string& id, int slot) { return weapon_data::getWeaponForChar(id, slot)->FRAME_INDEX; }

// A record at match 1 owning one of each weapon of `slots` and nothing else.
void writeRecord(const fs::path& docs, const std::string& who, const std::vector<int>& slots) {
  fighttest::writeRecord(docs, who, 1, [&](SavedRecord& r) {
    for (auto& n : r.weapondata) n = 0;
    for (int slot : slots) r.setWeaponCount(weaponId(who, slot), 1);
  });
}

}  // namespace

TEST(WeaponsInTheFight, AThrownWeaponLeavesFromTheHandAndTheSlotsComeBackAtOnce) {
  FightWorld w;
  const int slot = slotWith("ZORBO", false);
  ASSERT_GT(slot, 0);
  auto& g = armed(w, "ZORBO", slot);
  const auto* button = slotButton(g, slot);
  ASSERT_TRUE(button && button->group->isVisible);
  flowtest::tap(w, *button->button);
  ASSERT_TRUE(w.until([&] { return g.players[1]->activeWeapon == slot; }, 20)) << "in hand";
  EXPECT_EQ(w.hub->saveFile.weaponCount(weapon_data::getWeaponForChar("ZORBO", slot)->FRAME_INDEX), 0)
      << "spent from the saved count";
  // Where the hand holds it in the tick it lets go.
  std::optional<fighter::WeaponDetail> hand;
  g.traceStep = [&](const char* step) {
    if (std::string(step) == "11 weapons 1" && g.players[1]->isThrowing) hand = g.players[1]->GetHoldingWeaponData();
  };
  flowtest::tap(w, *g.controls()->punchButton());
  ASSERT_TRUE(w.until([&] { return g.thrownOnScreen(1) > 0; }, 40));
  g.traceStep = nullptr;
  ASSERT_TRUE(hand);
  const auto* object = g.throwingWeapons[1]->GetWeapon(1);
  ASSERT_TRUE(object);
  // Made at the hand and moved one step since.
  EXPECT_NEAR(object->x(), hand->x + object->moveX, std::abs(object->moveX) + 1);
  EXPECT_NEAR(object->viewY(), hand->y, std::abs(object->moveY) + 30);
  EXPECT_EQ(g.players[1]->activeWeapon, 0) << "the hand is empty";
  EXPECT_TRUE(g.topBar()->slotRow()->isVisible) << "the slots are back";
  const double health = g.players[2]->health;
  ASSERT_TRUE(w.until([&] { return g.players[2]->health < health; }, 60)) << "it strikes";
  ASSERT_TRUE(w.until([&] { return g.thrownOnScreen(1) == 0; }, 60)) << "and is gone";
}

TEST(WeaponsInTheFight, AWeaponOfThreeSwingsLeavesTheHandAfterTheThird) {
  FightWorld w;
  const int slot = slotWith("ZORBO", true);
  ASSERT_GT(slot, 0);
  auto& g = armed(w, "ZORBO", slot, -60);
  flowtest::tap(w, *slotButton(g, slot)->button);
  ASSERT_TRUE(w.until([&] { return g.players[1]->activeWeapon == slot; }, 20));
  EXPECT_EQ(g.players[1]->weaponUsedCount, 3);
  for (int swing = 1; swing <= 3; ++swing) {
    SCOPED_TRACE(swing);
    EXPECT_EQ(g.players[1]->activeWeapon, slot) << "still in hand before swing " << swing;
    fighttest::place(g, -200, -60);
    flowtest::tap(w, *g.controls()->punchButton());
    ASSERT_TRUE(w.until([&] { return g.players[1]->lastAnimationState == "Swing"; }, 20));
    ASSERT_TRUE(w.until([&] { return g.players[1]->lastAnimationState != "Swing"; }, 60));
    w.frames(3);
  }
  EXPECT_EQ(g.players[1]->activeWeapon, 0) << "used up";
  EXPECT_EQ(g.players[1]->weaponUsedCount, -1);
  EXPECT_EQ(g.thrownOnScreen(1), 0) << "a swung weapon is not thrown";
}

TEST(WeaponsInTheFight, VolkardsHatLeavesHisHeadAndComesBackToIt) {
  FightWorld w;
  auto& g = w.start("VOLKARD", 3, kAllTutorials, 0, "TEDDY QUILL");
  g.commandSources[2] = fighttest::stand();
  ASSERT_TRUE(w.toPlay());
  fighttest::place(g, -300, 200);
  ASSERT_EQ(hatOn(*g.players[1]), "chara38_18");
  g.UpdatePlayerRage(1, RAGE.MAX);
  flowtest::tap(w, *g.controls()->specialButton());
  ASSERT_TRUE(w.until([&] { return g.thrownOnScreen(1) > 0; }, 300));
  EXPECT_EQ(hatOn(*g.players[1]), "") << "off his head while it flies";
  ASSERT_TRUE(w.until([&] { return g.thrownOnScreen(1) == 0; }, 200));
  EXPECT_EQ(hatOn(*g.players[1]), "chara38_18") << "back on his head";
}

TEST(WeaponScripts, AThrownWeaponLeavesFromTheHandThenAWeaponOfThreeSwingsEmptiesItAfterTheThird) {
  const std::string who = "ZORBO";
  const int thrown = slotWith(who, false), swung = slotWith(who, true);
  ASSERT_GT(thrown, 0);
  ASSERT_GT(swung, thrown) << "the script takes the thrown weapon first, from the first place";
  const fs::path docs = testsupport::freshDir("weapon_scripts");
  writeRecord(docs, who, {thrown, swung});
  ScriptedGame s(docs, "fight_weapons");
  ASSERT_TRUE(s.toPlay());
  fight::game& g = *s.fight();
  fighter::player& p = *g.players[1];
  // The first place holds the thrown weapon: in hand, spent from the file at once.
  ASSERT_TRUE(s.until([&] { return p.activeWeapon == thrown; }, 300));
  EXPECT_EQ(fighttest::savedRecord(docs)["weapondata"][weaponId(who, thrown) - 1], 0);
  // Punch throws it: the object is made and the hand is empty the same tick.
  ASSERT_TRUE(s.until([&] { return g.thrownOnScreen(1) > 0; }, 120));
  EXPECT_EQ(p.activeWeapon, 0) << "it left the hand";
  EXPECT_EQ(g.throwingWeapons[1]->GetWeapon(1)->name.rfind("weapon_", 0), 0u);
  // The swung weapon has moved up to the first place: taken, then three swings.
  ASSERT_TRUE(s.until([&] { return p.activeWeapon == swung; }, 300));
  EXPECT_EQ(fighttest::savedRecord(docs)["weapondata"][weaponId(who, swung) - 1], 0);
  int swings = 0, objects = g.thrownOnScreen(1);
  bool swinging = false, made = false;
  ASSERT_TRUE(s.until(
      [&] {
        const bool now = p.lastAnimationState == "Swing";
        if (now && !swinging) ++swings;
        swinging = now;
        made = made || g.thrownOnScreen(1) > objects;
        objects = g.thrownOnScreen(1);
        if (swings < 3) {
          EXPECT_EQ(p.activeWeapon, swung) << "still in hand at swing " << swings;
        }
        return p.activeWeapon == 0;
      },
      600));
  EXPECT_EQ(swings, 3);
  EXPECT_FALSE(made) << "a swung weapon is not thrown";
  s.until([] { return false; }, 90);
  EXPECT_EQ(p.activeWeapon, 0) << "nothing more to take";
}

TEST(WeaponScripts, VolkardsHatLeavesHisHeadWithHisSpecialMoveAndComesBack) {
  const fs::path docs = testsupport::freshDir("hat_script");
  writeRecord(docs, "VOLKARD", {});
  ScriptedGame s(docs, "fight_hat");
  ASSERT_TRUE(s.toPlay());
  fight::game& g = *s.fight();
  ASSERT_EQ(hatOn(*g.players[1]), "chara38_18");
  ASSERT_TRUE(s.until([&] { return g.thrownOnScreen(1) > 0; }, 3000)) << "the bar fills and Special sends the hat";
  EXPECT_EQ(hatOn(*g.players[1]), "") << "off his head while it flies";
  ASSERT_TRUE(s.until([&] { return g.thrownOnScreen(1) == 0; }, 300));
  EXPECT_EQ(hatOn(*g.players[1]), "chara38_18") << "back on his head";
}
