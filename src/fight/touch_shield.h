#pragma once
// The banners' touch shield: a full-screen rectangle at alpha 0.01 (invisible, touchable)
// that takes every touch while its banner shows.
#include <memory>

#include "FW_Modules/FW_Globals.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

namespace fight {

inline std::shared_ptr<engine::display::Rect> addTouchShield(engine::display::Group& owner, const FW_UIContext& ui,
                                                             engine::OwnerScope& scope,
                                                             engine::input::TouchRouter::ListenerId& listener) {
  const auto& k = ui.hub->constants;
  auto shield = engine::display::Rect::create(k.ScreenWidth, k.ScreenHeight);
  shield->x = k.ScreenCenterX;
  shield->y = k.ScreenCenterY;
  shield->setFillColor(0, 0, 0, 1);
  shield->alpha = 0.01;
  owner.insert(shield);
  if (ui.touch) listener = ui.touch->addListener(shield, scope.guard([](const engine::input::TouchEvent&) { return true; }));
  return shield;
}

}  // namespace fight
