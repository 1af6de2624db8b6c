// Each stage as the camera frames it: the intro that shows the whole street, the fight, and
// the KO's zoom. A stage is told apart by its scene (no name painted into its sky for the
// camera to cut), so the six stages' skies differ from each other.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "engine/display/renderer.h"
#include "fight_fixture.h"
#include "support/layout_check.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using fighttest::kAllTutorials;

std::filesystem::path shot(FightWorld& w, const std::string& name) {
  const auto file = testsupport::pictureDir() / (name + ".png");
  EXPECT_TRUE(w.rt->screenshot(file.string())) << name;
  return file;
}

// The share of pixels of the sky band (above the fighters' heads, below the top bar) whose
// colours differ clearly between two screenshots.
double skyDifference(const engine::display::PixelBuffer& a, const engine::display::PixelBuffer& b) {
  using P = engine::display::PixelBuffer;
  int differ = 0, total = 0;
  for (int y = 120; y < 200; y += 2)
    for (int x = 0; x < a.width && x < b.width; x += 2) {
      const uint32_t p = a.at(x, y), q = b.at(x, y);
      const int d = std::abs(P::redOf(p) - P::redOf(q)) + std::abs(P::greenOf(p) - P::greenOf(q)) +
                    std::abs(P::blueOf(p) - P::blueOf(q));
      differ += d > 60;
      ++total;
    }
  return total ? double(differ) / total : 0;
}

// The rules for a fight screen whose scenery is wider than the screen (the camera frames it),
// whose top bar and controls slide in (the intro) or away (the knockout), with the knockout's
// full-screen star over it: the rest of the screen is checked.
testsupport::LayoutRules sliding(FightWorld& w, fight::game& g) {
  testsupport::LayoutRules rules;
  rules.ignore = {g.hudLayer.get(), g.backgroundContainer.content.get(), g.streetGroup.get()};
  for (const auto& child : w.rt->stage().root()->children())
    if (child->name == "star.png") rules.ignore.push_back(child.get());
  return rules;
}

}  // namespace

TEST(StageBackgrounds, EachStageIsToldApartByItsSceneInTheIntroAndTheKnockoutZoom) {
  std::map<std::string, engine::display::PixelBuffer> intros;
  // Ladder positions 1 to 6 tour the six stages.
  for (int match = 1; match <= 6; ++match) {
    const std::string stage = stageIDS()[size_t(match - 1)];
    SCOPED_TRACE(stage);
    FightWorld w;
    auto& g = w.start("ZORBO", match, kAllTutorials);
    g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
    ASSERT_EQ(stageIDS()[size_t(g.selectedStage - 1)], stage);
    // The intro: the camera opens on the whole street and closes in.
    w.frames(10);
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), sliding(w, g)));
    auto intro = engine::display::loadPixels(shot(w, "intro_" + stage));
    ASSERT_TRUE(intro);
    intros[stage] = *intro;
    ASSERT_TRUE(w.toPlay());
    shot(w, "play_" + stage);
    // The knockout, and the zoom of its slow motion.
    fighttest::place(g, -90, 90);
    g.players[2]->health = 1;
    auto count = std::make_shared<int>(0);
    g.commandSources[1] = [count](fight::game&, int) {
      auto c = fighttest::standing(1);
      if ((*count)++ % 20 == 0) c.command.action = ATTACKS.PUNCH;
      return c;
    };
    ASSERT_TRUE(w.until([&] { return g.koStarted; }, 120));
    w.frames(6);
    shot(w, "knockout_" + stage);
    w.frames(20);
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), sliding(w, g)));
    shot(w, "knockout_zoom_" + stage);
  }
  for (auto a = intros.begin(); a != intros.end(); ++a)
    for (auto b = std::next(a); b != intros.end(); ++b)
      EXPECT_GT(skyDifference(a->second, b->second), 0.3) << a->first << " and " << b->first << " look alike";
}
