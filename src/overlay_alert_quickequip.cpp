/*
 * Builds one of two things in create(): below the shop tutorial a hidden alert carrying only the
 * shop-locked notice, otherwise the full alert with its don't-show box. The layout runs in a fixed
 * order, because each part limits the next: the avatar narrows the title, the title, avatar and
 * close button set the message's upper bound, and the button row sets its lower bound. A touch on
 * the box only flips the tick's visibility through toggle(). The saved flag is written once, in
 * onHide(), from whatever the tick shows at that moment.
 */
#include "overlay_alert_quickequip.h"

#include <algorithm>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/stage_pictures.h"
#include "controls/hud_common.h"

namespace d = engine::display;
namespace sp = stage_pictures;

namespace {

constexpr const char* kBoxText = "Don\u2019t show this message again";
constexpr double kCorner = 12;      // the close button and the avatar stand this far inside the corners
constexpr double kTitleTop = 40;
constexpr double kGap = 12;
constexpr double kBoxFromBottom = 48;  // the box's centre above the panel's bottom edge
constexpr double kBoxTextGap = 14;     // between the slot and its text
constexpr double kBoxSize = 30;

d::Color black() { return {0, 0, 0, 1}; }

}  // namespace

std::shared_ptr<overlay_alert_quickequip> overlay_alert_quickequip::create(const FW_UIContext& ui,
                                                                           const std::string& titleText,
                                                                           const std::string& messageText,
                                                                           std::vector<std::string> labelList,
                                                                           AlertListener listener,
                                                                           std::optional<AlertExtra> extra) {
  using namespace alert_layout;
  auto a = std::shared_ptr<overlay_alert_quickequip>(new overlay_alert_quickequip());
  // 1. Counted and tagged as a generic alert.
  a->begin(ui, overlay_alert::kKind, true, std::move(listener));

  // 2. The shop lock: only the notice, inside this group.
  const int shop = FW_Constants::shopTutorialIndex();
  // The alert opens once lastTutorialIndex reaches the shop's index. With an index of 3, saved
  // values 0 to 2 get the notice, whose message then reads "WIN FIGHTS 1 THROUGH 3". This path
  // returns before the box is made, so tick_ stays null.
  if (ui.hub->saveFile.lastTutorialIndex < shop) {
    a->dimmer()->isVisible = false;
    a->content()->isVisible = false;
    FW_UIContext inside = ui;
    // The notice is inserted into this group below, so its context names no root for it to join.
    inside.root = nullptr;
    std::weak_ptr<overlay_alert_quickequip> weak = a;
    overlay_alert_shoplocked::Params lock;
    lock.title = "EARN SOME FAME FIRST!";
    lock.message = "WIN FIGHTS 1 THROUGH " + std::to_string(shop) + " AND COME BACK TO GET:";
    lock.labels = {"CONTINUE"};
    // A weak pointer, because the alert owns the notice through lock_; a shared one here could
    // keep the two alive through each other.
    lock.listener = [weak](const AlertEvent&) {
      if (auto self = weak.lock()) self->clean();  // nothing to report: the alert never opened
    };
    a->lock_ = overlay_alert_shoplocked::create(inside, lock);
    a->insert(a->lock_);
    return a;
  }

  // 3. The alert.
  a->addPanel(kLargePanel, kLargePanelW, kLargePanelH);
  const double top = -kLargePanelH / 2, bottom = kLargePanelH / 2;
  const double left = -kLargePanelW / 2, right = kLargePanelW / 2;
  const auto font = std::string(FW_Constants::DEFAULT_FONT);
  const auto labels = alertLabels(std::move(labelList));

  // The close button inside the top-left corner; it disables itself before closing.
  {
    FW_ButtonParams p;
    p.id = "buttonClose";
    p.defaultFile = "Images/Menu/buttonClose.png";
    p.overFile = "Images/Menu/buttonCloseOn.png";
    p.width = p.height = 75;
    auto press = a->pressFor(0);
    std::weak_ptr<overlay_alert_quickequip> weak = a;
    // The button is disabled before press(e) starts the closing, so a second tap during it does
    // nothing. The weak pointer keeps the button, which the alert holds, from holding the alert in
    // turn.
    p.onPress = [weak, press](const engine::input::TouchEvent& e) {
      auto self = weak.lock();
      if (!self) return;
      if (self->close_) self->close_->SetEnabled(false);
      press(e);
    };
    // 37.5 is half of the 75-point button, so its edges, not its centre, stand kCorner inside the
    // corner.
    a->close_ = a->adopt(FW_Button::create(ui, p), left + kCorner + 37.5, top + kCorner + 37.5);
    if (a->close_) a->close_->isBackControl = true;  // Escape and the Back key press it
  }

  // An extra of another type is ignored. If no picture is found avatar_ stays null, and the title
  // keeps its full right limit.
  if (extra && extra->type == "char_avatar") {
    auto& random = ui.hub->platform.cosmeticRandom ? *ui.hub->platform.cosmeticRandom : *ui.hub->platform.random;
    if (auto pic = character_data::GetAvatar(extra->name, "big", random)) {
      a->avatar_ = FW_pictureNode(ui, *pic);
      if (a->avatar_) {
        // Anchored by its top right corner, so a picture of whatever size hangs from the same
        // point. The title's limit below relies on this: x minus width is the avatar's left edge.
        a->avatar_->anchorX = 1;
        a->avatar_->anchorY = 0;
        a->avatar_->x = right - kCorner;
        a->avatar_->y = top + kCorner;
        a->content()->insert(a->avatar_);
      }
    }
  }

  // Title: between the close button and the avatar, wrapping downwards.
  double titleLeft = -310, titleRight = 310;
  // The close button and its gaps take 12 + 75 + 12 = 99 points. On a panel 800 wide that gives
  // -400 + 99 = -301, which replaces the default -310.
  titleLeft = std::max(titleLeft, left + kCorner + 75 + kGap);
  if (a->avatar_) titleRight = std::min(titleRight, a->avatar_->x - a->avatar_->width() - kGap);
  FW_LabelParams title;
  title.text = titleText;
  title.width = titleRight - titleLeft;
  title.font = font;
  // The height of a two-line sample at full size is the title's limit: a longer title shrinks
  // until it fits that height.
  const double twoLines = FW_makeText(ui, "X\nX", font, 54)->height();
  title.fontSize = FW_fitWrappedSize(ui, titleText, font, 54, *title.width, twoLines);
  title.align = "center";
  title.color = black();
  title.anchorY = 0;
  auto titleLabel = a->addLabel(title, (titleLeft + titleRight) / 2, top + kTitleTop);
  // From here `above` is the lowest edge of the title, the avatar and the close button. An empty
  // title adds no height of its own.
  double above = top + kTitleTop + (titleText.empty() ? 0 : titleLabel->text()->height());
  if (a->avatar_) above = std::max(above, a->avatar_->y + a->avatar_->height());
  above = std::max(above, top + kCorner + 75);

  // The box near the bottom, the buttons above it.
  const double boxY = bottom - kBoxFromBottom;
  // Leaves 35 points between the buttons' bottom edge and the box's centre.
  const double rowY = boxY - 35 - kGoldButtonH / 2;
  const double single = FW_Constants::ALERT_BUTTON_WIDTH * 2 * 0.73;
  const double wide = single * 1.4;
  const double w = labels.size() == 1 ? single : wide;
  // Half a button plus 8 on each side leaves 16 points between the pair.
  const double side = wide / 2 + 8;
  // Labels after the second are dropped, since the listener's indexes for gold buttons are just 1
  // and 2.
  for (size_t i = 0; i < labels.size() && i < 2; ++i) {
    const double x = labels.size() == 1 ? 0 : (i == 0 ? -side : side);
    a->addGoldButton(labels[i], w, kGoldButtonH, x, rowY, int(i) + 1);
  }
  const double buttonsTop = rowY - kGoldButtonH / 2;

  // Message: centred between the title (or avatar) and the buttons, shrunk only to fit there.
  const double messageY = (above + buttonsTop) / 2;
  // Keeps kGap free both above and below the message, 24 points in all.
  const double room = buttonsTop - above - 2 * kGap;
  FW_LabelParams message;
  message.text = messageText;
  message.width = 620;
  message.font = font;
  message.fontSize = FW_fitWrappedSize(ui, messageText, font, 40, 620, room);
  message.align = "center";
  message.color = black();
  a->addLabel(message, 0, messageY);

  // The don't-show box: slot, text, the tick on the slot (hidden), under one touch area.
  a->box_ = d::Group::create();
  a->box_->y = boxY;
  auto slot = d::Image::create(*ui.textures, sp::kCheckSlot.file, sp::kCheckSlot.w, sp::kCheckSlot.h);
  auto text = FW_makeText(ui, kBoxText, font, FW_fitLineSize(ui, kBoxText, font, kBoxSize, 560));
  text->setFillColor(0, 0, 0);
  // Slot, gap and text are centred as one piece. With a slot 40 wide and a text of 300 the span is
  // 354: the slot's centre lies at -157, the text's at 27, and the text ends at 177, half the
  // span.
  const double span = sp::kCheckSlot.w + kBoxTextGap + text->width();
  slot->x = -span / 2 + sp::kCheckSlot.w / 2;
  text->x = -span / 2 + sp::kCheckSlot.w + kBoxTextGap + text->width() / 2;
  a->tick_ = d::Image::create(*ui.textures, sp::kTick.file, sp::kTick.w, sp::kTick.h);
  a->tick_->x = slot->x;
  a->tick_->isVisible = false;
  // Slightly larger than slot and text together, so a touch near the edge still counts. It is
  // almost transparent, being there to take touches and not to be seen.
  auto area = d::Rect::create(span + 16, std::max(sp::kCheckSlot.h, text->height()) + 10);
  area->setFillColor(0, 0, 0);
  area->alpha = 0.01;
  a->box_->insert(area);
  a->box_->insert(slot);
  a->box_->insert(text);
  a->box_->insert(a->tick_);
  a->content()->insert(a->box_);
  // Only the Began phase toggles, so one tap flips the tick once; the other phases are still
  // consumed.
  a->boxListener_ = ui.touch->addListener(area->handle(), a->scope_.guard([raw = a.get()](const engine::input::TouchEvent& e) {
    if (e.phase == engine::input::TouchPhase::Began) raw->toggle();
    return true;
  }));

  a->finish();
  return a;
}

// Does nothing once the alert is cleaned or onHide() has run, so a late tap can't show a tick that
// was not saved.
void overlay_alert_quickequip::toggle() {
  if (cleaned() || boxApplied_) return;
  controls::playClick(ui_);
  tick_->isVisible = !tick_->isVisible;
}

// Only the first call counts. The flag is only ever cleared here: an unticked box leaves the saved
// value alone, and so does the shop-locked form, which has no tick.
void overlay_alert_quickequip::onHide() {
  if (boxApplied_) return;
  boxApplied_ = true;  // the state at closing is the one that counts
  if (tick_ && tick_->isVisible) ui_.hub->saveFile.showQuickEquipAlert = false;
}
