#include <gtest/gtest.h>

#include <set>

#include "FW_Modules/FW_Constants.h"
#include "spine-data/Code/character_rules.h"

namespace {
using namespace FW_Constants;

// The first match (APPEAR_STAGE) that pays a weapon.
int firstWeaponPrizeMatch() {
  for (int n = 1; n <= MAX_OPPONENT_TO_BEAT; ++n)
    for (const auto& e : opponentBonus(n).WEAPON_PRIZE)
      if (e._type != STREET_CRED_PRIZE && e.total > 0) return n;
  return MAX_OPPONENT_TO_BEAT + 1;
}
}  // namespace

TEST(Lessons, TheShopLessonStandsAtItsOwnMatchAndEveryStepOfTheFirstTwoCanEnd) {
  const auto& lessons = TUTORIAL();
  const int shop = shopTutorialIndex();
  ASSERT_GT(shop, 0);
  EXPECT_EQ(lessons[size_t(shop - 1)].APPEAR_STAGE, shop) << "its position is its match";
  const std::set<std::string> buttons{"Pause_Button", "Equip_Button", "StreetCredit_Button"};
  for (int lesson : {1, shop}) {
    const auto& steps = lessons[size_t(lesson - 1)].MOVEMENT_LIST;
    for (size_t i = 0; i < steps.size(); ++i) {
      const auto& s = steps[i];
      SCOPED_TRACE(testing::Message() << "lesson " << lesson << " step " << i + 1);
      // No Next in these two lessons: each step needs a rule it can meet.
      bool ends = s.DONE || s.NEED_TO_BACK_TO_GAME || (s.FREEZING_TUTORIAL && !s.NEED_TO_CLICK_BUTTON);
      if (s.NEED_TO_MOVE) ends |= s.TARGET_DISTANCE > 0;
      if (s.NEED_TO_FINISH_ANIMATION || s.NEED_TO_HIT_OPPONENT) {
        EXPECT_FALSE(s.TARGET_MOVE.empty());
        for (const auto& m : s.TARGET_MOVE) EXPECT_TRUE(character_rules::hasRule(m)) << m << " is a fighter's state";
        ends |= !s.TARGET_MOVE.empty();
      }
      if (s.NEED_TO_CLICK_BUTTON) {
        EXPECT_TRUE(buttons.count(*s.NEED_TO_CLICK_BUTTON)) << *s.NEED_TO_CLICK_BUTTON;
        ends |= buttons.count(*s.NEED_TO_CLICK_BUTTON) > 0;
      }
      if (s.NEED_TO_CHOOSE_WEAPON) {
        EXPECT_EQ(*s.NEED_TO_CHOOSE_WEAPON, "any");
        EXPECT_GT(lessons[size_t(lesson - 1)].APPEAR_STAGE, firstWeaponPrizeMatch())
            << "a weapon to choose has been won before";
        ends = true;
      }
      EXPECT_TRUE(ends);
    }
  }
}

TEST(Lessons, FullRageOnlyWhereTheRageGateLetsItPass) {
  // Rage gains wait for lastTutorialIndex to reach the shop lesson's match, but for that
  // match's full-rage steps; a later lesson is only reached by winning that match.
  const auto& lessons = TUTORIAL();
  const int shop = shopTutorialIndex();
  for (size_t i = 0; i < lessons.size(); ++i)
    for (const auto& s : lessons[i].MOVEMENT_LIST)
      if (s.FULL_RAGE) {
        EXPECT_GE(lessons[i].APPEAR_STAGE, shop) << "lesson " << i + 1;
        EXPECT_EQ(s.TARGET_MOVE.front(), "Special-Attack") << "the Special button works in this step";
      }
}
