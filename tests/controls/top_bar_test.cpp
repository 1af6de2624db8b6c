// The top bar: health and rage bars, the health number, the weapon slots (their names read
// whole) and their gates, the pause button, the pulses and the slides.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/hud_common.h"
#include "controls/overlay_game_info.h"
#include "effects/weapon_data.h"
#include "fighter/character_data.h"
#include "support/layout_check.h"
#include "support/log_capture.h"
#include "support/painted_ink.h"
#include "widgets/ui_fixture.h"

namespace {

using controls::overlay_game_info;

// Exercises the fight's top bar on a running test stage: each test builds a TopBarWorld, calls the
// bar's setters or taps its nodes, lets the clock run, and reads the result back from the display
// objects. The callbacks given to the bar only count calls or record slots, so a test can tell
// which presses came through. The world puts the bar on the stage and shows it without a slide, so
// tests start with it at rest. The last test builds its own bars instead, one for each selectable
// fighter.
struct TopBarWorld : UiWorld {
  fighter::TutorialState tutorial;
  std::shared_ptr<overlay_game_info> bar;
  int paused = 0, closed = 0;
  std::vector<int> used;

  explicit TopBarWorld(std::vector<long long> counts = {}, std::vector<double> health = {1000, 1200}) {
    hub.platform.runtime = rt.get();
    const auto weapons = weapon_data::getWeaponsForChar("GRANT HOLLIS");
    hub.saveFile.weapondata.resize(weapon_data::WEAPONS().size(), 0);
    // Counts are given by slot, while the save file is indexed by FRAME_INDEX, which counts from
    // 1. Slots without a count keep 0 from the resize, and counts beyond the fighter's weapons are
    // dropped.
    for (size_t i = 0; i < counts.size() && i < weapons.size(); ++i)
      hub.saveFile.weapondata[size_t(weapons[i]->FRAME_INDEX - 1)] = counts[i];
    overlay_game_info::Options o;
    // The callbacks capture this, so a world must stay where it was built and not be copied or
    // moved.
    o.onPaused = [this] { ++paused; };
    o.onUsedWeapon = [this](int slot) { used.push_back(slot); };
    o.onClose = [this] { ++closed; };
    o.player = {"GRANT HOLLIS", "ZORBO"};
    o.health = health;
    // The bar gets the address, so a test can change the tutorial step after the bar exists. The
    // field is declared before bar and is therefore destroyed after it.
    o.tutorial = &tutorial;
    bar = overlay_game_info::create(ui, o);
    rt->stage().root()->insert(bar);
    bar->show(false);
  }
  // Runs before the inherited runtime is torn down, so the bar is cleaned while its stage still
  // stands.
  ~TopBarWorld() {
    if (bar) bar->clean();
  }
  // The part of a side's bar left showing, from left to right in the bar group's coordinates
  // (a width of 0 or less: nothing shows).
  struct Span {
    double xMin, xMax;
    double width() const { return xMax - xMin; }
  };
  // Intersects the mask's window with the picture. Once the window has moved past the picture,
  // xMax falls below xMin and the width turns negative, which is why an empty bar is tested with
  // "0 or less".
  Span shown(int side) const {
    const auto& s = bar->side(side);
    auto window = s.healthBar->maskWindow();
    auto pic = s.healthPicture->localBounds();
    return {std::max(window->xMin, pic.xMin), std::min(window->xMax, pic.xMax)};
  }
  // Taps the node's origin converted to content coordinates, so the touch lands where the node
  // stands now, whatever its groups' offsets and scale.
  void tapNode(const engine::display::NodePtr& n) {
    auto p = n->localToContent({0, 0});
    tap(float(p.x), float(p.y));
    run(150);  // the button reports its press after its 100 ms feedback
  }
};

TEST(TopBar, HealthBarColourAndTheEndThatEmpties) {
  struct Case {
    double health;
    bool red;
  };
  // With a maximum of 1000 the colour changes between 151 and 150. Each case has a fresh world, so
  // red left by one cannot colour the next.
  for (const auto& c : {Case{1000, false}, Case{151, false}, Case{150, true}, Case{20, true}}) {
    SCOPED_TRACE(c.health);
    TopBarWorld w;
    // The third argument, false, sets the mask without a slide, so it can be read at once; the
    // fourth asks for the number.
    w.bar->SetHealthBar(1, c.health, false, true);
    const auto& fill = w.bar->side(1).healthPicture->fill;
    EXPECT_EQ(fill.g == 0 && fill.b == 0 && fill.r == 1, c.red);
    const auto& number = w.bar->side(1).numberText->fill;
    EXPECT_TRUE(number.r == 1 && number.g == 1 && number.b == 1) << "the number stays white";
  }
  TopBarWorld w;  // maxima 1000 and 1200
  w.bar->SetHealthBar(1, 500, false);
  w.bar->SetHealthBar(2, 600, false);
  // Each side is at half of its own maximum: 293 * (1 - 500/1000) and 293 * (1 - 600/1200) are
  // both 146.5. The sign differs because side 1's mask moves left and side 2's right.
  EXPECT_DOUBLE_EQ(w.bar->side(1).healthBar->maskX, -146.5);
  EXPECT_DOUBLE_EQ(w.bar->side(2).healthBar->maskX, 146.5);
  EXPECT_DOUBLE_EQ(w.shown(1).xMin, -146.5) << "side 1 keeps its avatar's (left) half";
  EXPECT_DOUBLE_EQ(w.shown(1).xMax, 0);
  EXPECT_DOUBLE_EQ(w.shown(2).xMin, 0) << "side 2 keeps its right half";
  EXPECT_DOUBLE_EQ(w.shown(2).xMax, 146.5);
  w.bar->SetHealthBar(1, -40, false);
  EXPECT_LE(w.shown(1).width(), 0) << "below nothing the bar shows empty";
}

TEST(TopBar, HealthSlidesAtFiveMillisecondsAPoint) {
  TopBarWorld w({}, {1000, 1000});
  // A reference, so each later read sees where the slide has brought the mask.
  auto& mask = w.bar->side(1).healthBar->maskX;
  w.bar->SetHealthBar(1, 0);
  w.run(1400);
  EXPECT_GT(mask, -293) << "293 points take 1465 ms";
  w.run(100);
  EXPECT_DOUBLE_EQ(mask, -293);
  // 10 points of travel: 50 ms; a second call mid-slide starts from where the mask stands.
  w.bar->SetHealthBar(1, 1000 * (1 - 283.0 / 293));
  // That health is about 34.1, which puts the target at -283. 66 ms leaves a little room beyond
  // the 50 ms.
  w.run(66);
  EXPECT_NEAR(mask, -283, 1e-9);
  w.bar->SetHealthBar(1, 1000);
  // The 283 points back to full take 1415 ms, so after 700 ms the mask is about halfway, near
  // -143.
  w.run(700);
  const double mid = mask;
  EXPECT_GT(mid, -283);
  EXPECT_LT(mid, 0);
  w.bar->SetHealthBar(1, 0);
  // 34 ms is worth about 7 points, enough to show the direction without reaching the end.
  w.run(34);
  EXPECT_LT(mask, mid) << "turned round from the middle";
  // SetMaxHealth draws nothing until the next SetHealthBar.
  w.run(2000);
  w.bar->SetMaxHealth(1, 2000);
  EXPECT_DOUBLE_EQ(mask, -293);
  // Half of the new maximum: 293 * (1 - 1000/2000) = 146.5. Measured against the old 1000 the bar
  // would be full, with the mask at 0.
  w.bar->SetHealthBar(1, 1000, false);
  EXPECT_DOUBLE_EQ(mask, -146.5);
}

TEST(TopBar, TheHealthNumberFlashes) {
  TopBarWorld w;
  const auto& s = w.bar->side(2);
  w.bar->SetHealthBar(2, 612.7, true, true);
  // The fraction is cut off, not rounded: 612.7 reads 612. Text and shadow change at once, while
  // the group still has alpha 0.
  EXPECT_EQ(s.numberText->text(), "612");
  EXPECT_EQ(s.numberShadow->text(), "612");
  EXPECT_TRUE(s.number->isVisible);
  EXPECT_EQ(s.number->alpha, 0);
  w.run(210);
  EXPECT_EQ(s.number->alpha, 1);
  w.run(900);
  EXPECT_EQ(s.number->alpha, 1) << "held a second";
  w.bar->SetHealthBar(2, 500, true, false);
  EXPECT_EQ(s.numberText->text(), "612") << "without showNumber the flash goes on untouched";
  // 2110 ms into the flash the hold is over and the fade out is under way, so the next call
  // interrupts it.
  w.run(1000);
  EXPECT_GT(s.number->alpha, 0);
  EXPECT_LT(s.number->alpha, 1);
  w.bar->SetHealthBar(2, 480.2, true, true);
  EXPECT_EQ(s.number->alpha, 0) << "a new flash starts from nothing";
  EXPECT_EQ(s.numberText->text(), "480");
  w.run(3300);
  EXPECT_FALSE(s.number->isVisible);
}

TEST(TopBar, RageBarsEmptyTowardTheAvatars) {
  TopBarWorld w;
  w.run(150);
  EXPECT_DOUBLE_EQ(w.bar->side(1).rageBar->maskX, -197) << "created empty";
  w.bar->SetRageBar(1, 500, false);
  w.bar->SetRageBar(2, 250, false);
  // A full rage bar is 1000 and 197 points wide: 197 * (1 - 500/1000) = 98.5 and 197 * (1 -
  // 250/1000) = 147.75.
  EXPECT_DOUBLE_EQ(w.bar->side(1).rageBar->maskX, -98.5);
  EXPECT_DOUBLE_EQ(w.bar->side(2).rageBar->maskX, 147.75);
  w.bar->SetRageBar(2, 1000);
  // The time does not follow the health bar's rate, at which 147.75 points would need about 739
  // ms.
  w.run(100);
  EXPECT_DOUBLE_EQ(w.bar->side(2).rageBar->maskX, 0) << "a slide of 100 ms";
}

TEST(TopBar, SlotsPackLeftToRight) {
  TopBarWorld w({0, 3, 0, 1, 2, 0});
  std::vector<int> visible;
  std::vector<double> xs;
  // slots() also holds the hidden slots, so slot n is found at index n - 1 whatever is showing.
  for (const auto& s : w.bar->slots()) {
    if (!s.group->isVisible) continue;
    visible.push_back(s.slot);
    xs.push_back(s.group->localToContent({0, 0}).x);
  }
  EXPECT_EQ(visible, (std::vector<int>{2, 4, 5}));
  // Shown slots stand 65 points apart from 180 on, and a hidden one leaves no gap: slot 2 takes
  // the first place.
  EXPECT_EQ(xs, (std::vector<double>{180, 245, 310}));
  EXPECT_EQ(w.bar->slots()[1].count->text(), "3");
  EXPECT_DOUBLE_EQ(w.bar->slots()[1].group->xScale, 0.85);
  w.bar->WeaponUpdate(4, 0);
  w.bar->WeaponUpdate(1, 2);
  // Packs again after both updates: slot 1 takes 180, slot 2 moves on to 245, and slot 5 stays at
  // 310 because slot 4 has gone.
  w.bar->WeaponSort();
  xs.clear();
  for (int slot : {1, 2, 5}) xs.push_back(w.bar->slots()[size_t(slot - 1)].group->localToContent({0, 0}).x);
  EXPECT_EQ(xs, (std::vector<double>{180, 245, 310}));
  EXPECT_FALSE(w.bar->slots()[3].group->isVisible);
}

TEST(TopBar, CallsOutsideItsSidesAndSlotsAreRefusedWithALogLine) {
  // Declared before the world, so it listens from the bar's creation until after its clean.
  testsupport::LogCapture log;
  TopBarWorld w({1, 1, 1, 1, 1, 1});
  const double mask = w.bar->side(1).healthBar->maskX;
  w.bar->SetHealthBar(3, 10, false);
  w.bar->SetHealthBar(0, 10, false);
  w.bar->SetRageBar(-1, 10, false);
  w.bar->SetCharIcon(5, "ZORBO");
  w.bar->WeaponUpdate(7, 4);
  w.bar->WeaponUpdate(0, 4);
  w.bar->SetMaxHealth(2, 0);  // no bar can be measured against nothing
  // A valid call after the refused maximum: 600 of 1200 gives 146.5.
  w.bar->SetHealthBar(2, 600, false);
  EXPECT_EQ(w.bar->side(1).healthBar->maskX, mask);
  EXPECT_DOUBLE_EQ(w.bar->side(2).healthBar->maskX, 146.5) << "the maximum of 1200 stands";
  int lines = 0;
  // Counts a line only if it starts with the bar's prefix and contains "ignored". The seven calls
  // from SetHealthBar(3, ...) to SetMaxHealth(2, 0) must log one each.
  for (const auto& l : log.lines) lines += l.find("overlay_game_info: ") == 0 && l.find("ignored") != std::string::npos;
  EXPECT_EQ(lines, 7);
}

TEST(TopBar, ASlotPressFollowsTheTutorialStep) {
  struct Case {
    const char* what;
    int index, step;
    bool active;
    bool used;
  };
  // Entry 2 step 5 asks for a weapon; entry 2 step 1 asks for the pause button.
  const Case cases[] = {
      {"no tutorial", -1, -1, false, true},
      {"a step without a weapon choice", 2, 1, true, false},
      {"the weapon step, inactive", 2, 5, false, false},
      {"the weapon step, active", 2, 5, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TopBarWorld w({2, 2, 2, 2, 2, 2});
    w.tutorial.index = c.index;
    w.tutorial.step = c.step;
    w.tutorial.active = c.active;
    w.bar->SetButtonAnimationForTutorial("weapons");
    w.run(200);
    // Taken before the tap, so only clicks caused by the press itself would show.
    const int clicks = w.clicks();
    // Index 2 is slot 3, the number the callback must report.
    w.tapNode(w.bar->slots()[2].button);
    EXPECT_EQ(w.used, c.used ? std::vector<int>{3} : std::vector<int>{});
    EXPECT_EQ(w.clicks(), clicks) << "slots are silent";
    w.run(300);
    EXPECT_EQ(w.bar->slotRow()->isVisible, !c.used) << "the row slides away behind the bar";
    // Step -1 is the case without a tutorial. In the weapon step an accepted press must end the
    // pulse, and every slot must be back at its resting 0.85, not at whatever size the pulse had
    // reached.
    if (c.used && c.step > 0) {
      EXPECT_EQ(w.rt->transitions().activeCount(controls::kTutorialPulseTag), 0u);
      for (const auto& s : w.bar->slots()) EXPECT_DOUBLE_EQ(s.group->xScale, 0.85);
    }
  }
  TopBarWorld w({2, 2, 2, 2, 2, 2});
  w.tapNode(w.bar->slots()[0].button);
  w.run(300);
  w.bar->ShowWeaponsGroup();
  EXPECT_TRUE(w.bar->slotRow()->isVisible);
  // The row is visible as soon as it is asked for, but needs this time to slide back to its
  // resting place.
  w.run(320);
  EXPECT_DOUBLE_EQ(w.bar->slotRow()->y, w.bar->rowRestY());
}

TEST(TopBar, ThePauseButtonAndItsPulse) {
  TopBarWorld w;
  w.bar->SetButtonAnimationForTutorial("Pause_Button");
  w.bar->SetButtonAnimationForTutorial("Resume_Button");  // not the top bar's
  double most = 0, least = 9;
  // Samples the scale once a frame to find both ends of the pulse. The lower end gets a wider
  // tolerance, as a frame need not fall exactly on the turning point.
  for (int i = 0; i < 30; ++i) {
    w.frames();
    most = std::max(most, w.bar->pauseButton()->xScale);
    least = std::min(least, w.bar->pauseButton()->xScale);
  }
  EXPECT_NEAR(most, controls::tutorialPulseBig() + 0.05, 1e-9);
  EXPECT_NEAR(least, controls::tutorialPulseSmall() - 0.05, 0.02);
  // Outside a step a press pauses and leaves the pulse; inside one it stops the pulses first.
  w.tapNode(w.bar->pauseButton());
  EXPECT_EQ(w.paused, 1);
  EXPECT_GT(w.rt->transitions().activeCount(controls::kTutorialPulseTag), 0u);
  w.tutorial.index = 2;
  w.tutorial.step = 1;
  w.tapNode(w.bar->pauseButton());
  EXPECT_EQ(w.paused, 2) << "the top bar refuses no press: the fight decides";
  EXPECT_EQ(w.rt->transitions().activeCount(controls::kTutorialPulseTag), 0u);
  // Stopping the pulse also restores the size; otherwise the button would stay at the scale of its
  // last frame.
  EXPECT_EQ(w.bar->pauseButton()->xScale, 1);
  EXPECT_EQ(w.clicks(), 0) << "the fight plays the click when it pauses";
  // Escape taps it.
  w.rt->queueKey({"Escape", true});
  w.rt->queueKey({"Escape", false});
  w.run(200);
  EXPECT_EQ(w.paused, 3);
}

TEST(TopBar, ShowHideAndTheShield) {
  TopBarWorld w;
  auto& bar = *w.bar;
  bar.hide(true);
  w.run(950);
  // onClose waits for the end of the slide: not yet at 950 ms, but done by 1040 ms.
  EXPECT_EQ(w.closed, 0);
  w.run(90);
  EXPECT_EQ(bar.y, -170);
  EXPECT_FALSE(bar.isVisible);
  EXPECT_EQ(w.closed, 1);
  bar.show(true);
  EXPECT_EQ(bar.y, -170);
  w.run(510);
  EXPECT_EQ(bar.y, 0);
  // Without a slide onClose comes within the call itself, so no time is run before the check.
  bar.hide(false);
  EXPECT_EQ(w.closed, 2);
  bar.show(false);
  // The shield takes touches across the top 180 points, under the bar's own buttons.
  int below = 0;
  auto sky = engine::display::Rect::create(960, 640);
  sky->x = 480;
  sky->y = 320;
  sky->alpha = 0.01;
  // Index 0 puts the rectangle beneath the bar, so it hears only the touches the bar lets through.
  // Its alpha of 0.01 leaves it nearly invisible yet still touchable, as the second tap proves.
  w.rt->stage().root()->insert(0, sky);
  w.rt->touch().addListener(sky->handle(), [&](const engine::input::TouchEvent&) {
    ++below;
    return true;
  });
  // The taps at 170 and 200 lie on either side of the shield's edge at 180.
  w.tap(700, 170);
  w.frames(2);
  EXPECT_EQ(below, 0);
  w.tap(700, 200);
  w.frames(2);
  EXPECT_GT(below, 0);
}

TEST(TopBar, AvatarsAndTheirReplacement) {
  TopBarWorld w;
  ASSERT_TRUE(w.bar->side(1).avatar);
  EXPECT_EQ(w.bar->side(1).avatar->localToContent({0, 0}).x, 480 - 402);
  EXPECT_EQ(w.bar->side(2).avatar->localToContent({0, 0}).y, 78);
  w.bar->SetCharIcon(2, "GRANT HOLLIS");
  EXPECT_EQ(w.bar->side(2).character, "GRANT HOLLIS");
  EXPECT_EQ(w.bar->child(w.bar->numChildren() - 1), w.bar->side(2).avatar) << "drawn in front of all";
  // The old avatar is taken away even though there is none to replace it.
  w.bar->SetCharIcon(1, "NOBODY");
  EXPECT_FALSE(w.bar->side(1).avatar) << "an unknown id has no avatar (logged)";
}

// Every fighter's six slots write their weapon's short name whole, inside the slot and no
// smaller than a player reads, as the bar draws them (at the slot's scale).
TEST(TopBar, EverySlotWritesItsWeaponsNameWholeAndReadable) {
  UiWorld w;
  w.hub.platform.runtime = w.rt.get();
  // One of each weapon, so no slot is hidden for lack of stock.
  w.hub.saveFile.weapondata.resize(weapon_data::WEAPONS().size(), 1);
  const double readable = testsupport::LayoutRules{}.minTextSize;
  for (const auto& who : character_data::CHARACTER_SELECT_LIST()) {
    overlay_game_info::Options o;
    o.player = {who, "ZORBO"};
    o.health = {1000, 1000};
    auto bar = overlay_game_info::create(w.ui, o);
    w.rt->stage().root()->insert(bar);
    bar->show(false);
    bar->ShowWeaponsGroup();
    // Lets the row come to rest before anything is measured on screen.
    w.run(1000);
    const auto weapons = weapon_data::getWeaponsForChar(who);
    ASSERT_EQ(bar->slots().size(), weapons.size()) << who;
    for (size_t i = 0; i < weapons.size(); ++i) {
      const auto& weapon = *weapons[i];
      SCOPED_TRACE(who + ", slot " + std::to_string(i + 1) + ": " + weapon.NAME);
      const auto& picture = *bar->slots()[i].button->normalImage();
      const auto words = testsupport::paintedOnScreen(weapon_data::dropPicturePath(weapon.FRAME_INDEX), picture);
      ASSERT_FALSE(words.empty()) << "the slot writes no name";
      // Its lines from the top down make the name (a line break stands for a blank or none).
      std::vector<std::pair<double, std::string>> lines;
      for (const auto& [word, ink] : words) lines.push_back({ink.y0, word});
      std::sort(lines.begin(), lines.end());
      std::string written, wanted;
      for (const auto& l : lines) written += l.second;
      // Blanks are removed from both strings, so a name "AB CD" painted as the lines "AB" and "CD"
      // still matches, as ABCD.
      for (char c : weapon.EQUIP_DISPLAY_NAME)
        if (c != ' ') wanted += c;
      std::erase(written, ' ');
      EXPECT_EQ(written, wanted);
      const auto box = picture.contentBounds();
      for (const auto& [word, ink] : words) {
        EXPECT_GE(ink.size, readable) << "\"" << word << "\"";
        EXPECT_TRUE(ink.x0 >= box.xMin && ink.x1 <= box.xMax && ink.y0 >= box.yMin && ink.y1 <= box.yMax)
            << "\"" << word << "\" at " << ink.x0 << ", " << ink.y0 << " .. " << ink.x1 << ", " << ink.y1
            << " leaves the slot " << box.xMin << ", " << box.yMin << " .. " << box.xMax << ", " << box.yMax;
      }
    }
    // This test has no TopBarWorld to clean up for it, so each bar goes before the next fighter's
    // is built.
    bar->clean();
  }
}

}  // namespace
