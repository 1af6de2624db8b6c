// PLAY's mode and blink, and the party-mode switch with its confetti pause.
#include <gtest/gtest.h>

#include "effects/fight_effect.h"
#include "menu_fixture.h"
#include "menus/partymode_button.h"
#include "menus/play_button.h"

namespace {

using menus::partymode_button;
using menus::play_button;

// One button goes through three stages: a blink cut short by a tap, a tap with ftu_clickPlay set,
// and a blink with the flag already set. The order matters, because the flag set midway changes
// both the mode reported and how long a blink goes on.
TEST(PlayButton, ReportsTheModeOfTheFirstUseFlagAndAPressEndsTheBlink) {
  MenuWorld w;
  auto bar = engine::display::Group::create();
  w.root->insert(bar);
  std::vector<std::optional<std::string>> modes;
  auto play = play_button::create(w.ui, {bar, [&](const std::optional<std::string>& m) { modes.push_back(m); }});
  play->SetPosition(480, 400);
  EXPECT_EQ(play->parent(), bar.get());
  w.frames();
  const auto c = w.centreOf(*play->mainButton());
  // With the button at (480, 400), its 239 x 65 face is centred at (469.5, 392.5).
  EXPECT_NEAR(c.x, 480 - 130 + 239.0 / 2, 0.5) << "its top-left corner at (-130, -40)";
  EXPECT_NEAR(c.y, 400 - 40 + 65.0 / 2, 0.5);
  // Before the first PLAY it blinks: swelled to 1.1 x 1.2 after 500 ms.
  play->Blink();
  w.run(500);
  EXPECT_NEAR(play->mainButton()->xScale, 1.1, 0.01);
  EXPECT_NEAR(play->mainButton()->yScale, 1.2, 0.01);
  w.run(700);
  const int clicks = w.clicks();
  w.tapOn(play->mainButton());
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes[0], std::nullopt) << "no mode before the first PLAY";
  EXPECT_EQ(play->mainButton()->xScale, 1) << "a press mid-blink leaves the normal size";
  w.run(2000);
  EXPECT_EQ(play->mainButton()->xScale, 1) << "and the blinking has stopped";
  EXPECT_EQ(w.clicks(), clicks) << "the button plays no sound itself";
  w.hub.saveFile.ftu_clickPlay = 1;
  w.tapOn(play->mainButton());
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[1], std::string("arcade"));
  // Once the first PLAY is made a blink stops at its next step.
  play->Blink();
  w.run(1600);
  // An exact 0.9 after both waits shows a scale at rest, not one caught on its way.
  EXPECT_EQ(play->mainButton()->xScale, 0.9);
  w.run(1600);
  EXPECT_EQ(play->mainButton()->xScale, 0.9) << "no second round";
  play->clean();
  EXPECT_EQ(play->parent(), nullptr);
}

struct SwitchWorld : MenuWorld {
  std::shared_ptr<partymode_button> party;
  int switched = 0;
  SwitchWorld() {
    party = partymode_button::create(ui, {480, 200, [this] { ++switched; }});
    root->insert(party);
    frames();
  }
  // This destructor runs before the base's, so the switch is cleaned while MenuWorld's ui and root
  // still exist.
  ~SwitchWorld() { party->clean(); }
  // Touches the face that shows; the switch acts on the touch's start.
  void flip() {
    touch(engine::input::TouchPhase::Began, 480, 200);
    touch(engine::input::TouchPhase::Ended, 480, 200);
    frames();
  }
  // Confetti bursts so far: each one takes 60 pieces of the pool.
  int bursts() const { return party->effect()->confettiCursor() / effects::fight_effect::kConfettiBurst; }
};

TEST(PartySwitch, OnOffOnWithinASecondBurstsOnceAndOffNever) {
  SwitchWorld w;
  EXPECT_TRUE(w.party->face(0)->isVisible) << "OFF at every start";
  EXPECT_FALSE(w.party->face(1)->isVisible);
  const int clicks = w.clicks();
  w.flip();
  EXPECT_TRUE(w.hub.isPartyMode);
  EXPECT_TRUE(w.party->face(1)->isVisible);
  EXPECT_EQ(w.switched, 1);
  EXPECT_EQ(w.bursts(), 1);
  EXPECT_FALSE(w.party->showConffeti());
  EXPECT_DOUBLE_EQ(w.party->xScale, 0.8) << "shrunk at once";
  w.run(120);
  EXPECT_DOUBLE_EQ(w.party->xScale, 1) << "and back over 100 ms";
  w.shoot("party_on_confetti");
  w.run(200);
  w.flip();
  EXPECT_FALSE(w.hub.isPartyMode);
  EXPECT_EQ(w.bursts(), 1) << "turning it off never bursts";
  w.run(200);
  // Only 520 ms (120 + 200 + 200) and the frames of the turns have passed since the burst, so the
  // pause still holds.
  w.flip();
  EXPECT_TRUE(w.hub.isPartyMode);
  EXPECT_EQ(w.bursts(), 1) << "nor does a second turn within the second";
  EXPECT_EQ(w.switched, 3);
  EXPECT_EQ(w.clicks(), clicks + 3);
  // Brings the time since the burst to at least 1220 ms, past the pause.
  w.run(700);
  EXPECT_TRUE(w.party->showConffeti());
  // The switch is on here: the first turn puts it off, the second on again, so only the second can
  // burst.
  w.flip();
  w.flip();
  EXPECT_EQ(w.bursts(), 2) << "a second later it may burst again";
  // Update is called directly here, before each step of the frames, since no menu scene takes part
  // in this test.
  for (int i = 0; i < 10; ++i) {
    w.party->Update();
    w.frames();
  }
  EXPECT_GT(w.party->effect()->confettiCount(), 0) << "its own confetti moves on";
}

}  // namespace
