// The menu and the screens it opens at every shape of window a player may have: 3:2, 4:3,
// 16:9, 19.5:9, 21:9 and portrait. At each the layout check passes on the visible area,
// the bars keep to its edges, and every screen on top covers it whole, so that no touch
// reaches the menu below.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/display/stage.h"
#include "fight/fight_fixture.h"
#include "fight/flow_fixture.h"
#include "menus/overlay_setting.h"
#include "menus/scene_menu.h"
#include "online/overlay_coin_store.h"
#include "online/overlay_leaderboard.h"
#include "menus/overlay_equip.h"
#include "controls/overlay_movement_list.h"
#include "support/layout_check.h"
#include "support/window_shapes.h"

namespace {

namespace d = engine::display;
using fighttest::FightWorld;
using menus::scene_menu;

using Shape = testsupport::WindowShape;
constexpr const auto& kShapes = testsupport::kWindowShapes;

// Cards a carousel has scrolled partly out of its window: the next one peeks in, cut on
// purpose.
void peekingCards(const d::Node& n, std::optional<d::Bounds> window, std::vector<const d::Node*>& out) {
  if (auto* c = dynamic_cast<const d::Container*>(&n)) window = c->contentBounds();
  if (window && n.name.rfind("card ", 0) == 0) {
    const d::Bounds b = n.contentBounds();
    if (b.xMin < window->xMin || b.xMax > window->xMax) out.push_back(&n);
    return;
  }
  if (n.isGroup())
    for (const auto& child : static_cast<const d::Group&>(n).children()) peekingCards(*child, window, out);
}

scene_menu* menuOf(FightWorld& w) { return dynamic_cast<scene_menu*>(w.rt->scenes().find(scene_menu::kName)); }

struct ShapedMenu : FightWorld {
  explicit ShapedMenu(const Shape& s) : FightWorld(testsupport::windowOf<FightWorld::Options>(s)) {
    until([&] { return menuOf(*this) && menuOf(*this)->built() && menuOf(*this)->cover() &&
                       !menuOf(*this)->cover()->isVisible; },
          300);
  }
  scene_menu& menu() { return *menuOf(*this); }
  d::Bounds visible() const { return testsupport::visibleArea(rt->stage().metrics()); }
  testsupport::LayoutRules rules() {
    testsupport::LayoutRules r;
    r.contentArea = visible();
    for (const auto& n : menu().backdrops()) r.ignore.push_back(n.get());
    if (menu().namePicture()) r.writing.push_back(menu().namePicture().get());
    return r;
  }
  ::testing::AssertionResult coversAll(const d::Node& overlay) { return testsupport::touchesLandOn(rt->stage(), overlay); }
  void shoot(const Shape& s, const std::string& what) {
    EXPECT_TRUE(rt->screenshot((testsupport::pictureDir() / (what + "_" + s.name + ".png")).string()));
  }
};

}  // namespace

TEST(EveryShape, TheMenuKeepsItsBarsToTheVisibleEdgesAndFits) {
  for (const auto& s : kShapes) {
    SCOPED_TRACE(s.name);
    ShapedMenu w(s);
    auto& m = w.menu();
    w.frames(40);
    const d::Bounds v = w.visible();
    EXPECT_LE(v.width(), 1136 + 1e-6);
    EXPECT_LE(v.height(), 768 + 1e-6);
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules()));
    // The top bar hangs from the visible top, the bottom bar stands on the visible bottom.
    const d::Bounds top = m.equipButton()->contentBounds(), bottom = m.leaderboardsButton()->contentBounds();
    EXPECT_GE(top.yMin, v.yMin);
    EXPECT_LE(top.yMin, v.yMin + 40);
    EXPECT_LE(bottom.yMax, v.yMax);
    EXPECT_GE(bottom.yMax, v.yMax - 40);
    w.shoot(s, "menu");
  }
}

// Each screen the menu opens, once settled, passes the layout check on the visible area and
// lies over all of it: a touch anywhere lands on the screen, never on the menu below.
TEST(EveryShape, EachScreenOverTheMenuCoversTheWholeVisibleArea) {
  struct Screen {
    const char* name;
    std::function<void(scene_menu&)> open;
    std::function<d::NodePtr(scene_menu&)> node;
    std::function<void(scene_menu&, testsupport::LayoutRules&)> rules;
  };
  const Screen screens[] = {
      {"leaderboards", [](scene_menu& m) { m.openLeaderboards(); }, [](scene_menu& m) { return d::NodePtr(m.leaderboards()); },
       [](scene_menu& m, testsupport::LayoutRules& r) {
         for (const auto& c : m.leaderboards()->children())
           if (c->name == "avatar_container") r.ignore.push_back(c.get());  // wider than the screen by design
       }},
      {"settings", [](scene_menu& m) { m.pressSettings(); }, [](scene_menu& m) { return d::NodePtr(m.settings()); }, nullptr},
      {"street_credits", [](scene_menu& m) { m.pressBalance(); }, [](scene_menu& m) { return d::NodePtr(m.store()); }, nullptr},
      {"equipment", [](scene_menu& m) { m.pressEquip(); }, [](scene_menu& m) { return d::NodePtr(m.equip()); },
       [](scene_menu& m, testsupport::LayoutRules& r) { peekingCards(*m.equip(), std::nullopt, r.ignore); }},
      {"move_list", [](scene_menu& m) { m.pressMoveList(); }, [](scene_menu& m) { return d::NodePtr(m.moveList()); }, nullptr},
  };
  for (const auto& s : kShapes) {
    for (const auto& screen : screens) {
      SCOPED_TRACE(std::string(s.name) + " " + screen.name);
      ShapedMenu w(s);
      auto& m = w.menu();
      w.hub->saveFile.lastTutorialIndex = FW_Constants::shopTutorialIndex();  // the shop open for EQUIP and the balance
      w.frames(10);
      screen.open(m);
      w.frames(45);
      auto node = screen.node(m);
      ASSERT_TRUE(node);
      auto rules = w.rules();
      if (screen.rules) screen.rules(m, rules);
      EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
      EXPECT_TRUE(w.coversAll(*node));
      w.shoot(s, screen.name);
    }
  }
}
