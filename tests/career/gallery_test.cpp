// Screenshots of every career widget and street-credit button in the states the screens will
// show, each put through the layout check. WIDGETS_SHOTS=dir keeps the pictures.
#include <gtest/gtest.h>

#include "career/endgame_prize.h"
#include "career/fame_gauge.h"
#include "career/medal_progress.h"
#include "career/progress_indicator.h"
#include "career/stone_cracks_effect.h"
#include "menus/buttonBuySpecialMoveStreetCredit.h"
#include "menus/button_streetcred.h"
#include "menus/scene_menu.h"
#include "widget_fixture.h"

namespace {
using Entry = FW_Constants::WeaponPrizeEntry;
constexpr int kCredits = FW_Constants::STREET_CRED_PRIZE;
}  // namespace

TEST(CareerGallery, BeltStrips) {
  WidgetStage w;
  struct State {
    int m, b;
  } states[] = {{1, 0}, {7, 0}, {1, 1}, {12, 2}, {4, 3}, {1, 5}};
  for (size_t i = 0; i < std::size(states); ++i) {
    // Two columns, three rows. The integer division comes before the cast, so both strips of a
    // pair share a row: index 5 lands at x 720, y 110 + 200 * 2 = 510.
    auto s = w.place(progress_indicator::create(w.ui), i % 2 ? 720 : 240, 110 + 200 * double(i / 2));
    s->Update(states[i].m, states[i].b);
  }
  w.frames();
  EXPECT_TRUE(testsupport::layoutFits(*w.root));
  // The picture's path comes back from shoot, so a shot that wrote no file fails here.
  EXPECT_TRUE(std::filesystem::exists(w.shoot("career_strips")));
}

TEST(CareerGallery, MedalRings) {
  struct Shot {
    const char* name;
    medal_progress::Params p;
    int64_t animateMs;  // < 0: no NewMedalAnimation
  } shots[] = {
      {"career_ring_1", {.lastOpponent = 1}, -1},
      {"career_ring_2_waiting", {.lastOpponent = 2}, -1},
      {"career_ring_2_lit", {.lastOpponent = 2}, 2100},
      {"career_ring_5_after_loss", {.lastOpponent = 5, .totalBelt = 1, .lightWaiting = true}, -1},
      {"career_ring_13_belt_lighting", {.lastOpponent = 13, .totalBelt = 2, .ending = true}, 2600},
      {"career_ring_13_belt_lit", {.lastOpponent = 13, .totalBelt = 2, .ending = true}, 5000},
  };
  // Each shot gets a fresh stage, so no ring or running transition from the previous one gets into
  // the picture.
  for (const auto& s : shots) {
    SCOPED_TRACE(s.name);
    WidgetStage w;
    auto ring = w.place(medal_progress::create(w.ui, s.p), 480, 320);
    // The second argument tells the ring whether NewMedalAnimation will follow, so it must agree
    // with the branch below.
    ring->show(true, s.animateMs >= 0);
    w.run(1000);
    if (s.animateMs >= 0) {
      ring->NewMedalAnimation();
      // The picture catches the animation this long after its start. The two belt shots differ
      // only here: 2600 ms and 5000 ms into the same sequence.
      w.run(s.animateMs);
    }
    // Turning rays are meant to spill over the edges.
    EXPECT_TRUE(testsupport::layoutFits(
        *w.root, {.panelNames = {"milestone_circle.png"}, .ignore = {ring->backgroundRays().get(), ring->beltRays().get()}}));
    EXPECT_TRUE(std::filesystem::exists(w.shoot(s.name)));
  }
}

TEST(CareerGallery, PrizeCards) {
  WidgetStage w;
  w.hub.saveFile.lastChar = "VOLKARD";
  // Zero to three entries, so the card's layout is checked at each length.
  const std::vector<std::vector<Entry>> lists = {
      {}, {{kCredits, 13000}}, {{kCredits, 25000}, {5, 2}}, {{kCredits, 100000}, {5, 2}, {6, 2}}};
  const char* titles[] = {"NOTHING", "YOU'VE EARNED", "NEXT STAGE PRIZES", "BRONZE BELT PRIZES"};
  std::vector<const engine::display::Node*> rays;  // turning rays are meant to spill over
  for (size_t i = 0; i < lists.size(); ++i) {
    // A two by two grid with the colour running 1, 2, 3, 1: index 3 stands at x 680, y 470 with
    // colour 1 and the three-entry list.
    auto card = endgame_prize::create(w.ui, {.x = i % 2 ? 680.0 : 280.0, .y = i < 2 ? 170.0 : 470.0, .text = titles[i],
                                             .color = int(i % 3) + 1, .prizeList = lists[i]});
    w.root->insert(card);
    card->show(i == 3, endgame_prize::Point{card->x, card->y + 200});
    // These are raw pointers. The local card handle ends with each pass, and it is the stage
    // holding the inserted card that keeps its rays valid until the layout check.
    rays.push_back(card->rays().get());
  }
  w.run(300);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, {.panelNames = {"blackcontiner_rewards.png"}, .ignore = rays}));
  EXPECT_TRUE(std::filesystem::exists(w.shoot("career_prize_cards")));
}

TEST(CareerGallery, FameGauges) {
  WidgetStage w;
  struct State {
    const char* who;
    int wins, belts;
  } states[] = {{"ZORBO", 0, 0}, {"VOLKARD", 6, 1}, {"SIENNA MARLOWE", 11, 2}, {"JEX-O", 12, 4}};
  for (size_t i = 0; i < std::size(states); ++i) {
    // The gauges stand 220 apart, from x 150 to 150 + 220 * 3 = 810. Each is created without a
    // character and gets its state from UpdateGauge.
    auto g = w.place(fame_gauge::create(w.ui), 150 + 220 * double(i), 330);
    g->xScale = g->yScale = 0.8;  // as the leaderboards screen shows it
    g->UpdateGauge(states[i].who, 0, states[i].wins, states[i].belts);
  }
  w.run(300);
  EXPECT_TRUE(testsupport::layoutFits(*w.root));
  EXPECT_TRUE(std::filesystem::exists(w.shoot("career_fame_gauges")));
}

TEST(CareerGallery, DebrisInFlight) {
  WidgetStage w;
  auto burst = w.place(stone_cracks_effect::create(w.ui, {.x = 480, .y = 420}), 0, 0);
  burst->show();
  // After 12 updates even the slowest piece, with step -15, is still rising. It has climbed 15 +
  // 14 + ... + 4 = 114 to y 306, while a step of -40 has climbed 414 to y 6, so the pieces'
  // centres are still below the top edge.
  for (int i = 0; i < 12; ++i) burst->Update();
  w.frames();
  EXPECT_TRUE(testsupport::layoutFits(*w.root, {.ignore = {burst.get()}}));  // meant to spill over the edges
  EXPECT_TRUE(std::filesystem::exists(w.shoot("career_debris")));
}

TEST(CareerGallery, StreetCreditButtons) {
  WidgetStage w;
  // A seven-digit balance, set before the button is created, gives the layout check a long number
  // to fit.
  w.hub.saveFile.coins = 1234567;
  auto balance = w.place(button_streetcred::create(w.ui), 480, 160);
  auto idle = w.place(buttonBuySpecialMoveStreetCredit::create(w.ui), 300, 420);
  auto pressed = w.place(buttonBuySpecialMoveStreetCredit::create(w.ui), 660, 420);
  // The tap lands on the right-hand button's centre only, so one picture shows both the resting
  // and the pressed face.
  w.tap(660, 420);
  w.frames(2);  // inside the 70 ms of the pressed face
  // Stops the test before the picture if the pressed face has already gone, since the shot would
  // then show two resting buttons.
  ASSERT_TRUE(pressed->pressedImage()->isVisible);
  EXPECT_TRUE(testsupport::layoutFits(*w.root));
  EXPECT_TRUE(std::filesystem::exists(w.shoot("career_credit_buttons")));
  (void)balance;
  (void)idle;
}

TEST(CareerGallery, TheMenuShowsTheLastCharactersBeltStrip) {
  WidgetStage w;
  for (const auto& c : w.root->children())  // the scene draws its own background
    if (c->name == "backdrop") {
      c->removeSelf();
      // Removing the child changes the list this loop is walking, so the loop must end at once.
      break;
    }
  w.hub.saveFile.lastChar = "VOLKARD";
  auto& career = w.hub.saveFile.charProgressData.at("VOLKARD");
  // One ending puts the career on its second belt. The 16 wins agree with that: a full ladder of
  // 12 plus 4 on the next.
  career.endingTotal = 1;
  career.winTotal = 16;
  career.fame = 48250;
  w.hub.recordLoaded = true;  // as start-up leaves it once the stored record is read
  w.hub.platform.runtime = w.rt.get();  // the menu's showcase steps on the platform's frame
  // The factory captures the local stage by reference, so the scene must be created while this
  // test's w is still alive.
  w.rt->scenes().registerScene(menus::scene_menu::kName, [&] { return std::make_unique<menus::scene_menu>(w.hub, w.ui); });
  w.rt->scenes().gotoScene(menus::scene_menu::kName);
  auto* menu = dynamic_cast<menus::scene_menu*>(w.rt->scenes().find(menus::scene_menu::kName));
  ASSERT_TRUE(menu);
  // The menu is built over several frames, so this polls for at most 300 of them. The assertion
  // after it tells a finished menu from a timeout.
  for (int i = 0; i < 300 && !menu->built(); ++i) w.frames(1);
  ASSERT_TRUE(menu->built() && menu->strip());
  ASSERT_EQ(career.opponentList.size(), 12u) << "the selection's ladder is drawn";
  // Set once the ladder exists, then shown by selecting the character again. Standing at opponent
  // 5 means 4 are beaten, which is the number expected in the second slot.
  career.lastOpponent = 5;
  menu->onSelect("VOLKARD");
  EXPECT_TRUE(shown(*menu->strip()->slots()[1].fraction)) << "fighting for silver";
  EXPECT_EQ(menu->strip()->slots()[1].won->text(), "4");
  w.run(1200);  // the cover has faded and the showcase stands in place
  EXPECT_TRUE(std::filesystem::exists(w.shoot("career_menu_strip")));
}
