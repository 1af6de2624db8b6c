#pragma once
// What the menu's screens share: their pictures as buttons and images, the touch-swallowing
// cover under a modal screen, the click, and the menus' show and hide fades.
#include <functional>
#include <memory>
#include <string>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "menus/menu_pictures.h"

namespace menus {

// A picture button: the two files at the normal one's size; null (logged by the button) when
// its picture is missing.
std::shared_ptr<FW_Button> pictureButton(const FW_UIContext& ui, const char* id, const menu_pictures::Picture& normal,
                                         const menu_pictures::Picture& pressed, FW_PressFn onPress);
// A picture at its size.
std::shared_ptr<engine::display::Image> picture(const FW_UIContext& ui, const menu_pictures::Picture& p);
// A black rectangle over the whole visible screen at `alpha` that takes every touch; the
// caller removes its listener (the id) when it goes.
std::shared_ptr<engine::display::Rect> screenShield(const FW_UIContext& ui, double alpha,
                                                    engine::input::TouchRouter::ListenerId& listener);
void playClick(const FW_UIContext& ui);

// The menus' overlays share these: show(animated) makes `node` visible (alpha 0 to 1 over
// 300 ms when animated); hide(animated) hides it at once, or after a 100 ms fade.
inline constexpr int64_t kShowFadeMs = 300, kHideFadeMs = 100;
void showFade(engine::OwnerScope& scope, const engine::display::NodePtr& node, bool animated, const std::string& tag);
void hideFade(engine::OwnerScope& scope, const engine::display::NodePtr& node, bool animated, const std::string& tag,
              std::function<void()> done = {});

}  // namespace menus
