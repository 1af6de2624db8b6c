// The fight and the screens it opens at every shape of window a player may have: in play with
// the HUD and a lesson band, paused, the results after a win and after a loss, and the
// championship. At each the layout check passes on the visible area, the HUD's bars and
// buttons keep to its edges, and every screen over the fight covers it whole, so that no touch
// reaches the fight below.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
#include "menus/overlay_loading.h"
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
    // Nobody strikes: the fight stands still under the pause screen (a hit word showing as it
    // pauses is the next test's).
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

// Where `node` comes in the drawing of `root`: parents before their children, children in order.
std::optional<size_t> drawOrder(const d::Node& root, const d::Node& node) {
  size_t n = 0;
  std::function<bool(const d::Node&)> walk = [&](const d::Node& at) {
    if (&at == &node) return true;
    ++n;
    if (at.isGroup())
      for (const auto& child : static_cast<const d::Group&>(at).children())
        if (walk(*child)) return true;
    return false;
  };
  if (walk(root)) return n;
  return std::nullopt;
}

// Paused while a hit word slides across: the pause screen stands over the word, as over the
// rest of the fight, and takes every touch.
TEST(EveryShape, APauseTakenWhileAHitWordShowsStandsOverIt) {
  for (const auto& s : testsupport::kWindowShapes) {
    SCOPED_TRACE(s.name);
    ShapedFight w(s);
    auto& g = w.start("ZORBO", 2, fighttest::kAllTutorials);
    g.commandSources[1] = g.commandSources[2] = fighttest::stand();
    ASSERT_TRUE(w.toPlay());
    std::vector<std::string> words;
    g.traceStep = [&](const char* step) {
      if (std::string(step).rfind("text ", 0) == 0) words.push_back(step + 5);
    };
    // The first blow of the fight: "FIRST HIT!" on the attacker's side.
    fighter::HitResult blow;
    blow.hit = true;
    blow.x = g.players[2]->x;
    blow.y = g.players[2]->getY() - 200;
    g.OnHitResult(blow, 2);
    ASSERT_EQ(words, std::vector<std::string>{"firsthit"});
    w.frames(10);  // slid in, held for two seconds
    g.OnPauseButton();
    w.frames(40);
    auto pause = g.pauseScreen();
    ASSERT_TRUE(pause && g.isPaused);
    std::vector<d::NodePtr> showing;
    for (const auto& n : g.hitWordsLayer->children())
      if (n->isVisibleInTree() && n->contentBounds().intersect(w.visible()).width() > 1) showing.push_back(n);
    ASSERT_EQ(showing.size(), 1u) << "the word is on the screen";
    const auto& root = *w.rt->stage().root();
    EXPECT_LT(drawOrder(root, *showing[0]).value(), drawOrder(root, *pause).value())
        << testsupport::nodePath(*showing[0]) << " is drawn over the pause screen " << testsupport::nodePath(*pause);
    EXPECT_TRUE(testsupport::layoutFits(root, w.fightRules(g)));
    EXPECT_TRUE(testsupport::touchesLandOn(w.rt->stage(), *pause));
    w.shoot("fight_paused_hit_word");
  }
}

// The loading screen before a match, its bands in: the layout check on the visible area, and
// it lies over all of it (nothing of the fight being set up under it takes a touch).
TEST(EveryShape, TheLoadingScreenCoversTheWholeVisibleArea) {
  for (const auto& s : testsupport::kWindowShapes) {
    SCOPED_TRACE(s.name);
    ShapedFight w(s);
    w.prepare("ZORBO", 2, fighttest::kAllTutorials);
    fight::fightParams p;
    p.player1Char = "ZORBO";
    w.rt->scenes().gotoScene(fight::scene_game::kName, p);
    std::shared_ptr<menus::overlay_loading> loading;
    const double centre = w.hub->constants.ScreenCenterX;
    ASSERT_TRUE(w.until([&] {
      loading = w.fight() ? w.fight()->registry.get<menus::overlay_loading>(fight::keys::overlay_loading_OBJ) : nullptr;
      return loading && loading->titleBand() && loading->titleBand()->x == centre && loading->messageBand()->x == centre;
    }, 120));
    testsupport::LayoutRules rules;
    rules.contentArea = w.visible();
    if (loading->background()) rules.ignore.push_back(loading->background().get());
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
    EXPECT_TRUE(testsupport::touchesLandOn(w.rt->stage(), *loading));
    w.shoot("loading");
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
