// The fight's touch areas (the stick's touch disc, the control zone, the top bar's shield, the
// corner squares) catch touches but draw nothing. Drawn the faint way they once were (a fill
// at alpha 0.01), the same frame differs only inside their boxes and by at most three levels
// there; and they still take the touches they took.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "controls/joystick.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "fight_fixture.h"
#include "support/layout_check.h"

namespace d = engine::display;
using fighttest::FightWorld;

namespace {

struct Area {
  const char* what;
  std::shared_ptr<d::Node> node;
  d::Color faint;  // the fill it was drawn with
};

int channelDifference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return worst;
}

}  // namespace

TEST(TouchAreas, DrawNothingAndDifferOnlyUnderThemFromTheirFaintFills) {
  FightWorld w;
  auto& g = w.start("ZORBO", 6, fighttest::kAllTutorials);
  ASSERT_TRUE(w.toPlay());
  w.frames(30);  // the controls have slid in
  auto pad = g.controls();
  auto bar = g.topBar();
  ASSERT_TRUE(pad && bar && pad->stick());
  std::vector<Area> areas = {
      {"the stick's touch disc", pad->stick()->joystickTouch, {1, 1, 1, 0.01}},
      {"the control zone", pad->zone(), {1, 1, 1, 1}},
      {"the top bar's shield", bar->shield(), {0, 0, 0, 1}},
  };
  for (const auto& sq : g.cornerSquares()) areas.push_back({"a corner square", sq, {0, 0, 0, 1}});
  // The disc as a finger holds it (at rest it is fainter than one level already).
  pad->stick()->joystickTouch->alpha = 1;

  auto& stage = w.rt->stage();
  testsupport::LayoutRules rules;
  rules.ignore = {pad->stick()->joystickTouch.get()};  // wider than the ring, off the edge: a finger may land there
  EXPECT_TRUE(testsupport::layoutFits(*pad, rules));
  EXPECT_TRUE(testsupport::layoutFits(*bar));
  auto now = stage.readScreen();
  ASSERT_TRUE(now);
  std::vector<d::Color> kept;
  for (auto& a : areas) {
    ASSERT_TRUE(a.node) << a.what;
    EXPECT_EQ(a.node->fill.a, 0) << a.what << " draws nothing";
    kept.push_back(a.node->fill);
    a.node->fill = a.faint;
  }
  auto faint = stage.readScreen();
  ASSERT_TRUE(faint);
  const std::filesystem::path dir = testsupport::pictureDir();
  EXPECT_TRUE(d::savePixels(*now, dir / "fight.png"));
  EXPECT_TRUE(d::savePixels(*faint, dir / "fight_faint_touch_areas.png"));

  // Each pixel: how many areas lie over it, in output pixels (the stage's scale).
  const auto& m = stage.metrics();
  int changed = 0;
  for (int y = 0; y < now->height; ++y)
    for (int x = 0; x < now->width; ++x) {
      const int diff = channelDifference(now->at(x, y), faint->at(x, y));
      if (diff == 0) continue;
      ++changed;
      const auto p = m.pixelToContent({x + 0.5, y + 0.5});
      int over = 0;
      for (const auto& a : areas) {
        auto b = a.node->contentBounds();
        over += b.xMin - 1 <= p.x && p.x <= b.xMax + 1 && b.yMin - 1 <= p.y && p.y <= b.yMax + 1;
      }
      ASSERT_GE(over, 1) << "a pixel outside every touch area changed at " << x << ", " << y;
      ASSERT_LE(diff, 3 * over) << "at " << x << ", " << y << " under " << over << " area(s)";
    }
  EXPECT_GT(changed, 1000) << "the faint fills show somewhere";

  // Still hit: a touch on each lands on it.
  for (size_t i = 0; i < areas.size(); ++i) {
    areas[i].node->fill = kept[i];
    const auto c = areas[i].node->contentBounds();
    EXPECT_TRUE(areas[i].node->hitTest((c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2)) << areas[i].what;
  }
}
