#pragma once
// A small fight world for the fighter's tests and the headless duel: manual clock, timers,
// transitions, seeded game and cosmetic random sources (on the hub too), the hub with the
// street on the ground line, recording neighbours and scripted skeletons; frame() moves
// everything on by one frame of 30 per second, sprites in the layer included. ui() is the
// context thrown objects are built on: pictures measured on a renderer that draws nothing,
// unless `textures` is set for screenshots.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_UIContext.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/tween/transition.h"
#include "fighter/fighter_skeleton_adapter.h"
#include "fighter/player.h"
#include "image_sheets/sprite_sheet_data.h"
#include "recording_neighbours.h"
#include "scripted_skeleton.h"

namespace fightertest {

struct World {
  // With a resource folder the fighters stand on the generated skeletons; without, on
  // scripted ones.
  explicit World(uint64_t seed = 7, std::optional<std::filesystem::path> resources = std::nullopt)
      : random(seed), cosmetic(seed ^ 0x9E3779B97F4A7C15ull), resources_(std::move(resources)) {
    hub.platform.clock = &clock;
    hub.platform.timers = &timers;
    hub.platform.random = &random;
    hub.platform.cosmeticRandom = &cosmetic;
    hub.streetY = kGround;
  }

  FW_Globals hub;
  engine::ManualClock clock;
  engine::Timers timers{clock};
  engine::tween::Transitions transitions{clock};
  engine::Random random;
  engine::Random cosmetic;
  RecordingAudio audio;
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<fighter::PlayerModuleSlots> slots = std::make_shared<fighter::PlayerModuleSlots>();
  fighter::GroupPtr layer = engine::display::Group::create();
  // Set before making fighters to have their pictures drawn (screenshots); null: geometry only.
  engine::display::TextureCache* textures = nullptr;
  // Set before making fighters to stand them on these neighbours; unset: the recording ones.
  std::optional<fighter::NeighbourFactories> neighbours;
  // Runs at the end of every frame (a stage's sprite step, say).
  std::function<void()> afterFrame;
  int64_t frames = 0;

  fighter::FighterServices services() {
    fighter::FighterServices s;
    s.hub = &hub;
    s.clock = &clock;
    s.timers = &timers;
    s.transitions = &transitions;
    s.random = &random;
    s.audio = &audio;
    s.slots = slots;
    s.neighbours = neighbours ? *neighbours : recordingFactories(log);
    const FW_Globals* h = &hub;
    if (resources_) {
      s.newSkeleton = fighter::makeSkeletonFactory(FighterSkeleton::Env{*resources_, textures, h}, layer);
      return s;
    }
    s.newSkeleton = [h](const std::string& id, bool) -> std::unique_ptr<fighter::FighterSkeletonApi> {
      if (!character_rules::getBodyList().count(id)) return nullptr;
      return std::make_unique<ScriptedSkeleton>(h);
    };
    return s;
  }

  // A fighter of side 1 (left, facing right, the human's) or side 2, placed on the ground.
  std::unique_ptr<fighter::player> make(const std::string& id, int side, double x, fighter::FighterOptions options = {}) {
    auto p = std::make_unique<fighter::player>(services(), id, FW_Constants::HEALTH.MAX, FW_Constants::RAGE.MIN,
                                               side - 1, side == 1 ? "player_1" : "player_2", std::move(options),
                                               -588, 588, side == 1, 1, id);
    layer->insert(p->texture);
    p->SetPosition(x, kGround);
    p->SetBasePosition(x, kGround);
    return p;
  }

  static ScriptedSkeleton& skeleton(fighter::player& p) { return static_cast<ScriptedSkeleton&>(*p.playerSpine); }

  // What thrown objects and other effects are built on.
  FW_UIContext ui() {
    FW_UIContext c;
    if (!measuring_) {
      const auto root = resources_.value_or(std::filesystem::path());
      measuring_ = engine::display::createNullRenderer(960, 640);
      measured_ = std::make_unique<engine::display::TextureCache>(*measuring_, root, false);
      atlases_ = std::make_shared<image_sheets::AtlasModules>(root);
    }
    c.textures = textures ? textures : measured_.get();
    c.transitions = &transitions;
    c.timers = &timers;
    c.root = layer;
    c.atlases = atlases_;
    c.hub = &hub;
    return c;
  }

  // One frame of time: the clock moves on, due timers and transitions run, sprites advance.
  void frame() {
    ++frames;
    const int64_t target = frames * 1000 / 30;
    clock.advance(target - clock.nowMs());
    timers.step();
    transitions.step();
    // A second step at the same time (a stage's, through afterFrame) moves nothing.
    engine::display::updateFrames(layer, clock.nowMs());
    if (afterFrame) afterFrame();
  }
  void runMs(int64_t ms) {
    const int64_t end = clock.nowMs() + ms;
    while (clock.nowMs() < end) frame();
  }

  static constexpr double kGround = 0;

 private:
  std::optional<std::filesystem::path> resources_;
  std::unique_ptr<engine::display::Renderer> measuring_;
  std::unique_ptr<engine::display::TextureCache> measured_;
  std::shared_ptr<image_sheets::AtlasModules> atlases_;
};

}  // namespace fightertest
