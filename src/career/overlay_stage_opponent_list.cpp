#include "career/overlay_stage_opponent_list.h"

#include <algorithm>

#include "FW_Button.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "career/stage_pictures.h"
#include "controls/hud_common.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"
#include "overlay_alert.h"
#include "utils.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = stage_pictures;
namespace cp = career_pictures;

namespace {

// Where a slot's parts stand around its place on the trail: the avatar's centre above it,
// standing on the name panel, the credit panel under that (the whole slot fits the 175
// points between the trail's upper rows).
constexpr double kAvatarY = -26;
constexpr double kAvatarScale = 0.8;
constexpr double kNamePanelY = 30;
constexpr double kMedalShiftX = 28;  // the medal, clear of the "DEFEATED!" stamp's lower end
constexpr double kNameY = 46;  // on the panel's lower part, clear of the avatar's feet
constexpr double kCreditY = 80;
constexpr double kNameSize = 20, kCreditSize = 24, kStampSize = 26;
constexpr double kIconGap = 5;  // between the credits and their icon
constexpr double kCreditInset = 4;  // the credit line keeps this far inside its panel's ends
// The belt picture waits where the trail ends, after the twelfth slot.
constexpr double kBeltX = sp::kTrailBeltX, kBeltY = sp::kTrailBeltY;
constexpr double kRingSlide = 50;
constexpr double kBob = 10;
constexpr int64_t kBobMs = 500;

const auto& kPlaces = sp::kTrailSlots;

std::shared_ptr<d::Image> picture(const FW_UIContext& ui, const sp::Picture& p) {
  return d::Image::create(*ui.textures, p.file, p.w, p.h);
}

std::string font() { return std::string(FW_Constants::DEFAULT_FONT); }

std::shared_ptr<d::Text> whiteText(const FW_UIContext& ui, const std::string& s, double size) {
  auto t = FW_makeText(ui, s, font(), size);
  t->setFillColor(1, 1, 1);
  return t;
}

int beltIndexFor(int endingTotal) { return std::clamp(endingTotal + 1, 1, 3); }

}  // namespace

const std::array<overlay_stage_opponent_list::SlotPlace, 12>& overlay_stage_opponent_list::slotPlaces() {
  return sp::kTrailSlots;
}

overlay_stage_opponent_list::~overlay_stage_opponent_list() = default;

engine::Random& overlay_stage_opponent_list::cosmetic() const {
  return ui_.hub->platform.cosmeticRandom ? *ui_.hub->platform.cosmeticRandom : *ui_.hub->platform.random;
}

std::shared_ptr<overlay_stage_opponent_list> overlay_stage_opponent_list::create(const FW_UIContext& ui, Params p) {
  auto w = std::shared_ptr<overlay_stage_opponent_list>(new overlay_stage_opponent_list());
  w->ui_ = ui;
  w->scope_.bind(ui.timers, ui.transitions);
  const auto& c = ui.hub->constants;
  w->fighter_ = p.char_.value_or(ui.hub->saveFile.lastChar);
  w->lastOpponent_ = p.lastOpponent;

  // 1. The group, the touch-taker, the trail, the icons' layer, the belt, the ring, the arrow.
  w->x = p.x.value_or(c.ScreenCenterX);
  w->y = p.y.value_or(c.ScreenCenterY);
  w->shield_ = d::Rect::create(750, 500);
  w->shield_->setFillColor(0, 0, 0);
  w->shield_->alpha = 0.01;
  w->insert(w->shield_);
  w->shieldListener_ = ui.touch->addListener(w->shield_->handle(), [](const engine::input::TouchEvent&) { return true; });
  w->trail_ = picture(ui, sp::kTrail);
  w->insert(w->trail_);
  w->iconLayer_ = d::Group::create();
  w->insert(w->iconLayer_);
  w->beltIndex_ = 1;
  const auto bronze = cp::beltName(1);
  const auto size = cp::smallBeltSize(bronze);
  w->belt_ = d::Image::create(*ui.textures, cp::smallBelt(bronze, false), size.w, size.h);
  w->belt_->x = kBeltX;
  w->belt_->y = kBeltY;
  w->insert(w->belt_);
  w->ring_ = picture(ui, sp::kRing);
  w->insert(w->ring_);
  w->arrow_ = picture(ui, sp::kArrow);
  w->insert(w->arrow_);

  // 2. The slot panels, reused by every redraw.
  w->panelLayer_ = d::Group::create();
  w->insert(w->panelLayer_);
  for (int i = 1; i <= 12; ++i) w->buildSlot(i);

  // 3. Drawn for the given position, the arrow still.
  w->SetIcon(w->fighter_, p.lastOpponent);
  return w;
}

void overlay_stage_opponent_list::buildSlot(int i) {
  Slot& s = slots_[size_t(i - 1)];
  const auto& place = kPlaces[size_t(i - 1)];
  s.panel = d::Group::create();
  s.panel->x = place.x;
  s.panel->y = place.y;
  s.namePanel = picture(ui_, sp::kNamePanel);
  s.namePanel->y = kNamePanelY;
  s.panel->insert(s.namePanel);
  s.name = whiteText(ui_, "", kNameSize);
  s.name->y = kNameY;
  s.panel->insert(s.name);
  s.creditPanel = picture(ui_, sp::kCreditPanel);
  s.creditPanel->y = kCreditY;
  s.panel->insert(s.creditPanel);
  s.creditPanelRed = picture(ui_, sp::kCreditPanelRed);
  s.creditPanelRed->y = kCreditY;
  s.panel->insert(s.creditPanelRed);
  s.medal = d::Image::create(*ui_.textures, cp::kMedal, cp::kMedalSize.w, cp::kMedalSize.h);
  // Right of the middle by its own radius, so the stamp's end no longer runs under it.
  s.medal->x = kMedalShiftX;
  s.medal->y = kNamePanelY;
  s.panel->insert(s.medal);
  s.creditLine = d::Group::create();
  s.creditLine->y = kCreditY;
  s.credits = whiteText(ui_, "", kCreditSize);
  s.creditLine->insert(s.credits);
  auto icon = d::Image::create(*ui_.textures, cp::kCreditIcon, cp::kCreditIconSize.w, cp::kCreditIconSize.h);
  s.creditLine->insert(icon);
  s.panel->insert(s.creditLine);
  s.panel->isVisible = false;
  panelLayer_->insert(s.panel);
}

void overlay_stage_opponent_list::SetIcon(const std::string& id, int lastOpponent, bool justWon,
                                          std::function<void()> onDone) {
  if (cleaned()) return;
  const int n = std::clamp(lastOpponent, 1, FW_Constants::MAX_OPPONENT_TO_BEAT);
  if (n != lastOpponent) log_("position", lastOpponent, "is outside the ladder: drawn as", n);
  if (justWon && n < 2) {
    log_("a win before match 1 cannot be shown: drawn without the after-win animation");
    justWon = false;
    if (onDone) onDone();  // whoever waits for the animation still hears its end
    onDone = nullptr;
  }
  fighter_ = id;
  lastOpponent_ = n;
  // A redraw starts from rest: whatever still moves the marker of the last one stops.
  ui_.transitions->cancel(*ring_);
  ui_.transitions->cancel(*arrow_);

  // 1. Every icon goes.
  for (auto& icon : icons_)
    if (icon.group) icon.group->removeSelf();
  icons_.clear();

  // 2.-3. Icons and slot states for the ladder as stored, never past its end.
  std::vector<std::string> ladder;
  if (auto it = ui_.hub->saveFile.charProgressData.find(id); it != ui_.hub->saveFile.charProgressData.end())
    ladder = it->second.opponentList;
  if (ladder.size() > kPlaces.size()) {
    log_("ladder of", id, "has", ladder.size(), "opponents: the first", kPlaces.size(), "are drawn");
    ladder.resize(kPlaces.size());
  }
  for (size_t k = 0; k < kPlaces.size(); ++k) {
    Slot& s = slots_[k];
    const int i = int(k) + 1;
    if (k >= ladder.size()) {
      s.state = SlotState::Empty;
      s.panel->isVisible = false;
      continue;
    }
    const auto& opponent = ladder[k];
    const auto& place = kPlaces[k];
    s.state = i < n ? SlotState::Beaten : i == n ? SlotState::Next : SlotState::ToCome;

    Icon icon;
    icon.TO_RIGHT = place.TO_RIGHT;
    icon.group = d::Group::create();
    icon.group->x = place.x;
    icon.group->y = place.y;
    if (auto pic = character_data::GetAvatar(opponent, "", cosmetic())) {
      icon.avatar = FW_pictureNode(ui_, *pic);
      if (icon.avatar) {
        icon.avatar->xScale = icon.avatar->yScale = kAvatarScale;
        icon.avatar->y = kAvatarY;
        if (s.state == SlotState::Beaten) icon.avatar->setFillColor(0.5, 0.5, 0.5);
        icon.group->insert(icon.avatar);
      }
    }
    if (s.state == SlotState::Beaten) {
      icon.stamp = FW_makeText(ui_, "DEFEATED!", font(), kStampSize);
      icon.stamp->setFillColor(1, 0, 0);
      icon.stamp->rotation = -45;
      icon.stamp->y = kAvatarY;
      icon.group->insert(icon.stamp);
    }
    iconLayer_->insert(icon.group);
    icons_.push_back(icon);

    const auto& shortNames = character_data::SHORT_NAME();
    auto named = shortNames.find(opponent);
    const std::string name = named != shortNames.end() && !named->second.empty() ? named->second : opponent;
    s.name->setText(name);
    const double room = sp::kNamePanel.w - 2 * 8;
    s.name->xScale = s.name->yScale = 1;
    if (s.name->width() > room) s.name->xScale = s.name->yScale = room / s.name->width();
    s.credits->setText(utils::DotNumber(FW_Constants::opponentBonus(i).STREET_CRED));
    // The credit line: the text, the icon 5 after it, the pair centred on the slot and kept
    // on its panel (the larger sums are written a little smaller).
    const double textRoom = sp::kCreditPanel.w - 2 * kCreditInset - kIconGap - cp::kCreditIconSize.w;
    s.credits->xScale = s.credits->yScale = 1;
    if (s.credits->width() > textRoom) s.credits->xScale = s.credits->yScale = textRoom / s.credits->width();
    auto creditIcon = s.creditLine->child(1);
    const double tw = s.credits->width() * s.credits->xScale, iw = cp::kCreditIconSize.w;
    const double left = -(tw + kIconGap + iw) / 2;
    s.credits->x = left + tw / 2;
    creditIcon->x = left + tw + kIconGap + iw / 2;

    const bool beaten = s.state == SlotState::Beaten;
    s.panel->isVisible = true;
    s.medal->isVisible = beaten;
    s.namePanel->isVisible = s.name->isVisible = s.creditLine->isVisible = !beaten;
    s.creditPanel->isVisible = s.state == SlotState::ToCome;
    s.creditPanelRed->isVisible = s.state == SlotState::Next;
  }

  // 4. The marker on the marked slot; 5. the after-win animation.
  const int marked = justWon ? n - 1 : n;
  putMarkerOn(marked);
  if (justWon) playAfterWin(n - 1, n, std::move(onDone));
}

void overlay_stage_opponent_list::putMarkerOn(int slot) {
  if (slot < 1 || size_t(slot) > icons_.size()) {
    // No opponent there: the marker waits out of sight.
    marked_ = 0;
    ring_->isVisible = arrow_->isVisible = false;
    return;
  }
  marked_ = slot;
  const auto& place = kPlaces[size_t(slot - 1)];
  ring_->isVisible = arrow_->isVisible = true;
  ring_->alpha = arrow_->alpha = 1;
  ring_->x = place.x;
  ring_->y = place.y + kAvatarY;
  arrow_->x = place.x;
  arrowRestY_ = ring_->y - sp::kRing.h / 2 - sp::kArrow.h / 2;
  arrow_->y = arrowRestY_;
}

void overlay_stage_opponent_list::playAfterWin(int b, int c, std::function<void()> onDone) {
  if (size_t(b) > icons_.size()) {
    // The beaten slot is past the ladder given: nothing to animate.
    if (onDone) onDone();
    return;
  }
  Icon& beaten = icons_[size_t(b - 1)];
  arrow_->isVisible = false;
  beaten.stamp->alpha = 0;
  beaten.stamp->xScale = beaten.stamp->yScale = 1.4;
  if (beaten.avatar) beaten.avatar->setFillColor(1, 1, 1);

  // 350-650: the ring leaves along the trail, fading out.
  tw::Params leave;
  leave.props.x = ring_->x + (beaten.TO_RIGHT ? kRingSlide : -kRingSlide);
  leave.props.alpha = 0;
  leave.delay = 350;
  leave.time = 300;
  leave.tag = kTag;
  scope_.to(ring_, leave);

  // 400-700: the stamp lands; at its end the ring comes in towards the next slot.
  tw::Params stamp;
  stamp.props.alpha = 1;
  stamp.props.xScale = stamp.props.yScale = 1;
  stamp.delay = 400;
  stamp.time = 300;
  stamp.tag = kTag;
  auto arrive = [this, b, c, onDone] {
    Icon& was = icons_[size_t(b - 1)];
    if (was.avatar) was.avatar->setFillColor(0.5, 0.5, 0.5);
    if (size_t(c) > icons_.size()) {
      // No next opponent drawn: the marker stays away.
      ring_->isVisible = arrow_->isVisible = false;
      marked_ = 0;
      if (onDone) onDone();
      return;
    }
    const auto& next = kPlaces[size_t(c - 1)];
    putMarkerOn(c);
    arrow_->isVisible = false;
    ring_->x = next.x + (next.TO_RIGHT ? -kRingSlide : kRingSlide);
    tw::Params in;
    in.props.x = next.x;
    in.time = 300;
    in.tag = kTag;
    in.onComplete = [this, onDone] {
      arrow_->isVisible = true;
      startBob();
      if (onDone) onDone();
    };
    scope_.to(ring_, in);
  };
  stamp.onComplete = arrive;
  scope_.to(beaten.stamp, stamp);  // every beaten slot has its stamp
}

void overlay_stage_opponent_list::startBob() {
  if (cleaned() || !marked_) return;
  ui_.transitions->cancel(*arrow_);  // one bob at a time
  arrow_->y = arrowRestY_;
  tw::Params up, down;
  up.props.y = arrowRestY_ - kBob;
  down.props.y = arrowRestY_;
  up.time = down.time = kBobMs;
  up.tag = down.tag = kArrowTag;
  controls::loopSteps(scope_, arrow_, {up, down});
}

void overlay_stage_opponent_list::UpdateList(const std::string& id, int lastOpponent, bool justWon, int endingTotal,
                                             std::function<void()> onDone) {
  if (cleaned()) return;
  // 1. The belt fought for.
  const int index = beltIndexFor(endingTotal);
  if (index != beltIndex_) {
    const auto name = cp::beltName(index);
    const auto size = cp::smallBeltSize(name);
    auto belt = d::Image::create(*ui_.textures, cp::smallBelt(name, false), size.w, size.h);
    belt->x = belt_->x;
    belt->y = belt_->y;
    insert(size_t(indexOf(*belt_)), belt);
    belt_->removeSelf();
    belt_ = belt;
    beltIndex_ = index;
  }
  // 2. Icons, states, marker; 3. the arrow bobs at once unless the win is being shown.
  SetIcon(id, lastOpponent, justWon, std::move(onDone));
  if (!justWon) startBob();
}

void overlay_stage_opponent_list::CancelArrowAnimation() {
  if (!ui_.transitions) return;
  ui_.transitions->cancel(std::string(kArrowTag));
  ui_.transitions->cancel(std::string(kTag));
}

void overlay_stage_opponent_list::clean() {
  if (cleaned()) return;
  auto keep = shared_from_this();  // the parent may hold the last reference
  log_("destroyed");
  scope_.clean();
  for (auto& icon : icons_)
    if (icon.group) icon.group->removeSelf();
  icons_.clear();
  if (ui_.touch) ui_.touch->removeListener(shieldListener_);
  removeSelf();
}
