/*
 * Pins the tables and tuning values of FW_Constants, and the values that C::evaluate works out
 * from them. Plain constants are compared directly, while device, screen and build-key results
 * come from a fresh evaluate() call fed with made-up inputs, so no test depends on another or on
 * the machine it runs on. Some tests check relations, such as distinct codes, matching table
 * lengths and rising stages, and these survive retuning. The tests whose names begin with Given
 * hold literal copies instead, so changing such a constant means changing its copy here too.
 */
#include <gtest/gtest.h>

#include <set>

#include "FW_Modules/FW_Constants.h"
#include "fighter/character_data.h"

namespace C = FW_Constants;

// Each name must also lead back to its own code through attackCode(), so the table and the lookup
// cannot drift apart.
TEST(Constants, ActionCodesAreDistinctAndNeverNoAction) {
  std::set<int> codes;
  for (const auto& [name, code] : C::ATTACK_NAMES) {
    EXPECT_GT(code, C::NO_ACTION) << name;
    // insert() reports false when the code is already in the set, which is how a second name with
    // the same code is caught.
    EXPECT_TRUE(codes.insert(code).second) << "duplicate code for " << name;
    EXPECT_EQ(C::attackCode(name), code);
  }
  EXPECT_EQ(C::ATTACKS.PUNCH, 2);
  // An unknown name gives an empty optional, not a code that could pass for an action.
  EXPECT_FALSE(C::attackCode("HADOUKEN").has_value());
}

TEST(Constants, MovementCodesIndexTheTenDirections) {
  struct Fixed { std::string_view name; int code; };
  // The first entry names its type and so fixes the list's element type; the bare pairs after it
  // convert to Fixed.
  for (Fixed f : {Fixed{"LEFT", 1}, {"JUMP", 2}, {"RIGHT", 3}, {"DUCK", 4}, {"RUN_LEFT", 5}, {"RUN_RIGHT", 6}})
    EXPECT_EQ(C::moveCode(f.name), f.code) << f.name;
  // The set swallows repeated codes, so this proves that the names other than IDLE cover 1 to 10
  // without a gap or a stray code, not that each code has a single name.
  std::set<int> directions;
  for (const auto& [name, code] : C::MOVE_NAMES)
    if (name != "IDLE") directions.insert(code);
  EXPECT_EQ(directions, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // IDLE was skipped by name above, so its code is checked separately to lie outside the
  // directions.
  EXPECT_EQ(directions.count(C::MOVES.IDLE), 0u);
}

TEST(Constants, DerivedScales) {
  EXPECT_DOUBLE_EQ(C::WEAPON_THROW_SCALE, 0.7);
  EXPECT_NEAR(C::SPINE_CENTER_POSITION, -3.976, 1e-9);
  EXPECT_NEAR(C::SPINE_CENTER_Y_POSITION, 115.675, 1e-9);
}

TEST(Constants, LadderTables) {
  // Fatal on a mismatch, because the row lookups below rely on the table's length. opponentBonus()
  // counts matches from 1, not from 0.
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
  // The stage and background tables must stay equally long, so adding a stage to one means adding
  // an entry to the other.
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
      // Strictly greater: two lessons may not share a stage, and the table has to be kept in order
      // of appearance.
      EXPECT_GT(t[i].APPEAR_STAGE, t[i - 1].APPEAR_STAGE);
    }
    EXPECT_FALSE(t[i].MOVEMENT_LIST.empty());
    EXPECT_TRUE(t[i].MOVEMENT_LIST.back().DONE);
    if (t[i].IS_SHOP_TUTORIAL) {
      ++shops;
      // The shop lesson's stage equals its place counted from 1. At index 3 it must appear at
      // stage 4; since stages rise strictly, lessons before it that start at stage 1 or later can
      // then only be at 1, 2 and 3.
      EXPECT_EQ(t[i].APPEAR_STAGE, static_cast<int>(i + 1));
    }
  }
  EXPECT_EQ(shops, 1);
  // Every step of the first and of the shop lesson ends by a rule, not by the player's Next.
  for (const auto& entry : t) {
    // The first lesson is recognised by its address, which works only because the loop takes
    // references; a copied entry would never match.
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
  // The last row separates two flags: platform "Win" with model "iPhone" is Apple but not iOS, so
  // isApple follows the model and isIOS the platform. Kindle models count as Android but not as
  // Google, and get the amazon store. In these rows, whatever is neither iOS nor Kindle falls back
  // to the android store, Windows included.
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
    // isSimulator has three possible states: "device" leaves it empty rather than false, and
    // "simulator" sets it to true. Code reading it must allow for the empty case.
    EXPECT_FALSE(e.isSimulator.has_value());
  }
  EXPECT_EQ(C::evaluate({"Linux", "pc", "", "simulator"}, {}, {}).isSimulator, true);
}

TEST(Constants, ScreenMetricsCoverTheLetterboxedArea) {
  // A 16:9 screen around the 960 x 640 content: 1920 x 1080 at scale 1.6875.
  double width = 1920 / 1.6875;
  // The width is about 1137.78 content units, 177.78 more than the content, so the left edge lies
  // at about -88.89 and the right at 1048.89. The height is exactly 1080 / 1.6875 = 640, so there
  // are no bars above or below and the centre stays at 480, 320.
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
    // shareTable() returns null for an unknown name, so this has to stop the test before the
    // pointer is used.
    ASSERT_NE(table, nullptr) << name;
    // at() throws on a missing key, so a condition without a text fails here just as an empty text
    // does.
    for (auto cond : C::SHARE_CONDITIONS) EXPECT_FALSE(table->at(std::string(cond)).empty());
  }
  EXPECT_EQ(e.shareTable("myspaceMessage"), nullptr);
  EXPECT_EQ(e.twitterMessage.at("gameover"), "Face off with celebs in Starpunch Alley - FREE! --> @S_MSG");

  C::BuildSettings b;
  b.SSA_APP_KEY_IOS = "aaaaaaaa";
  b.SSA_APP_KEY_OTHER = "bbbbbbbb";
  // The two keys differ so that the result shows which one was picked: the iOS platform takes the
  // first, Android the other.
  EXPECT_EQ(C::evaluate({"iPhone OS", "iPhone", "", ""}, {}, b).SSA_APP_KEY(), "aaaaaaaa");
  EXPECT_EQ(C::evaluate({"Android", "Pixel", "", ""}, {}, b).SSA_APP_KEY(), "bbbbbbbb");
  EXPECT_EQ(C::Evaluated::AppSponsorID(), "none");
}

TEST(Constants, BoardIdsPerCharacter) {
  // The board id is the fighter's id in lower case with underscores for spaces, behind a fixed
  // prefix. The same fighter has no web board number, as checked below, so the two lookups are
  // independent.
  EXPECT_EQ(C::GC_LeaderBoards("ZOV I DIVEVID"), "starpunch.fame.zov_i_divevid");
  EXPECT_EQ(C::GC_LeaderBoards(""), "");
  // Every selectable fighter has its own positive web board number; nothing else has one.
  std::set<int> numbers;
  for (const auto& id : character_data::CHARACTER_SELECT_LIST()) {
    auto n = C::LeaderBoards_Key(id);
    ASSERT_TRUE(n.has_value()) << id;
    EXPECT_GT(*n, 0) << id;
    EXPECT_TRUE(numbers.insert(*n).second) << "shared board number for " << id;
  }
  for (std::string other : {"ZOV I DIVEVID", "TAMSIN", "", "grant hollis"})
    EXPECT_FALSE(C::LeaderBoards_Key(other).has_value()) << other;
}

namespace {
// One tip's message as kind:text pieces joined by '|' (T text, M movement icon, A attack icon).
std::string messageText(const C::InstructionLine& line) {
  std::string out;
  for (const auto& item : line) {
    // Testing for an empty result is enough to leave out the leading bar, since each piece adds at
    // least its two-letter prefix even when its value is empty. A text "Hold down " followed by
    // the attack "Block" gives "T:Hold down |A:Block".
    if (!out.empty()) out += '|';
    out += item.kind == C::InstructionItem::Kind::Move ? "M:" : item.kind == C::InstructionItem::Kind::Attack ? "A:" : "T:";
    out += item.value;
  }
  return out;
}
}  // namespace

TEST(Constants, GivenLadderAndBeltValues) {
  struct Row { int match; int cred; int fame; double damage; double health; std::vector<C::WeaponPrizeEntry> prize; };
  // Each prize pair is a type and then a count, so match 8 gives two of type 3 and one of type 4.
  // Prizes are compared by position, so their order in the table matters too.
  const Row rows[] = {
      {1, 3000, 2000, 1, 1, {{1, 1}}},
      {2, 4000, 2500, 1.02, 1.05, {{1, 2}}},
      {3, 5000, 4000, 1.05, 1.1, {{2, 1}}},
      {4, 8000, 5000, 1.1, 1.15, {{1, 1}, {2, 1}}},
      {5, 9000, 6000, 1.12, 1.2, {{3, 1}}},
      {6, 10000, 10000, 1.15, 1.25, {{2, 1}, {3, 1}}},
      {7, 13000, 12000, 1.2, 1.3, {{4, 1}}},
      {8, 14000, 14000, 1.25, 1.35, {{3, 2}, {4, 1}}},
      {9, 15000, 20000, 1.3, 1.4, {{5, 1}}},
      {10, 18000, 25000, 1.4, 1.45, {{4, 2}, {5, 1}}},
      {11, 20000, 30000, 1.45, 1.5, {{6, 1}}},
      {12, 25000, 50000, 1.5, 1.6, {{5, 2}, {6, 2}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("match " + std::to_string(r.match));
    const auto& b = C::opponentBonus(r.match);
    EXPECT_EQ(b.STREET_CRED, r.cred);
    EXPECT_EQ(b.MAX_FAME, r.fame);
    EXPECT_DOUBLE_EQ(b.DAMAGE_MULTIPLE, r.damage);
    EXPECT_DOUBLE_EQ(b.HEALTH_MULTIPLE, r.health);
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(b.WEAPON_PRIZE.size(), r.prize.size());
    for (size_t i = 0; i < r.prize.size(); ++i) {
      EXPECT_EQ(b.WEAPON_PRIZE[i]._type, r.prize[i]._type);
      EXPECT_EQ(b.WEAPON_PRIZE[i].total, r.prize[i].total);
    }
  }
  for (int belt = 1; belt <= 3; ++belt) {
    // Belts count from 1 and the table from 0. Each belt gives equal numbers of types 5 and 6:
    // three of each for belt 1, up to five for belt 3.
    const auto& prize = C::BELT_BONUS()[static_cast<size_t>(belt - 1)].PRIZE;
    ASSERT_EQ(prize.size(), 2u);
    EXPECT_EQ(prize[0]._type, 5);
    EXPECT_EQ(prize[0].total, belt + 2);
    EXPECT_EQ(prize[1]._type, 6);
    EXPECT_EQ(prize[1].total, belt + 2);
  }
  EXPECT_EQ(C::BELT_NAME, (std::array<std::string_view, 3>{"Bronze Belt", "Silver Belt", "Gold Belt"}));
  EXPECT_EQ(C::OPPONENT_LIST_CHECK_POINT_INTERVAL, (std::array<int, 4>{3, 6, 9, 11}));
  EXPECT_EQ(C::SPECIAL_MOVE_BONUS, 1000);
  EXPECT_EQ(C::SPECIAL_MOVE_PRICE, 500000);
  // The skeleton tests repeat this number by hand, as the size at which the growing head settles
  // and as the factor on the target's width, so a new scale must be carried over there.
  EXPECT_DOUBLE_EQ(C::BIG_HEAD_SCALE, 2.7);
}

TEST(Constants, GivenBuildAndTuningValues) {
  EXPECT_EQ(C::APPNAME, "Starpunch Alley");
  EXPECT_DOUBLE_EQ(C::VERSION, 1.1);
  EXPECT_FALSE(C::MULTIPLE_GAME_MODE);
  EXPECT_FALSE(C::DEBUG);
  EXPECT_FALSE(C::MVP);
  EXPECT_EQ(C::TICK_SLOW_MULTIPLE, 0);
  EXPECT_DOUBLE_EQ(C::FINAL_HIT_SLOW_MOTION, 0.1);
  EXPECT_DOUBLE_EQ(C::BGMVOL_HIGH, 0.4);
  EXPECT_DOUBLE_EQ(C::BGMVOL_LOW, 0.1);
  EXPECT_EQ(C::twitterHandle, "none");
  EXPECT_EQ(C::instagramHandle, "none");
  EXPECT_EQ(C::twitterSharePhoto, "twittershare.png");
  EXPECT_EQ(C::Google_Conversion_ID, "none");
  EXPECT_EQ(C::Google_Label, "none");
  EXPECT_DOUBLE_EQ(C::SPINE_SCALE, 0.35);
  EXPECT_DOUBLE_EQ(C::SPINE_IMAGES_SCALE, 0.5);
  EXPECT_EQ(C::MAX_CRACKS, 50);
  EXPECT_DOUBLE_EQ(C::STREET_HEIGHT_START, 74);
  // With empty inputs the evaluated street height equals STREET_HEIGHT_START.
  EXPECT_DOUBLE_EQ(C::evaluate({}, {}, {}).STREET_HEIGHT, 74);
  EXPECT_EQ(C::FloorBackground_Width, 1456);
  EXPECT_EQ(C::Background_Width, 1266);
  EXPECT_EQ(C::playerWidth, 120);
  // The skeleton tests place the nearest standing victim at this distance, so raising it demands
  // more reach from each blow tested there.
  EXPECT_EQ(C::CHARACTER_WIDTH, 160);
  EXPECT_EQ(C::GRAPPLE_DISTANCE, 200);
  EXPECT_EQ(C::ALERT_BUTTON_WIDTH, 140);
  EXPECT_EQ(C::AUTO_PILOT_OFFSET, 30);
  EXPECT_EQ(C::TIME_TO_ABLE_RUN_ATTACK, 180);
  // The skeleton tests pass facings to collision() as bare 0 and 1, so they would not follow a
  // change of these codes.
  EXPECT_EQ(C::IS_FACING_RIGHT, 0);
  EXPECT_EQ(C::IS_FACING_LEFT, 1);
}

TEST(Constants, GivenTipsAndShareTextsLetterByLetter) {
  struct Tip { const char* title; const char* message; };
  // Spaces count, including those at the end of a title or before an icon, because the comparison
  // is exact.
  const Tip tips[] = {
      {"Move Left & Right ", "T:Drag left|M:Backward|T: and Drag Right|M:Forward"},
      {"Jumping & Flipping ", "T:Drag up|M:Jump|T: and Drag Diagonal|M:Flip"},
      {"Blocking", "T:Hold down |A:Block"},
      {"Power Punch", "T:Hold punch |A:Punch"},
      {"Throw Move", "T:Press |A:Block|T: and press |A:Punch"},
      {"Low Punch", "T:Move backward |M:Backward|T: and |A:Punch"},
      {"High Punch", "T:Move forward |M:Forward|T: and |A:Punch"},
      {"Low Kick", "T:Move backward |M:Backward|T: and |A:Kick"},
      {"High Kick", "T:Move forward |M:Forward|T: and |A:Kick"},
  };
  const auto& t = C::TIPS_TEXT();
  ASSERT_EQ(t.size(), std::size(tips));
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].TITLE, tips[i].title) << "tip " << i + 1;
    EXPECT_EQ(messageText(t[i].MESSAGE), tips[i].message) << "tip " << i + 1;
  }
  auto e = C::evaluate({}, {}, {});
  // The wording is the same for each condition, so a text that varies by condition would need its
  // own expectation here.
  for (auto cond : C::SHARE_CONDITIONS) {
    const std::string c(cond);
    EXPECT_EQ(e.facebookMessage.at(c),
              "Are you ready to rumble? Face off against your favorite celebs in Starpunch Alley - download now for FREE! --> @S_MSG");
    EXPECT_EQ(e.twitterMessage.at(c), "Face off with celebs in Starpunch Alley - FREE! --> @S_MSG");
    EXPECT_EQ(e.instagramMessage.at(c),
              "Are you ready to rumble? Face off against your favorite celebs in Starpunch Alley - download now for FREE! @StarpunchAlley");
  }
}
