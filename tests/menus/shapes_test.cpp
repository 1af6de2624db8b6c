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
#include "career/overlay_stage.h"
#include "menus/overlay_bio.h"
#include "menus/overlay_equip.h"
#include "overlay_alert_freecredit.h"
#include "overlay_alert_rate.h"
#include "overlay_alert_shoplocked.h"
#include "overlay_alertWithCharPose.h"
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

// The ladder's own panels and the pictures sized for wider screens that spill past the edges.
void stageRules(scene_menu& m, testsupport::LayoutRules& r) {
  r.panelNames = {"stage_container_*", "button_QuickEquip.png"};
  r.ignore.push_back(m.stage()->header()->child(0).get());
  if (m.stage()->background()) r.ignore.push_back(m.stage()->background().get());
  r.panelInset = 0;
}

// Back hangs from the visible top left, FIGHT stands on the visible bottom right.
::testing::AssertionResult stagePinned(scene_menu& m, const d::Bounds& v) {
  const d::Bounds back = m.stage()->backButton()->contentBounds(), fight = m.stage()->fightButton()->contentBounds();
  auto box = [](const d::Bounds& b) {
    return "[" + std::to_string(b.xMin) + ", " + std::to_string(b.yMin) + " .. " + std::to_string(b.xMax) + ", " +
           std::to_string(b.yMax) + "]";
  };
  if (back.xMin < v.xMin || back.xMin > v.xMin + 40 || back.yMin < v.yMin || back.yMin > v.yMin + 40)
    return ::testing::AssertionFailure() << "Back " << box(back) << " is not at the top left of " << box(v);
  if (fight.xMax > v.xMax || fight.xMax < v.xMax - 40 || fight.yMax > v.yMax || fight.yMax < v.yMax - 40)
    return ::testing::AssertionFailure() << "FIGHT " << box(fight) << " is not at the bottom right of " << box(v);
  return ::testing::AssertionSuccess();
}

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
    std::function<void(ShapedMenu&)> open;
    std::function<d::NodePtr(scene_menu&)> node;
    std::function<void(scene_menu&, testsupport::LayoutRules&)> rules;
    int settle = 45;  // frames from the press to the screen at rest
    // Controls pinned to the visible edges, if the screen has any.
    std::function<::testing::AssertionResult(scene_menu&, const d::Bounds&)> pinned = nullptr;
  };
  const Screen screens[] = {
      {"leaderboards", [](ShapedMenu& w) { w.menu().openLeaderboards(); },
       [](scene_menu& m) { return d::NodePtr(m.leaderboards()); },
       [](scene_menu& m, testsupport::LayoutRules& r) {
         for (const auto& c : m.leaderboards()->children())
           if (c->name == "avatar_container") r.ignore.push_back(c.get());  // wider than the screen by design
       }},
      {"settings", [](ShapedMenu& w) { w.menu().pressSettings(); }, [](scene_menu& m) { return d::NodePtr(m.settings()); },
       nullptr},
      {"street_credits", [](ShapedMenu& w) { w.menu().pressBalance(); }, [](scene_menu& m) { return d::NodePtr(m.store()); },
       nullptr},
      {"equipment", [](ShapedMenu& w) { w.menu().pressEquip(); }, [](scene_menu& m) { return d::NodePtr(m.equip()); },
       [](scene_menu& m, testsupport::LayoutRules& r) { peekingCards(*m.equip(), std::nullopt, r.ignore); }},
      {"move_list", [](ShapedMenu& w) { w.menu().pressMoveList(); }, [](scene_menu& m) { return d::NodePtr(m.moveList()); },
       nullptr},
      {"bio", [](ShapedMenu& w) { w.menu().pressBio(); }, [](scene_menu& m) { return d::NodePtr(m.bio()); },
       [](scene_menu& m, testsupport::LayoutRules& r) {
         if (m.bio()->namePicture()) r.writing.push_back(m.bio()->namePicture().get());
       },
       90},
      // The ladder with QUICK EQUIP, after a first PLAY (the very first goes straight to a fight).
      {"stage", [](ShapedMenu& w) {
         w.hub->saveFile.ftu_clickPlay = 1;
         w.menu().OnPlayTouch(std::nullopt);
       },
       [](scene_menu& m) { return d::NodePtr(m.stage()); }, stageRules, 180, stagePinned},
  };
  for (const auto& s : kShapes) {
    for (const auto& screen : screens) {
      SCOPED_TRACE(std::string(s.name) + " " + screen.name);
      ShapedMenu w(s);
      auto& m = w.menu();
      w.hub->saveFile.lastTutorialIndex = FW_Constants::shopTutorialIndex();  // the shop open for EQUIP and the balance
      w.frames(10);
      screen.open(w);
      w.frames(screen.settle);
      auto node = screen.node(m);
      ASSERT_TRUE(node);
      auto rules = w.rules();
      if (screen.rules) screen.rules(m, rules);
      EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
      EXPECT_TRUE(w.coversAll(*node));
      if (screen.pinned) {
        EXPECT_TRUE(screen.pinned(m, w.visible()));
      }
      w.shoot(s, screen.name);
    }
  }
}

// The alerts the menu and its screens raise (the quick equip offer over the ladder, the rating
// prompt, the special move's offer, the free credits' chooser and their "Boom!", the shop's
// locked notice), at rest: the layout check passes on the visible area with the alert's panel
// as what its words are written on, and the alert's dimmer takes every touch.
TEST(EveryShape, EachAlertOverTheMenuCoversTheWholeVisibleArea) {
  struct Made {
    std::shared_ptr<AlertSkeleton> alert;
    std::vector<const d::Node*> panels{}, ignore{};
  };
  struct Alert {
    const char* name;
    std::function<Made(ShapedMenu&)> open;
  };
  auto who = [](ShapedMenu& w) { return w.menu().selectedChar(); };
  const Alert alerts[] = {
      {"quick_equip",
       [](ShapedMenu& w) {
         w.hub->saveFile.ftu_clickPlay = 1;
         w.hub->saveFile.showQuickEquipAlert = true;
         w.menu().OnPlayTouch(std::nullopt);
         w.frames(180);
         auto stage = w.menu().stage();
         if (!stage) return Made{};
         flowtest::tap(w, *stage->quickEquipButton()->child(0));
         w.frames(12);
         auto open = stage->openAlerts();
         Made m{open.empty() ? nullptr : open.back()};
         if (stage->background()) m.ignore.push_back(stage->background().get());
         m.ignore.push_back(stage->header()->child(0).get());
         return m;
       }},
      {"rating",
       [who](ShapedMenu& w) {
         return Made{overlay_alert_rate::create(w.menu().ui(), {"FEEL LIKE RATING OUR GAME", {}, who(w)})};
       }},
      {"special_move_offer",
       [who](ShapedMenu& w) {
         return Made{overlay_alertWithCharPose::create(
             w.menu().ui(), {"SPECIAL MOVE", "Support " + who(w) + " and Kick Ass At the Same Time!",
                             {"MAYBE LATER", "GET MOVE"}, who(w)})};
       }},
      {"free_credits_chooser",
       [who](ShapedMenu& w) {
         return Made{overlay_alertWithCharPose::create(
             w.menu().ui(), {"Get Free Street Credit", "", {"DOWNLOAD AN APP", "WATCH A VIDEO"}, who(w), {}, true})};
       }},
      {"free_credits",
       [](ShapedMenu& w) {
         auto a = overlay_alert_freecredit::create(w.menu().ui(), {"Boom!", 100000, {"OK"}});
         return Made{a, {a->card().get()}, {a->burst().get()}};  // the burst turns behind everything
       }},
      {"shop_locked",
       [](ShapedMenu& w) {
         return Made{overlay_alert_shoplocked::create(
             w.menu().ui(), {"EARN SOME FAME FIRST!", "WIN FIGHTS 1 THROUGH 3 AND COME BACK TO GET:", {"CONTINUE"}})};
       }},
  };
  for (const auto& s : kShapes) {
    for (const auto& alert : alerts) {
      SCOPED_TRACE(std::string(s.name) + " " + alert.name);
      ShapedMenu w(s);
      w.hub->saveFile.lastTutorialIndex = FW_Constants::shopTutorialIndex();
      w.frames(10);
      Made made = alert.open(w);
      ASSERT_TRUE(made.alert);
      w.frames(30);  // popped in
      auto rules = w.rules();
      rules.panels = made.panels;
      rules.panels.push_back(made.alert->panel().get());
      rules.ignore.insert(rules.ignore.end(), made.ignore.begin(), made.ignore.end());
      rules.panelInset = alert_layout::kPanelInset;
      EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
      EXPECT_TRUE(w.coversAll(*made.alert));
      w.shoot(s, std::string("alert_") + alert.name);
      made.alert->clean();
    }
  }
}
