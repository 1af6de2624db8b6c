/*
 * Builds two complete faces in the same place, one per state, and shows the one that matches the
 * hub's flag. A touch on a face runs touch(), which flips the flag, swaps the faces and calls the
 * owner before the switch springs back to full size. The confetti advances only through Update(),
 * while the spring-back and the pause between bursts belong to scope_ and end with clean().
 */
#include "menus/partymode_button.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/fight_effect.h"
#include "engine/core/log.h"
#include "menus/menu_common.h"

namespace menus {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = menu_pictures;

namespace {
const engine::TaggedLog kLog("partymode_button");
}

std::shared_ptr<partymode_button> partymode_button::create(const FW_UIContext& ui, Params params) {
  std::shared_ptr<partymode_button> b(new partymode_button());
  b->ui_ = ui;
  b->scope_.bind(ui.timers, ui.transitions);
  if (!params.OnSwitchParty) params.OnSwitchParty = [] { kLog("OnSwitchParty"); };
  b->params_ = std::move(params);
  b->build();
  return b;
}

// Defined here, where fight_effect is a complete type, because the unique_ptr member needs that to
// delete it.
partymode_button::~partymode_button() = default;

void partymode_button::build() {
  x = params_.x;
  y = params_.y;
  effects_ = std::make_unique<effects::fight_effect>(ui_);
  faces_[0] = buildFace(false);
  faces_[1] = buildFace(true);
  showFace();
}

std::shared_ptr<d::Group> partymode_button::buildFace(bool on) {
  auto face = d::Group::create();
  face->insert(picture(ui_, pics::kPartyBanner));
  auto title = FW_makeText(ui_, "PARTY MODE", std::string(FW_Constants::DEFAULT_FONT), 19);
  title->setFillColor(1, 1, 1);
  title->y = -18;
  // Kept inside the banner, whatever the face's width.
  const double room = pics::kPartyBanner.w - 10;
  if (title->width() > room) title->xScale = title->yScale = room / title->width();
  face->insert(title);
  // The icon and the word, centred together 15 points below the face's centre.
  auto row = d::Group::create();
  auto icon = picture(ui_, on ? pics::kPartyOn : pics::kPartyOff);
  icon->anchorX = 0;
  row->insert(icon);
  auto word = FW_makeText(ui_, on ? "ON" : "OFF", std::string(FW_Constants::DEFAULT_FONT), 25);
  word->setFillColor(1, 0.9, 0.1);
  word->anchorX = 0;
  word->x = icon->width() + 5;
  row->insert(word);
  // Both parts are left-anchored, so the row moves left by half its total width: an icon of 30 and
  // a word of 40 put the word at 35 and the row at -37.5.
  row->x = -(word->x + word->width()) / 2;
  row->y = 15;
  face->insert(row);
  insert(face);
  std::weak_ptr<partymode_button> weak = std::static_pointer_cast<partymode_button>(shared_from_this());
  listeners_.push_back(ui_.touch->addListener(face->handle(), [weak](const engine::input::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    if (e.phase == engine::input::TouchPhase::Began) self->touch();
    return true;
  }));
  return face;
}

void partymode_button::showFace() {
  const bool on = ui_.hub->isPartyMode;
  faces_[0]->isVisible = !on;
  faces_[1]->isVisible = on;
}

void partymode_button::touch() {
  if (cleaned_) return;
  // Stops a spring-back still running from the last touch, which would otherwise fight the 0.8 set
  // below.
  ui_.transitions->cancel(std::string(kClickTag));
  playClick(ui_);
  xScale = yScale = 0.8;
  auto& hub = *ui_.hub;
  if (!hub.isPartyMode) {
    // Changed before OnSwitchParty, so the owner reads the new state from the hub.
    hub.isPartyMode = true;
    showFace();
    params_.OnSwitchParty();
    // The owner may clean the switch inside its callback; no timer, confetti or transition may
    // start after that.
    if (cleaned_) return;
    if (showConffeti_) {
      showConffeti_ = false;
      // With a burst at 0 ms, switching off and on again at 400 ms gives none; from 1000 ms the
      // next switch-on bursts again.
      scope_.performWithDelay(kConfettiPauseMs, [this] { showConffeti_ = true; });
      effects_->CreateConfettiHitEffect(0, 0, std::static_pointer_cast<d::Group>(shared_from_this()), true);
    }
  } else {
    hub.isPartyMode = false;
    showFace();
    params_.OnSwitchParty();
    if (cleaned_) return;
  }
  tw::Params back;
  back.props.xScale = back.props.yScale = 1;
  back.time = 100;
  back.tag = kClickTag;
  scope_.to(shared_from_this(), back);
}

void partymode_button::Update() {
  if (effects_ && !cleaned_) effects_->Update(true);
}

void partymode_button::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (effects_) effects_->clean();
  for (auto id : listeners_) ui_.touch->removeListener(id);
  listeners_.clear();
  removeSelf();
}

}  // namespace menus
