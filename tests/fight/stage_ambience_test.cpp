// The stage ambience in the running fight: each stage's moving details (looked at in a
// screenshot), the street stages' leaves and can, the ring's crowd and the pier's wheel, all
// standing still when the fight does, and none of it shifting the fight's own draws.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "fight/overlay_ambient.h"
#include "flow_fixture.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using fighttest::kAllTutorials;

bool street(const std::string& stage) {
  return stage == "Baverly" || stage == "Housing" || stage == "Museum" || stage == "Uni Studio";
}

}  // namespace

TEST(StageAmbienceInTheFight, EachStageHasItsOwnMovingDetails) {
  // Ladder positions 1 to 6 tour the six stages.
  for (int match = 1; match <= 6; ++match) {
    const std::string stage = stageIDS()[size_t(match - 1)];
    SCOPED_TRACE(stage);
    FightWorld w;
    auto& g = w.start("ZORBO", match, kAllTutorials);
    g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
    ASSERT_EQ(stageIDS()[size_t(g.selectedStage - 1)], stage);
    auto crowd = g.registry.get<fight::overlay_audience>(fight::keys::overlay_animatedBG);
    auto wheel = g.registry.get<fight::overlay_dockAndWheel>(fight::keys::overlay_animatedBG);
    EXPECT_EQ(bool(crowd), stage == "Boxing Ring");
    EXPECT_EQ(bool(wheel), stage == "Pier");
    // The wheel turns through the countdown too.
    const double turned = wheel ? wheel->wheel()->rotation : 0;
    ASSERT_TRUE(w.toPlay());
    if (wheel) {
      EXPECT_GT(wheel->wheel()->rotation, turned);
    }
    auto ambience = g.ambience();
    ASSERT_TRUE(ambience);
    int leaves = 0;
    for (int t = 0; t < 900; ++t) {
      w.frames();
      for (const auto& o : ambience->object()) {
        leaves += o.type == "leaf" || o.type == "newspaper";
        EXPECT_LE(o.picture->x, 588 + 20);
      }
    }
    if (street(stage)) {
      EXPECT_GT(leaves, 0) << "leaves drift across in half a minute";
      // A fresh batch for the picture.
      for (int i = 0; i < 4; ++i) ambience->Create(g.ambienceLayer, "leaf");
      ambience->Create(g.ambienceLayer, "newspaper");
      ambience->Create(g.ambienceLayer, "coke");
      w.frames(12);
    } else {
      EXPECT_TRUE(ambience->object().empty()) << "no leaves, newspapers or can off the street";
    }
    w.rt->screenshot((testsupport::pictureDir() / ("ambience_" + stage + ".png")).string());
    // Paused, nothing moves.
    g.isPaused = true;
    const double rotation = wheel ? wheel->wheel()->rotation : 0;
    std::vector<double> xs;
    for (const auto& o : ambience->object()) xs.push_back(o.picture->x);
    w.frames(30);
    if (wheel) {
      EXPECT_EQ(wheel->wheel()->rotation, rotation);
    }
    for (size_t i = 0; i < xs.size() && i < ambience->object().size(); ++i)
      EXPECT_EQ(ambience->object()[i].picture->x, xs[i]);
    g.isPaused = false;
  }
}

TEST(StageAmbienceInTheFight, AThrowsLandingMakesTheCanHop) {
  FightWorld w;
  auto& g = w.start("ZORBO", 1, kAllTutorials);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  auto ambience = g.ambience();
  ambience->RemoveAll();
  ambience->Create(g.ambienceLayer, "coke");
  ASSERT_EQ(ambience->object().front().state, "");
  // Side 1 throws side 2: Punch at throwing distance just after Block was let go.
  fighttest::place(g, -60, 100);
  auto once = std::make_shared<bool>(true);
  g.commandSources[1] = [once](fight::game&, int) {
    fight::SideCommand c{fight::Command{}, fighter::InputInfo{"control", true, std::nullopt}};
    if (*once) c.command.action = ATTACKS.PUNCH;
    *once = false;
    return c;
  };
  ASSERT_TRUE(w.until([&] { return ambience->object().front().state == "bounce"; }, 200))
      << g.players[1]->lastAnimationState;
}

TEST(StageAmbienceInTheFight, TheAmbienceNeverShiftsTheFightsDraws) {
  // The same fight twice, the second with other cosmetic draws: the leaves, newspapers and
  // can fall otherwise, the fight goes exactly the same way.
  std::vector<uint64_t> digests;
  std::vector<size_t> ambient;
  for (uint64_t cosmetic : {11u, 977u}) {
    FightWorld w;
    auto& g = w.start("ZORBO", 1, kAllTutorials, 0, "TEDDY QUILL");
    flowtest::puncher(g, 1);
    g.commandSources[2] = nullptr;  // the match AI
    w.rt->random().cosmetic.seed(cosmetic);
    ASSERT_TRUE(w.toPlay());
    size_t objects = 0;
    for (int t = 0; t < 600 && !g.koStarted; ++t) {
      w.frames();
      objects += g.ambience()->object().size();
    }
    digests.push_back(fighttest::digest(g));
    ambient.push_back(objects);
  }
  EXPECT_NE(ambient[0], ambient[1]) << "the ambience did differ";
  EXPECT_EQ(digests[0], digests[1]);
}
