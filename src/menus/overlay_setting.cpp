#include "menus/overlay_setting.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "controls/hud_common.h"
#include "engine/display/image.h"
#include "overlay_alert.h"

namespace d = engine::display;
namespace tw = engine::tween;

std::shared_ptr<overlay_setting> overlay_setting::create(const FW_UIContext& ui, Options o) {
  std::shared_ptr<overlay_setting> s(new overlay_setting());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  s->options_ = std::move(o);
  const auto& k = ui.hub->constants;
  std::weak_ptr<overlay_setting> weak = s;

  s->veil_ = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  s->veil_->x = k.ScreenLeftX + k.ScreenWidth / 2;
  s->veil_->y = k.ScreenTopY + k.ScreenHeight / 2;
  s->veil_->setFillColor(0, 0, 0);
  s->insert(s->veil_);
  s->veilListener_ = ui.touch->addListener(s->veil_->handle(), [](const engine::input::TouchEvent&) { return true; });

  s->panel_ = d::Group::create();
  s->panel_->x = k.ScreenCenterX;
  s->panel_->y = k.ScreenCenterY;
  s->panel_->insert(d::Image::create(*ui.textures, alert_layout::kWidePanel, alert_layout::kWidePanelW,
                                            alert_layout::kWidePanelH));
  auto title = FW_makeText(ui, "SETTINGS", std::string(FW_Constants::DEFAULT_FONT), 50);
  title->setFillColor(0.3, 0.2, 0.1);
  title->y = -150;
  s->panel_->insert(title);
  s->insert(s->panel_);

  s->close_ = controls::pictureButton(ui, "buttonClose", {"Images/Menu/buttonClose.png", 75, 75},
                                      {"Images/Menu/buttonCloseOn.png", 75, 75},
                                      [weak](const engine::input::TouchEvent&) {
                                        if (auto self = weak.lock()) self->pressClose();
                                      });
  if (s->close_) {
    s->close_->x = alert_layout::kWidePanelW / 2 - 45;
    s->close_->y = -alert_layout::kWidePanelH / 2 + 45;
    s->panel_->insert(s->close_);
  }
  s->isVisible = false;
  return s;
}

void overlay_setting::show() {
  isVisible = true;
  closing_ = false;
  alpha = 0;
  tw::Params p;
  p.props.alpha = 1;
  p.time = kFadeMs;
  scope_.to(shared_from_this(), p);
}

void overlay_setting::pressClose() {
  if (closing_) return;
  closing_ = true;
  controls::playClick(ui_);
  tw::Params p;
  p.props.alpha = 0;
  p.time = kFadeMs;
  p.onComplete = [this] {
    isVisible = false;
    // A copy: the owner's onClose cleans and frees this panel.
    if (auto done = options_.onClose) done();
  };
  scope_.to(shared_from_this(), p);
}

void overlay_setting::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (close_) close_->clean();
  ui_.touch->removeListener(veilListener_);
  removeSelf();
}
