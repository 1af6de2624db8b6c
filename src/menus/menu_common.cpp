/*
 * Builds the small parts the menu screens share and runs their fades. Pictures and buttons take
 * file and size from one table entry, while the modal cover and the fades leave ownership with the
 * caller, who keeps the touch listener's id and lends the OwnerScope the transitions run in.
 */
#include "menus/menu_common.h"

#include "FW_Modules/FW_Globals.h"
#include "controls/hud_common.h"
#include "engine/input/touch_router.h"

namespace menus {

namespace d = engine::display;
namespace tw = engine::tween;

std::shared_ptr<FW_Button> pictureButton(const FW_UIContext& ui, const char* id, const menu_pictures::Picture& normal,
                                         const menu_pictures::Picture& pressed, FW_PressFn onPress) {
  return controls::pictureButton(ui, id, {normal.file, normal.w, normal.h}, {pressed.file, pressed.w, pressed.h},
                                 std::move(onPress));
}

std::shared_ptr<d::Image> picture(const FW_UIContext& ui, const menu_pictures::Picture& p) {
  return d::Image::create(*ui.textures, p.file, p.w, p.h);
}

std::shared_ptr<d::Rect> screenShield(const FW_UIContext& ui, double alpha, engine::input::TouchRouter::ListenerId& listener) {
  const auto& k = ui.hub->constants;
  auto r = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  // A shape is placed by its centre, hence half a screen in from the visible left and top edges.
  r->x = k.ScreenLeftX + k.ScreenWidth / 2;
  r->y = k.ScreenTopY + k.ScreenHeight / 2;
  r->setFillColor(0, 0, 0);
  r->alpha = alpha;
  listener = ui.touch->addListener(r->handle(), [](const engine::input::TouchEvent&) { return true; });
  return r;
}

void playClick(const FW_UIContext& ui) { controls::playClick(ui); }

void showFade(engine::OwnerScope& scope, const d::NodePtr& node, bool animated, const std::string& tag) {
  // The full state comes first, so an unanimated show also undoes the alpha of 0 that an earlier
  // hideFade left behind.
  node->isVisible = true;
  node->alpha = 1;
  if (!animated) return;
  node->alpha = 0;
  tw::Params p;
  p.props.alpha = 1;
  p.time = kShowFadeMs;
  p.tag = tag;
  scope.to(node, p);
}

void hideFade(engine::OwnerScope& scope, const d::NodePtr& node, bool animated, const std::string& tag,
              std::function<void()> done) {
  if (!animated) {
    node->isVisible = false;
    if (done) done();
    return;
  }
  tw::Params p;
  p.props.alpha = 0;
  p.time = kHideFadeMs;
  p.tag = tag;
  // The handle doesn't keep the node alive during the fade; done runs even if the node has gone by
  // then.
  p.onComplete = [n = d::NodeHandle(node), done = std::move(done)] {
    if (auto node = n.lock()) node->isVisible = false;
    if (done) done();
  };
  scope.to(node, p);
}

}  // namespace menus
