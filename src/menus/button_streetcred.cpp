/*
 * Lays an icon-and-amount label over an FW_Button and keeps both in one group. The label is built
 * first because the button takes its handle at creation; the first SetLabel comes last, once the
 * texts and the label exist. Both ways of setting the amount go through write, and they differ in
 * whether the label is centred again.
 */
#include "menus/button_streetcred.h"

#include <algorithm>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "utils.h"

namespace d = engine::display;
namespace cp = career_pictures;

namespace {
const engine::TaggedLog kLog("button_streetcred");
constexpr double kTextSize = 26;
constexpr double kGap = 10;  // between the icon and the amount
}  // namespace

std::shared_ptr<button_streetcred> button_streetcred::create(const FW_UIContext& ui, Params params) {
  auto b = std::shared_ptr<button_streetcred>(new button_streetcred());
  b->ui_ = ui;
  b->params_ = std::move(params);
  b->scope_.bind(ui.timers, ui.transitions);

  auto label = d::Group::create();
  label->name = "balance label";
  b->icon_ = d::Image::create(*ui.textures, cp::kCreditIcon, cp::kCreditIconSize.w, cp::kCreditIconSize.h);
  b->icon_->anchorX = 0;
  b->shadow_ = FW_makeText(ui, "0", std::string(FW_Constants::DEFAULT_FONT), kTextSize);
  b->shadow_->setFillColor(0, 0, 0, 0.6);
  b->text_ = FW_makeText(ui, "0", std::string(FW_Constants::DEFAULT_FONT), kTextSize);
  b->text_->setFillColor(1, 1, 1);
  for (const auto& t : {b->shadow_, b->text_}) {
    // Anchored at the left, so a longer amount grows to the right and the gap to the icon stays
    // the same.
    t->anchorX = 0;
    t->x = cp::kCreditIconSize.w + kGap;
  }
  b->shadow_->x -= 2;
  b->shadow_->y += 2;
  label->insert(b->icon_);
  label->insert(b->shadow_);
  label->insert(b->text_);
  b->label_ = label;

  FW_ButtonParams p;
  p.defaultFile = cp::kCoinButton;
  p.width = cp::kCoinButtonSize.w;
  p.height = cp::kCoinButtonSize.h;
  p.id = "buttonCoin";
  // The label is the button's sibling, not its child, so the button has to be told of it to move
  // it along with a press.
  p.relatedOuterObject = label->handle();
  // The scope closes with the button, so the press reaches it only while it stands.
  p.onPress = b->scope_.guard([self = b.get()](const engine::input::TouchEvent&) {
    if (self->params_.onPressed) self->params_.onPressed(*self);
  });
  b->button_ = FW_Button::create(ui, std::move(p));
  if (!b->button_) {
    kLog("no coin button picture; no balance button");
    return nullptr;
  }
  b->insert(b->button_);
  b->insert(label);
  b->SetLabel();
  return b;
}

button_streetcred::~button_streetcred() = default;

// Text and shadow get the same string in one place, so they cannot show different amounts.
void button_streetcred::write(int64_t amount) {
  const std::string text = utils::DotNumber(static_cast<long long>(std::max<int64_t>(amount, 0)));
  text_->setText(text);
  shadow_->setText(text);
}

void button_streetcred::SetLabel() {
  // Without a hub the balance reads 0. The text is written first because the centring needs its
  // new width: an icon 30 wide and an amount 100 wide put the label at -(30 + 10 + 100) / 2 = -70.
  write(ui_.hub ? ui_.hub->saveFile.coins : 0);
  // Centred on the button: the label's left edge is the icon's.
  label_->x = -(cp::kCreditIconSize.w + kGap + text_->width()) / 2;
}

void button_streetcred::SetLabelManual(int64_t amount) { write(amount); }

void button_streetcred::SetEnabled(bool enabled) { button_->SetEnabled(enabled); }

// Can be called twice; the second call does nothing. The scope goes first, so a press still
// playing no longer reaches onPressed while the parts are taken down.
void button_streetcred::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  button_->clean();
  removeSelf();
}
