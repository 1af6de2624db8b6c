#include <gtest/gtest.h>

#include <set>

#include "FW_Modules/FW_Constants.h"

namespace C = FW_Constants;

TEST(Constants, ActionCodesAreDistinctAndNeverNoAction) {
  std::set<int> codes;
  for (const auto& [name, code] : C::ATTACK_NAMES) {
    EXPECT_GT(code, C::NO_ACTION) << name;
    EXPECT_TRUE(codes.insert(code).second) << "duplicate code for " << name;
    EXPECT_EQ(C::attackCode(name), code);
  }
  EXPECT_EQ(C::ATTACKS.PUNCH, 2);
  EXPECT_FALSE(C::attackCode("HADOUKEN").has_value());
}

TEST(Constants, MovementCodesIndexTheTenDirections) {
  struct Fixed { std::string_view name; int code; };
  for (Fixed f : {Fixed{"LEFT", 1}, {"JUMP", 2}, {"RIGHT", 3}, {"DUCK", 4}, {"RUN_LEFT", 5}, {"RUN_RIGHT", 6}})
    EXPECT_EQ(C::moveCode(f.name), f.code) << f.name;
  std::set<int> directions;
  for (const auto& [name, code] : C::MOVE_NAMES)
    if (name != "IDLE") directions.insert(code);
  EXPECT_EQ(directions, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(directions.count(C::MOVES.IDLE), 0u);
}

TEST(Constants, DerivedScales) {
  EXPECT_DOUBLE_EQ(C::WEAPON_THROW_SCALE, 0.7);
  EXPECT_NEAR(C::SPINE_CENTER_POSITION, -3.976, 1e-9);
  EXPECT_NEAR(C::SPINE_CENTER_Y_POSITION, 115.675, 1e-9);
}

TEST(Constants, LadderTables) {
  ASSERT_EQ(C::OPPONENT_BONUS().size(), static_cast<size_t>(C::MAX_OPPONENT_TO_BEAT));
  EXPECT_EQ(C::opponentBonus(12).STREET_CRED, 25000);
  EXPECT_EQ(C::opponentBonus(12).WEAPON_PRIZE.size(), 2u);
  EXPECT_DOUBLE_EQ(C::opponentBonus(1).HEALTH_MULTIPLE, 1.0);
  for (const auto& row : C::OPPONENT_BONUS())
    for (const auto& prize : row.WEAPON_PRIZE) {
      EXPECT_GE(prize._type, 1);
      EXPECT_LE(prize._type, 6);
    }
  ASSERT_EQ(C::stageIDS().size(), static_cast<size_t>(C::MAX_OPPONENT_TO_BEAT));
  EXPECT_EQ(C::BG_SPEC().size(), C::stageIDS().size());
  const std::set<std::string> known{"Baverly", "Housing", "Museum", "Uni Studio", "Boxing Ring", "Pier", "random"};
  for (const auto& id : C::stageIDS()) EXPECT_TRUE(known.count(id)) << id;
  ASSERT_EQ(C::BELT_BONUS().size(), C::BELT_NAME.size());
}

TEST(Constants, TutorialOrderAndShopPosition) {
  const auto& t = C::TUTORIAL();
  ASSERT_FALSE(t.empty());
  int shops = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i > 0) {
      EXPECT_GT(t[i].APPEAR_STAGE, t[i - 1].APPEAR_STAGE);
    }
    EXPECT_FALSE(t[i].MOVEMENT_LIST.empty());
    EXPECT_TRUE(t[i].MOVEMENT_LIST.back().DONE);
    if (t[i].IS_SHOP_TUTORIAL) {
      ++shops;
      EXPECT_EQ(t[i].APPEAR_STAGE, static_cast<int>(i + 1));
    }
  }
  EXPECT_EQ(shops, 1);
  // Every step of the first and of the shop lesson ends by a rule, not by the player's Next.
  for (const auto& entry : t) {
    if (!(entry.IS_SHOP_TUTORIAL || &entry == &t.front())) continue;
    for (const auto& s : entry.MOVEMENT_LIST) {
      bool rule = s.DONE || s.NEED_TO_MOVE || s.NEED_TO_FINISH_ANIMATION || s.NEED_TO_HIT_OPPONENT ||
                  s.NEED_TO_BACK_TO_GAME || s.FREEZING_TUTORIAL || s.NEED_TO_CLICK_BUTTON ||
                  s.NEED_TO_CHOOSE_WEAPON;
      EXPECT_TRUE(rule);
    }
  }
}

TEST(Constants, PlatformDetection) {
  struct Case {
    const char* platform; const char* model;
    bool isIOS, isApple, isWindows, isAndroid, isGoogle, isKindle;
    const char* deviceType; const char* store;
  };
  const Case cases[] = {
      {"iPhone OS", "iPad", true, true, false, false, false, false, "iOS", "iOS"},
      {"Android", "Kindle Fire", false, false, false, true, false, true, "Android", "amazon"},
      {"Android", "KFTHWI", false, false, false, true, false, true, "Android", "amazon"},
      {"Android", "WFJWI", false, false, false, true, false, true, "Android", "amazon"},
      {"Android", "Pixel 7", false, false, false, true, true, false, "Android", "android"},
      {"WinPhone", "Lumia", false, false, true, false, false, false, "WinPhone", "android"},
      {"Win", "iPhone", false, true, false, false, false, false, "Win", "android"},
  };
  for (const auto& c : cases) {
    auto e = C::evaluate({c.platform, c.model, "dev-1", "device"}, {}, {});
    SCOPED_TRACE(std::string(c.platform) + " / " + c.model);
    EXPECT_EQ(e.isIOS, c.isIOS);
    EXPECT_EQ(e.isApple, c.isApple);
    EXPECT_EQ(e.isWindows, c.isWindows);
    EXPECT_EQ(e.isAndroid, c.isAndroid);
    EXPECT_EQ(e.isGoogle, c.isGoogle);
    EXPECT_EQ(e.isKindleFire, c.isKindle);
    EXPECT_EQ(e.DeviceType, c.deviceType);
    EXPECT_EQ(e.DeviceStore, c.store);
    EXPECT_EQ(e.HardwareIdentifier, "dev-1");
    EXPECT_FALSE(e.isSimulator.has_value());
  }
  EXPECT_EQ(C::evaluate({"Linux", "pc", "", "simulator"}, {}, {}).isSimulator, true);
}

TEST(Constants, ScreenMetricsCoverTheLetterboxedArea) {
  // A 16:9 screen around the 960 x 640 content: 1920 x 1080 at scale 1.6875.
  double width = 1920 / 1.6875;
  auto e = C::evaluate({}, {-(width - 960) / 2, 0, width, 640, 960, 640}, {});
  EXPECT_LT(e.ScreenLeftX, 0);
  EXPECT_GT(e.ScreenWidth, 960);
  EXPECT_DOUBLE_EQ(e.ScreenRightX, e.ScreenLeftX + e.ScreenWidth);
  EXPECT_DOUBLE_EQ(e.ScreenHalfWidth, width / 2);
  EXPECT_DOUBLE_EQ(e.ScreenCenterX, 480);
  EXPECT_DOUBLE_EQ(e.ScreenCenterY, 320);
}

TEST(Constants, ShareTablesAndKeys) {
  auto e = C::evaluate({}, {}, {});
  for (auto name : {"facebookMessage", "twitterMessage", "instagramMessage", "snapchatMessage",
                    "facebookMessage_non_contract", "twitterMessage_non_contract",
                    "instagramMessage_non_contract", "snapchatMessage_non_contract"}) {
    auto* table = e.shareTable(name);
    ASSERT_NE(table, nullptr) << name;
    for (auto cond : C::SHARE_CONDITIONS) EXPECT_FALSE(table->at(std::string(cond)).empty());
  }
  EXPECT_EQ(e.shareTable("myspaceMessage"), nullptr);
  EXPECT_EQ(e.twitterMessage.at("gameover"), "Face off with celebs in Starpunch Alley - FREE! --> @S_MSG");

  C::BuildSettings b;
  b.SSA_APP_KEY_IOS = "aaaaaaaa";
  b.SSA_APP_KEY_OTHER = "bbbbbbbb";
  EXPECT_EQ(C::evaluate({"iPhone OS", "iPhone", "", ""}, {}, b).SSA_APP_KEY(), "aaaaaaaa");
  EXPECT_EQ(C::evaluate({"Android", "Pixel", "", ""}, {}, b).SSA_APP_KEY(), "bbbbbbbb");
  EXPECT_EQ(C::Evaluated::AppSponsorID(), "none");
}

TEST(Constants, BoardIdsPerCharacter) {
  EXPECT_EQ(C::GC_LeaderBoards("ZOV I DIVEVID"), "starpunch.fame.zov_i_divevid");
  EXPECT_EQ(C::LeaderBoards_Key("ZOV I DIVEVID"), "fame_zov_i_divevid");
  EXPECT_NE(C::LeaderBoards_Key("CAL BLOCKTON"), C::LeaderBoards_Key("ZOV I DIVEVID"));
  EXPECT_EQ(C::GC_LeaderBoards(""), "");
}
