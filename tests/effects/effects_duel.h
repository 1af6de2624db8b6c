#pragma once
// The fighter's headless duel standing on the real effects and speech bubbles, drawn on a
// software screen: the fighters' world (manual clock, timers, transitions) and a stage
// whose sprites step with every frame.
#include <memory>

#include "FW_Modules/FW_Constants.h"
#include "FW_UIContext.h"
#include "effects/fighter_neighbours.h"
#include "engine/core/random.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"
#include "fighter/support/duel.h"
#include "image_sheets/sprite_sheet_data.h"
#include "support/test_support.h"

namespace effectstest {

struct EffectsDuelWorld {
  fightertest::World w{7, testsupport::resources()};
  engine::display::Stage stage{engine::display::createSurfaceRenderer(1136, 640), testsupport::resources()};
  engine::input::TouchRouter touch;
  engine::Random cosmetic{9};
  FW_UIContext ui;

  EffectsDuelWorld() {
    const auto& m = stage.metrics();
    FW_Constants::ScreenFacts s;
    s.leftX = m.screenLeftX;
    s.topY = m.screenTopY;
    s.width = m.screenWidth;
    s.height = m.screenHeight;
    w.hub.constants = FW_Constants::evaluate({"Android", "Pixel", "dev", "device"}, s, {});
    w.hub.platform.clock = &w.clock;
    w.hub.platform.timers = &w.timers;
    w.hub.platform.cosmeticRandom = &cosmetic;
    ui.textures = &stage.textures();
    ui.fonts = stage.fonts();
    ui.touch = &touch;
    ui.transitions = &w.transitions;
    ui.timers = &w.timers;
    ui.root = stage.root();
    ui.atlases = std::make_shared<image_sheets::AtlasModules>(testsupport::resources());
    ui.hub = &w.hub;
    w.textures = &stage.textures();
    w.neighbours = effects::fighterNeighbours(ui);
    w.afterFrame = [this] { stage.update(w.clock.nowMs()); };
    // The fighters' floor: its origin on the screen's centre line, on the street.
    w.layer->x = w.hub.constants.ScreenCenterX;
    w.layer->y = 560;
    stage.root()->insert(w.layer);
  }
  ~EffectsDuelWorld() { w.layer->removeSelf(); }

  // A sky and the street behind the fighters, the floor layer's street line on its top.
  void addStreet() {
    const auto& c = w.hub.constants;
    auto sky = engine::display::Rect::create(c.ScreenWidth, 560);
    sky->x = c.ScreenCenterX;
    sky->y = 280;
    sky->setFillColor(0.18, 0.22, 0.35);
    auto street = engine::display::Rect::create(c.ScreenWidth, 80);
    street->x = c.ScreenCenterX;
    street->y = 600;
    street->setFillColor(0.32, 0.3, 0.3);
    stage.root()->insert(0, street);
    stage.root()->insert(0, sky);
    w.hub.streetY = 0;
  }
};

}  // namespace effectstest
