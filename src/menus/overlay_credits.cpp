/*
 * Assembles the page fully transparent, with the picture one screen height too low, and leaves the
 * entrance to two tweens: 300 ms for the alpha and 350 ms for the climb. After create() the caller
 * inserts the page and calls show(). hide() raises closing_, which mutes the back button until
 * show() lowers it again. The tweens run through scope_, which clean() closes first, before the
 * button, the touch listener and the node go.
 */
#include "menus/overlay_credits.h"

#include <sstream>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/tween/easing.h"
#include "menus/menu_common.h"

namespace menus {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = menu_pictures;

namespace {
const engine::TaggedLog kLog("overlay_credits");
}

std::shared_ptr<overlay_credits> overlay_credits::create(const FW_UIContext& ui, Params params) {
  std::shared_ptr<overlay_credits> c(new overlay_credits());
  c->ui_ = ui;
  c->scope_.bind(ui.timers, ui.transitions);
  if (!params.onClose) params.onClose = [] { kLog("onClose"); };
  c->params_ = std::move(params);
  const auto& k = ui.hub->constants;
  std::weak_ptr<overlay_credits> weak = c;

  c->page_ = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  c->page_->x = k.ScreenLeftX + k.ScreenWidth / 2;
  c->page_->y = k.ScreenTopY + k.ScreenHeight / 2;
  c->page_->setFillColor(1, 1, 1);
  c->pageListener_ = ui.touch->addListener(c->page_->handle(), [](const engine::input::TouchEvent&) { return true; });
  c->insert(c->page_);

  c->picture_ = picture(ui, pics::kCredits);
  c->picture_->x = k.ScreenCenterX;
  c->picture_->y = k.ScreenCenterY + k.ScreenHeight;  // rises into place in show()
  c->insert(c->picture_);

  std::ostringstream v;
  v << "v" << FW_Constants::VERSION;
  c->version_ = FW_makeText(ui, v.str(), std::string(FW_Constants::FONT_HEADER), 24);
  c->version_->setFillColor(0, 0, 0);
  // Anchored at its right edge, so a longer version string grows to the left and the gap to the
  // screen's edge stays 20 points.
  c->version_->anchorX = 1;
  c->version_->x = k.ScreenRightX - 20;
  c->version_->y = k.ScreenTopY + 20;
  c->insert(c->version_);

  // The page owns this button, so the handler holds the page weakly; a shared pointer here would
  // be a cycle. The closing_ test drops presses during the fade, which would otherwise start a
  // second one and report onClose twice.
  c->back_ = pictureButton(ui, "buttonBack", pics::kBack, pics::kBackClick, [weak](const engine::input::TouchEvent&) {
    auto self = weak.lock();
    if (!self || self->closing_) return;
    playClick(self->ui_);
    self->hide();
  });
  if (c->back_) {
    c->back_->isBackControl = true;  // Escape and the Back key press it
    c->back_->x = k.ScreenLeftX + 10 + pics::kBack.w / 2;
    c->back_->y = k.ScreenTopY + 10 + pics::kBack.h / 2;
    c->insert(c->back_);
  }
  c->alpha = 0;
  return c;
}

void overlay_credits::show() {
  const auto& k = ui_.hub->constants;
  isVisible = true;
  closing_ = false;
  tw::Params in;
  in.props.alpha = 1;
  in.time = 300;
  in.easing = tw::easing::inSine;
  in.tag = kTag;
  scope_.to(shared_from_this(), in);
  tw::Params rise;
  rise.props.y = k.ScreenCenterY;
  rise.time = 350;
  rise.easing = tw::easing::inCirc;
  rise.tag = kTag;
  scope_.to(picture_, rise);
}

void overlay_credits::hide() {
  closing_ = true;
  tw::Params out;
  out.props.alpha = 0;
  out.time = 300;
  out.easing = tw::easing::inSine;
  out.tag = kTag;
  out.onComplete = [this] {
    if (params_.onClose) params_.onClose();  // the owner may clean and free this page here
  };
  scope_.to(shared_from_this(), out);
}

void overlay_credits::clean() {
  // A second call returns here, so the listener is removed once.
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (back_) back_->clean();
  ui_.touch->removeListener(pageListener_);
  removeSelf();
}

}  // namespace menus
