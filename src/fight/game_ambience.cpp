// The stage's moving details at the fight's calls: leaves, newspapers and a can on the
// street stages, the crowd of the "Boxing Ring", the dock and wheel of the "Pier". All of
// them draw from the cosmetic stream, so they never shift the fight's own draws.
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/app/runtime.h"
#include "engine/core/random.h"
#include "engine/display/stage.h"
#include "fight/game.h"
#include "fight/overlay_ambient.h"

namespace fight {

using namespace FW_Constants;

namespace {
bool isStreetStage(const std::string& stage) {
  return stage == "Baverly" || stage == "Housing" || stage == "Museum" || stage == "Uni Studio";
}
}  // namespace

std::shared_ptr<overlay_ambient> game::ambience() const {
  return registry.get<overlay_ambient>(keys::overlay_ambient);
}

namespace {
engine::Random& cosmeticOf(FW_Globals& hub, engine::app::Runtime& rt) {
  return hub.platform.cosmeticRandom ? *hub.platform.cosmeticRandom : rt.random().cosmetic;
}
const std::string& stageName(int selectedStage) {
  static const std::string none;
  const auto& ids = stageIDS();
  return selectedStage >= 1 && selectedStage <= int(ids.size()) ? ids[size_t(selectedStage - 1)] : none;
}
}  // namespace

// The fight tick's first step: new leaves and newspapers now and then on a street stage, one
// step of everything, then the crowd or the wheel.
void game::ambienceTick() {
  auto a = ambience();
  if (a && isStreetStage(stageName(selectedStage))) {
    engine::Random& r = cosmeticOf(hub_, rt_);
    if (r.random(1, 140) == 50) {
      const int64_t leaves = r.random(1, 5);
      for (int64_t i = 0; i < leaves; ++i) a->Create(ambienceLayer, "leaf");
    }
    if (r.random(1, 250) == 2) a->Create(ambienceLayer, "newspaper");
  }
  if (a) a->Update();
  animatedBackgroundUpdate();
}

void game::animatedBackgroundUpdate() {
  if (auto crowd = registry.get<overlay_audience>(keys::overlay_animatedBG)) crowd->Update();
  else if (auto wheel = registry.get<overlay_dockAndWheel>(keys::overlay_animatedBG)) wheel->Update();
}

// With the stage: the ring's crowd or the pier's dock and wheel, in the background layer.
void game::createAnimatedBackground(const std::string& stage) {
  if (auto crowd = registry.get<overlay_audience>(keys::overlay_animatedBG)) crowd->clean();
  else if (auto wheel = registry.get<overlay_dockAndWheel>(keys::overlay_animatedBG)) wheel->clean();
  registry.clear(keys::overlay_animatedBG);
  const auto& k = hub_.constants;
  auto& textures = rt_.stage().textures();
  if (stage == "Boxing Ring") {
    overlay_audience::Options o;
    o.leftX = -0.6 * k.ScreenWidth;
    o.rightX = 0.6 * k.ScreenWidth;
    o.bottomY = (streetPicture ? streetPicture->y - streetPicture->height() : 0) + 200;
    auto crowd = overlay_audience::create(textures, cosmeticOf(hub_, rt_), o);
    backgroundContainer.content->insert(crowd);
    registry.put(keys::overlay_animatedBG, crowd);
  } else if (stage == "Pier") {
    auto wheel = overlay_dockAndWheel::create(textures, {k.ScreenHalfWidth + 90, k.ScreenHalfHeight - 220});
    backgroundContainer.content->insert(wheel);
    registry.put(keys::overlay_animatedBG, wheel);
  }
}

// Every match start: the street is swept and, on a street stage, a can may lie there.
void game::ambienceAtMatchStart(const std::string& stage) {
  auto a = ambience();
  if (!a) return;
  a->RemoveAll();
  if (isStreetStage(stage) && cosmeticOf(hub_, rt_).random(1, 2) == 1) a->Create(ambienceLayer, "coke");
}

}  // namespace fight
