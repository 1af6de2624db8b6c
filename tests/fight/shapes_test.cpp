// The fight and the screens it opens at every shape of window a player may have: in play with
// the HUD and a lesson band, paused, the results after a win and after a loss, and the
// championship. At each the layout check passes on the visible area, the HUD's bars and
// buttons keep to its edges, and every screen over the fight covers it whole, so that no touch
// reaches the fight below.
#include <gtest/gtest.h>

#include "career/overlay_ending.h"
#include "career/overlay_game_over.h"
#include "career/screen_rules.h"
#include "controls/joystick.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "controls/overlay_tutorial_title.h"
#include "fight/registry.h"
#include "fighter/player.h"
#include "flow_fixture.h"
#include "support/window_shapes.h"

namespace {

namespace d = engine::display;
using fighttest::FightWorld;
using testsupport::WindowShape;

struct ShapedFight : FightWorld {
  explicit ShapedFight(const WindowShape& s) : FightWorld(testsupport::windowOf<FightWorld::Options>(s)), shape(s) {}
  WindowShape shape;
  d::Bounds visible() const { return testsupport::visibleArea(rt->stage().metrics()); }
  // The fight as it stands: the HUD's strip and avatars, the fighters' stand-in bodies (they
  // carry their own writing), the stage pictures larger than the screen and its cameos that
  // walk in from beyond its edges, the stick's touch disc.
  testsupport::LayoutRules fightRules(fight::game& g) {
    testsupport::LayoutRules r;
    r.contentArea = visible();
    r.panelNames = {"UI_Bar.png"};
    if (auto bar = g.topBar())
      for (int s = 1; s <= 2; ++s)
        if (bar->side(s).avatar) r.writing.push_back(bar->side(s).avatar.get());
    r.ignore = {g.backgroundContainer.content.get(), g.streetGroup.get(), g.ambienceLayer.get(),
                g.fightersLayer.get()};
    if (auto c = g.controls()) r.ignore.insert(r.ignore.end(), {c->stick()->joystickTouch.get(), c->glow().get()});
    return r;
  }
  void shoot(const std::string& what) {
    EXPECT_TRUE(rt->screenshot((testsupport::pictureDir() / (what + "_" + shape.name + ".png")).string()));
  }
};

}  // namespace

// The HUD keeps to the visible edges: the top bar hangs from the visible top, the stick and
// the fight buttons stand on the visible bottom under the thumbs.
::testing::AssertionResult pinnedToTheEdges(fight::game& g, const d::Bounds& v) {
  const auto top = g.topBar()->contentBounds(), stick = g.controls()->stick()->joystickOuter->contentBounds();
  d::Bounds buttons;
  for (const auto& b : {g.controls()->punchButton(), g.controls()->kickButton(), g.controls()->blockButton()})
    buttons.merge(b->contentBounds());
  auto fail = [&](const char* what, const d::Bounds& b) {
    return ::testing::AssertionFailure() << what << " [" << b.xMin << ", " << b.yMin << " .. " << b.xMax << ", "
                                         << b.yMax << "] is not at its edge of [" << v.xMin << ", " << v.yMin
                                         << " .. " << v.xMax << ", " << v.yMax << "]";
  };
  if (top.yMin < v.yMin - 0.5 || top.yMin > v.yMin + 40) return fail("the top bar", top);
  for (const auto& [what, b] : {std::pair{"the stick", stick}, std::pair{"the buttons", buttons}})
    if (b.yMax > v.yMax + 0.5 || b.yMax < v.yMax - 80) return fail(what, b);
  if (buttons.xMax > v.xMax + 0.5 || buttons.xMax < v.xMax - 120) return fail("the buttons", buttons);
  if (stick.xMin < v.xMin - 0.5 || stick.xMin > v.xMin + 120) return fail("the stick", stick);
  return ::testing::AssertionSuccess();
}

// In play with a lesson's band up (the first lesson), and a fight paused.
TEST(EveryShape, TheFightInPlayAndPausedKeepsToTheVisibleEdges) {
  for (const auto& s : testsupport::kWindowShapes) {
    SCOPED_TRACE(s.name);
    {
      ShapedFight w(s);
      auto& g = w.start("ZORBO", 1, 0);
      ASSERT_TRUE(g.isTutorialFight);
      ASSERT_TRUE(w.toPlay());
      auto banner = g.registry.get<controls::overlay_tutorial_title>(fight::keys::overlay_tutorial_title_OBJ);
      ASSERT_TRUE(w.until([&] { return banner && banner->leftStrip() && banner->leftStrip()->isVisibleInTree(); }, 600));
      w.frames(120);  // the band and the stick settled
      EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.fightRules(g)));
      EXPECT_TRUE(pinnedToTheEdges(g, w.visible()));
      w.shoot("fight_lesson");
    }
    ShapedFight w(s);
    auto& g = w.start("ZORBO", 2, fighttest::kAllTutorials);
    // Nobody strikes: a call-out showing as the fight pauses would stand over the pause screen
    // (the hit words are drawn at the top of the HUD).
    g.commandSources[1] = g.commandSources[2] = fighttest::stand();
    ASSERT_TRUE(w.toPlay());
    w.frames(60);
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.fightRules(g)));
    EXPECT_TRUE(pinnedToTheEdges(g, w.visible()));
    g.OnPauseButton();
    w.frames(40);
    auto pause = g.pauseScreen();
    ASSERT_TRUE(pause && g.isPaused);
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.fightRules(g)));
    EXPECT_TRUE(testsupport::touchesLandOn(w.rt->stage(), *pause));
    w.shoot("fight_paused");
  }
}

// The results after a win (settled, the last prize card gone) and after a loss.
TEST(EveryShape, TheResultsCoverTheFightWhole) {
  for (const auto& s : testsupport::kWindowShapes) {
    for (int winner : {1, 2}) {
      SCOPED_TRACE(std::string(s.name) + (winner == 1 ? " won" : " lost"));
      ShapedFight w(s);
      auto& g = w.start("ZORBO", 1, fighttest::kAllTutorials);
      ASSERT_TRUE(flowtest::finish(w, g, winner));
      auto results = g.registry.get<overlay_game_over>(fight::keys::overlay_game_over_OBJ);
      ASSERT_TRUE(results);
      if (winner == 1) {
        ASSERT_TRUE(w.until([&] { return results->prizeCard() != nullptr; }, 900));
      }
      w.frames(winner == 1 ? 20 : 200);  // a win: the first prize card landed; a loss: settled
      auto rules = screenrules::results(*results);
      const auto fight = w.fightRules(g);
      rules.contentArea = fight.contentArea;
      rules.ignore.insert(rules.ignore.end(), fight.ignore.begin(), fight.ignore.end());
      rules.writing = fight.writing;
      EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
      EXPECT_TRUE(testsupport::touchesLandOn(w.rt->stage(), *results));
      w.shoot(winner == 1 ? "results_won" : "results_lost");
    }
  }
}

// The championship after the twelfth win, on its first page with the first prize card up.
TEST(EveryShape, TheChampionshipCoversTheFightWhole) {
  for (const auto& s : testsupport::kWindowShapes) {
    SCOPED_TRACE(s.name);
    ShapedFight w(s);
    auto& g = w.start("ZORBO", 12, fighttest::kAllTutorials);
    ASSERT_TRUE(flowtest::finish(w, g, 1));
    auto ending = g.registry.get<overlay_ending>(fight::keys::overlay_ending_OBJ);
    ASSERT_TRUE(ending);
    ASSERT_TRUE(w.until([&] { return ending->card() != nullptr; }, 900));
    w.frames(20);  // the buttons up, the first prize card landed
    auto rules = screenrules::championship(*ending);
    const auto fight = w.fightRules(g);
    rules.contentArea = fight.contentArea;
    rules.ignore.insert(rules.ignore.end(), fight.ignore.begin(), fight.ignore.end());
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
    EXPECT_TRUE(testsupport::touchesLandOn(w.rt->stage(), *ending));
    // The card stands on the bottom edge with the fighter's picture (at a fixed height, a
    // taller screen brought the name across the picture down under it).
    const auto card = ending->card()->child(1)->contentBounds(), v = w.visible();
    EXPECT_LE(card.yMax, v.yMax + 0.5);
    EXPECT_GE(card.yMax, v.yMax - 60) << "the card's panel ends at " << card.yMax << " of " << v.yMax;
    w.shoot("championship");
  }
}
