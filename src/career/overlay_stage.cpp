#include "career/overlay_stage.h"

#include <algorithm>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_LoadSetting.h"
#include "career/career_pictures.h"
#include "career/stage_pictures.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "engine/tween/easing.h"
#include "fighter/character_data.h"
#include "online/api_connection.h"
#include "online/overlay_supportyourcharacter.h"
#include "overlay_alert.h"
#include "overlay_alert_freecredit.h"
#include "overlay_alert_quickequip.h"
#include "utils.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = stage_pictures;
namespace cp = career_pictures;
namespace pics = controls_pictures;

namespace {

// The screen's layout (content points, 960 x 640).
constexpr double kBackX = 44, kBackY = 58, kBackScale = 0.8;
constexpr double kStripGap = 14;    // between Back and the strip, and the strip and ADVANCE
constexpr double kStripY = 40, kStripScale = 0.85;  // the strip's row; its bar lies under it, inside the header
constexpr double kAdvanceY = 58;
constexpr double kAvatarX = 96, kAvatarY = 222;  // under the header at the left
// The ladder fills the room under the header; drawn a little smaller so its bottom row's
// credit panels stay on the 640-point screen.
constexpr double kLadderX = 500, kLadderY = 345, kLadderScale = 0.9;
constexpr double kFightX = 842, kFightY = 598;
constexpr double kQuickEquipY = 521, kQuickEquipScale = 0.8;
constexpr double kPriceY = 22;  // the price line on QUICK EQUIP's lower half
constexpr double kPriceSize = 30, kAdvanceLabelSize = 30;
constexpr double kRibbonApart = 40;  // how far the ribbons start from their places
constexpr double kOvershoot = 10;    // the controls pass their places by this much on entry

// The places above are on the 960 x 640 screen; on a window of another shape each keeps its
// distance from the visible edges it is near (the header and the avatar from the top left,
// FIGHT and QUICK EQUIP from the bottom right, the ladder from the middle). Edges: how far each
// visible edge, and the middle, lies from where it is on that screen.
struct Edges {
  double left, top, right, bottom, centreX, centreY;
  explicit Edges(const FW_UIContext& ui)
      : left(ui.hub->constants.ScreenLeftX),
        top(ui.hub->constants.ScreenTopY),
        right(ui.hub->constants.ScreenRightX - 960),
        bottom(ui.hub->constants.ScreenBottomY - 640),
        centreX(ui.hub->constants.ScreenCenterX - 480),
        centreY(ui.hub->constants.ScreenCenterY - 320) {}
};

std::string font() { return std::string(FW_Constants::DEFAULT_FONT); }

void playClick(const FW_UIContext& ui) { controls::playClick(ui); }

FW_Audio* audioOf(const FW_UIContext& ui) {
  return ui.hub ? dynamic_cast<FW_Audio*>(ui.hub->audio.get()) : nullptr;
}

tw::Params move(std::optional<double> x, std::optional<double> y, int64_t time, int64_t delay = 0) {
  tw::Params p;
  p.props.x = x;
  p.props.y = y;
  p.time = time;
  p.delay = delay;
  p.tag = overlay_stage::kTag;
  return p;
}

tw::Params fade(double alpha, int64_t time, int64_t delay = 0) {
  tw::Params p;
  p.props.alpha = alpha;
  p.time = time;
  p.delay = delay;
  p.tag = overlay_stage::kTag;
  return p;
}

}  // namespace

std::string overlay_stage::beltName(int belts) {
  static const char* names[] = {"BRONZE BELT", "SILVER BELT", "GOLD BELT", "GOLD BELT x2"};
  return names[std::clamp(belts, 0, 3)];
}

std::string overlay_stage::beltShortName(int belts) {
  static const char* names[] = {"BRONZE", "SILVER", "GOLD", "GOLD x2"};
  return names[std::clamp(belts, 0, 3)];
}

overlay_stage::~overlay_stage() = default;

std::shared_ptr<overlay_stage> overlay_stage::create(const FW_UIContext& ui, Options o) {
  auto s = std::shared_ptr<overlay_stage>(new overlay_stage());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  const engine::TaggedLog log = s->log_;
  if (!o.onClose) o.onClose = [log] { log("CLOSE"); };
  if (!o.onFightButtonPressed) o.onFightButtonPressed = [log] { log("fight button"); };
  if (!o.onNotEnoughStreetCred) o.onNotEnoughStreetCred = [log](bool) { log("no cred"); };
  if (!o.onDidSkip) o.onDidSkip = [] {};
  if (!o.onQuickEquip) o.onQuickEquip = [log] { log("qucik equip"); };
  s->options_ = std::move(o);
  s->character_ = s->options_.char_.value_or(ui.hub->saveFile.lastChar);
  s->build();
  s->isVisible = false;
  return s;
}

charProgressManager& overlay_stage::career() {
  if (!career_) career_.emplace(*ui_.hub, character_);
  return *career_;
}

void overlay_stage::build() {
  const auto& c = ui_.hub->constants;
  // 1. Takes every touch.
  shield_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  shield_->x = c.ScreenCenterX;
  shield_->y = c.ScreenCenterY;
  shield_->setFillColor(0, 0, 0);
  shield_->alpha = 0.01;
  insert(shield_);
  shieldListener_ = ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; });

  // 2. In the fight scene the menu's background hides the fight behind.
  if (options_.isFromGameplay) {
    background_ = d::Image::create(*ui_.textures, pics::kMenuBackground.file, pics::kMenuBackground.w,
                                   pics::kMenuBackground.h);
    background_->x = c.ScreenCenterX;
    background_->y = c.ScreenCenterY;
    insert(background_);
  }

  // 3. The accessor.
  career_.emplace(*ui_.hub, character_);

  // 4. The header: the bar, Back at its left end and the belt strip beside it.
  header_ = d::Group::create();
  insert(header_);
  bar_ = d::Image::create(*ui_.textures, sp::kHeaderBar.file, sp::kHeaderBar.w, sp::kHeaderBar.h);
  bar_->x = c.ScreenCenterX;
  const Edges e(ui_);
  bar_->y = e.top + sp::kHeaderBar.h / 2;
  header_->insert(bar_);
  back_ = controls::pictureButton(ui_, "buttonBack", pics::kBack, pics::kBackClick,
                                  scope_.guard([this](const engine::input::TouchEvent&) { pressBack(); }));
  if (back_) {
    back_->isBackControl = true;  // Escape and the Back key press it
    back_->xScale = back_->yScale = kBackScale;
    back_->x = e.left + kBackX;
    back_->y = e.top + kBackY;
    header_->insert(back_);
  }
  strip_ = progress_indicator::create(ui_);
  strip_->y = e.top + kStripY;
  strip_->xScale = strip_->yScale = kStripScale;
  header_->insert(strip_);

  // 5. The ladder.
  ladder_ = overlay_stage_opponent_list::create(
      ui_, {.char_ = character_, .x = e.centreX + kLadderX, .y = e.centreY + kLadderY, .lastOpponent = career().GetLastOpponent()});
  ladder_->xScale = ladder_->yScale = kLadderScale;
  insert(ladder_);

  // 6. FIGHT.
  fight_ = controls::pictureButton(ui_, "buttonFight", sp::kFight, sp::kFightClick,
                                   scope_.guard([this](const engine::input::TouchEvent&) { pressFight(); }));
  if (fight_) {
    fight_->x = e.right + kFightX;
    fight_->y = e.bottom + kFightY;
    insert(fight_);
  }

  // 7. QUICK EQUIP: its picture and the price line, one touchable group.
  quickEquip_ = d::Group::create();
  quickEquip_->x = e.right + kFightX;
  quickEquip_->y = e.bottom + kQuickEquipY;
  quickEquip_->xScale = quickEquip_->yScale = kQuickEquipScale;
  auto picture = d::Image::create(*ui_.textures, sp::kQuickEquip.file, sp::kQuickEquip.w, sp::kQuickEquip.h);
  quickEquip_->insert(picture);
  auto price = d::Group::create();
  price->y = kPriceY;
  const std::string priceText = utils::DotNumber(kQuickEquipPrice);
  auto shadow = FW_makeText(ui_, priceText, font(), kPriceSize);
  shadow->setFillColor(0, 0, 0);
  auto text = FW_makeText(ui_, priceText, font(), kPriceSize);
  text->setFillColor(1, 1, 1);
  auto icon = d::Image::create(*ui_.textures, cp::kCreditIcon, cp::kCreditIconSize.w, cp::kCreditIconSize.h);
  const double gap = 6, span = text->width() + gap + cp::kCreditIconSize.w;
  text->x = -span / 2 + text->width() / 2;
  shadow->x = text->x - 2;
  shadow->y = 2;
  icon->x = span / 2 - cp::kCreditIconSize.w / 2;
  price->insert(shadow);
  price->insert(text);
  price->insert(icon);
  quickEquip_->insert(price);
  insert(quickEquip_);
  quickEquipListener_ = ui_.touch->addListener(
      picture->handle(), scope_.guard([this](const engine::input::TouchEvent& e) { return onQuickEquipTouch(e); }));

  // 8. The resting places the entry animation returns to.
  rest_.fightY = e.bottom + kFightY;
  rest_.quickEquipY = e.bottom + kQuickEquipY;
  rest_.headerY = 0;
}

void overlay_stage::refreshHeader() {
  // 1. The strip for the career as it stands, its left end just after Back.
  const int belts = career().GetEndingTotal();
  strip_->Update(career().GetLastOpponent(), belts);
  strip_->x = 0;
  const auto bounds = strip_->localBounds();
  const double backRight = Edges(ui_).left + kBackX + pics::kBack.w * kBackScale / 2;
  strip_->x = backRight + kStripGap - bounds.xMin * kStripScale;
  // 2.-3. ADVANCE while another selectable fighter has more belts, up to three.
  if (advance_) {
    advance_->clean();
    advance_.reset();
  }
  const int cap = std::min(3, character_data::GetHighestBelt(ui_.hub->saveFile));
  advancePrice_ = 0;
  if (belts < cap) {
    advancePrice_ = FW_Constants::PRICE_TO_SKIP_A_BELT;
    FW_ButtonParams p;
    p.id = "buttonAdvance";
    p.defaultFile = sp::kAdvance.file;
    p.width = sp::kAdvance.w;
    p.height = sp::kAdvance.h;
    p.label = "ADVANCE";
    p.font = font();
    p.fontSize = FW_fitLineSize(ui_, "ADVANCE", p.font, kAdvanceLabelSize, sp::kAdvance.w * alert_layout::kLabelRoom);
    const auto col = FW_Constants::TEXT_BUTTON_ALERT_COLOR;
    p.labelColor = {col.r, col.g, col.b, 1};
    p.useShadow = true;
    p.onPress = scope_.guard([this](const engine::input::TouchEvent&) { pressAdvance(); });
    advance_ = FW_Button::create(ui_, p);
    if (advance_) {
      advance_->x = strip_->x + bounds.xMax * kStripScale + kStripGap + sp::kAdvance.w / 2;
      advance_->y = Edges(ui_).top + kAdvanceY;
      header_->insert(advance_);
    }
  }
}

void overlay_stage::placeAvatar() {
  if (avatar_) avatar_->removeSelf();
  avatar_.reset();
  auto& random = ui_.hub->platform.cosmeticRandom ? *ui_.hub->platform.cosmeticRandom : *ui_.hub->platform.random;
  if (auto pic = character_data::GetAvatar(character_, "big", random)) avatar_ = FW_pictureNode(ui_, *pic);
  if (!avatar_) avatar_ = d::Image::create(*ui_.textures, "", 148, 148);  // a fighter without one keeps the place
  const Edges e(ui_);
  avatar_->x = e.left + kAvatarX;
  avatar_->y = e.top + kAvatarY;
  insert(size_t(indexOf(*ladder_)), avatar_);
}

void overlay_stage::buildRibbons(int belts) {
  if (ribbons_) ribbons_->removeSelf();
  ribbons_ = d::Group::create();
  ribbonTop_.reset();
  ribbonBottom_.reset();
  if (belts > 0) {
    const auto name = cp::beltName(std::min(belts, 3));
    const double half = avatar_ ? avatar_->height() * avatar_->yScale / 2 : 74;
    ribbonTop_ = d::Image::create(*ui_.textures, cp::bannerTop(name, true), cp::kBannerSmallSize.w, cp::kBannerSmallSize.h);
    ribbonBottom_ =
        d::Image::create(*ui_.textures, cp::kBannerChampionSmall, cp::kBannerSmallSize.w, cp::kBannerSmallSize.h);
    const Edges e(ui_);
    ribbonTopY_ = e.top + kAvatarY - half;
    ribbonBottomY_ = e.top + kAvatarY + half;
    ribbonTop_->x = ribbonBottom_->x = e.left + kAvatarX;
    ribbonTop_->y = ribbonTopY_;
    ribbonBottom_->y = ribbonBottomY_;
    ribbons_->insert(ribbonTop_);
    ribbons_->insert(ribbonBottom_);
  }
  insert(size_t(indexOf(*ladder_)), ribbons_);
}

void overlay_stage::enableControls(bool on) {
  if (back_) back_->SetEnabled(on);
  if (fight_) fight_->SetEnabled(on);
  if (advance_) advance_->SetEnabled(on);
  quickEquipEnabled_ = on;
}

void overlay_stage::show(const std::string& id) {
  if (cleaned()) return;
  // 1. Visible, for this fighter; 2. a new accessor.
  isVisible = true;
  character_ = id;
  if (career_) career_->clean();
  career_.emplace(*ui_.hub, character_);
  ui_.transitions->cancel(std::string(kTag));  // an exit or a flash still running stops here
  busy_ = false;
  if (flash_) flash_->removeSelf();
  flash_.reset();
  // 3. Header; 4. avatar; 5. ribbons.
  refreshHeader();
  placeAvatar();
  const int belts = career().GetEndingTotal();
  buildRibbons(belts);
  // 6. The ladder, showing the last win when the fight scene opens the screen after one. The
  // screen takes no touch until it has come in: in the fight that is the ladder's after-win
  // steps, so taps still meant for the results screen's NEXT do not reach FIGHT.
  holdsTouches = true;
  ladder_->alpha = 1;
  ladder_->UpdateList(character_, career().GetLastOpponent(), options_.isFromGameplay, belts,
                      scope_.guard([this] {
                        if (options_.isFromGameplay) holdsTouches = false;
                      }));
  // 7. Controls on again (FIGHT and Back left them off).
  enableControls(true);
  if (back_) back_->isVisible = true;
  // 8. From the menu, the entry animation; in the fight everything stands in place at once.
  header_->y = rest_.headerY;
  if (fight_) fight_->y = rest_.fightY;
  quickEquip_->y = rest_.quickEquipY;
  if (!options_.isFromGameplay) entryAnimation();
}

void overlay_stage::entryAnimation() {
  const double bottom = ui_.hub->constants.ScreenBottomY;
  // Placed first.
  if (back_) back_->isVisible = false;
  if (fight_) fight_->y = bottom + sp::kFight.h;
  quickEquip_->y = bottom + sp::kQuickEquip.h;
  header_->y = -sp::kHeaderBar.h;
  ladder_->alpha = 0;
  avatar_->alpha = 0;
  avatar_->xScale = avatar_->yScale = 0.8;
  if (ribbonTop_) {
    ribbonTop_->alpha = ribbonBottom_->alpha = 0;
    ribbonTop_->y = ribbonTopY_ - kRibbonApart;
    ribbonBottom_->y = ribbonBottomY_ + kRibbonApart;
  }
  // The ladder fades in; Back shows when it has.
  auto ladderIn = fade(1, 200);
  ladderIn.onComplete = [this] {
    if (back_) back_->isVisible = true;
  };
  scope_.to(ladder_, ladderIn);
  // The avatar pops: 1.1, 0.9, 1, 100 ms each.
  auto grow = fade(1, 100);
  grow.props.xScale = grow.props.yScale = 1.1;
  tw::Params shrink = grow, settle = grow;
  shrink.props.alpha.reset();
  shrink.props.xScale = shrink.props.yScale = 0.9;
  shrink.delay = 100;
  settle.props.alpha.reset();
  settle.props.xScale = settle.props.yScale = 1;
  settle.delay = 200;
  scope_.to(avatar_, grow);
  scope_.to(avatar_, shrink);
  scope_.to(avatar_, settle);
  // The ribbons slide back to their places, fading in.
  if (ribbonTop_) {
    auto top = fade(1, 300);
    top.props.y = ribbonTopY_;
    auto bottomRibbon = fade(1, 300);
    bottomRibbon.props.y = ribbonBottomY_;
    scope_.to(ribbonTop_, top);
    scope_.to(ribbonBottom_, bottomRibbon);
  }
  // FIGHT and QUICK EQUIP rise just past their places and settle; the header drops likewise.
  if (fight_) {
    scope_.to(fight_, move(std::nullopt, rest_.fightY - kOvershoot, 200));
    scope_.to(fight_, move(std::nullopt, rest_.fightY, 100, 200));
  }
  scope_.to(quickEquip_, move(std::nullopt, rest_.quickEquipY - kOvershoot, 200));
  scope_.to(quickEquip_, move(std::nullopt, rest_.quickEquipY, 100, 200));
  scope_.to(header_, move(std::nullopt, rest_.headerY + kOvershoot, 200));
  auto settled = move(std::nullopt, rest_.headerY, 100, 200);
  settled.onComplete = [this] { holdsTouches = false; };  // in: the controls answer from here
  scope_.to(header_, settled);
}

void overlay_stage::hide() {
  if (cleaned()) return;
  const double bottom = ui_.hub->constants.ScreenBottomY;
  holdsTouches = true;  // leaving: nothing of it answers any more
  ladder_->CancelArrowAnimation();
  auto out = fade(0, 200);
  out.onComplete = [this] { options_.onClose(); };
  scope_.to(ladder_, out);
  auto avatarOut = fade(0, 200);
  avatarOut.props.xScale = avatarOut.props.yScale = 0.1;
  if (avatar_) scope_.to(avatar_, avatarOut);
  if (ribbons_) scope_.to(ribbons_, fade(0, 100));
  if (fight_) scope_.to(fight_, move(std::nullopt, bottom + sp::kFight.h, 200));
  scope_.to(quickEquip_, move(std::nullopt, bottom + sp::kQuickEquip.h, 200));
  scope_.to(header_, move(std::nullopt, -sp::kHeaderBar.h, 200));
}

void overlay_stage::CancelAnimation() {
  if (!cleaned()) ladder_->CancelArrowAnimation();
}

void overlay_stage::purchaseFlash() {
  if (auto* audio = audioOf(ui_)) audio->loadPlaySFX(FW_Audio::LOAD_FIGHT_BTN);
  busy_ = true;
  const auto& c = ui_.hub->constants;
  if (flash_) flash_->removeSelf();
  flash_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  flash_->x = c.ScreenCenterX;
  flash_->y = c.ScreenCenterY;
  flash_->setFillColor(1, 1, 1);
  insert(flash_);
  auto out = fade(0, 300, 50);
  out.onComplete = [this] {
    busy_ = false;
    if (flash_) flash_->removeSelf();
    flash_.reset();
  };
  scope_.to(flash_, out);
}

void overlay_stage::pressBack() {
  if (busy_ || !back_ || !back_->IsEnabled()) return;
  playClick(ui_);
  // Every control stays off until the next show, so nothing starts while the owner closes
  // the screen.
  enableControls(false);
  back_->isVisible = false;
  holdsTouches = true;  // the owner takes its time to close the screen: nothing starts meanwhile
  if (options_.isFromGameplay) options_.onClose();
  else hide();
}

void overlay_stage::pressFight() {
  if (busy_ || !fight_ || !fight_->IsEnabled()) return;
  // 1. Nothing else until the fight starts (or the popup closes).
  enableControls(false);
  // 2. Once a belt run, the support popup first (its FIGHT starts the fight).
  CharacterProgress* record = nullptr;
  if (auto it = ui_.hub->saveFile.charProgressData.find(character_); it != ui_.hub->saveFile.charProgressData.end())
    record = &it->second;
  const auto& bios = character_data::CHAR_BIO();
  const auto bio = bios.find(character_);
  const bool hasBio = bio != bios.end() && !bio->second.empty();
  if (record && !record->firstShare && !ui_.hub->isAllShareHide && hasBio) {
    record->firstShare = true;
    playClick(ui_);
    openSupportPopup(record->lastOpponent);
    // Under the popup the controls work again once it has closed without a fight.
    scope_.performWithDelay(100, [this] {
      if (back_) back_->SetEnabled(true);
    });
    scope_.performWithDelay(100, [this] {
      if (fight_) fight_->SetEnabled(true);
      if (advance_) advance_->SetEnabled(true);  // off with the rest a moment ago
      quickEquipEnabled_ = true;
    });
    return;
  }
  // 3. Otherwise the fight starts.
  startFight();
}

void overlay_stage::openSupportPopup(int lastOpponent) {
  if (popup_) popup_->clean();
  overlay_supportyourcharacter::Params p;
  p.character = character_;
  p.condition = "firsttimeplay";
  p.lastOpponent = lastOpponent;
  p.onClose = scope_.guard([this](const std::string&) {
    if (popup_) popup_->clean();
    popup_.reset();
    log_("close brag");
  });
  p.onFightPressed = scope_.guard([this] { startFight(); });
  popup_ = overlay_supportyourcharacter::create(ui_, p);
  insert(popup_);  // on top of the screen
  popup_->show();
}

void overlay_stage::startFight() {
  enableControls(false);
  holdsTouches = true;  // the screen goes with the fight's start
  if (ui_.hub->saveFile.ftu_clickFight == 0) {
    ui_.hub->saveFile.ftu_clickFight = 1;
    ui_.hub->designEvent("ftue:clickFight", std::nullopt);
  }
  ladder_->CancelArrowAnimation();
  options_.onFightButtonPressed();
}

bool overlay_stage::onQuickEquipTouch(const engine::input::TouchEvent& e) {
  if (e.phase != engine::input::TouchPhase::Began) return true;
  if (busy_ || !quickEquipEnabled_) return true;
  // 1. Snap and grow back with an overshoot.
  quickEquip_->xScale = quickEquip_->yScale = 0.5;
  playClick(ui_);
  tw::Params back;
  back.props.xScale = back.props.yScale = kQuickEquipScale;
  back.time = 200;
  back.easing = tw::easing::outBack;
  back.tag = kTag;
  scope_.to(quickEquip_, back);
  // 2. Ask first while the player has not ticked the box away; 3. otherwise buy at once.
  if (ui_.hub->saveFile.showQuickEquipAlert) {
    const std::string message = "Get 3 Premium Weapons for " + utils::DotNumber(kQuickEquipPrice) +
                                " Street Credits Instantly. Suit up or Shut up";
    auto alert = overlay_alert_quickequip::create(
        ui_, "Quick Equip", message, {"GET WEAPONS"}, scope_.guard([this](const AlertEvent& ev) {
          if (const int* i = std::get_if<int>(&ev.index); i && *i == 1) quickEquipPurchase();
        }),
        AlertExtra{"char_avatar", character_});
    keep(alert);
  } else {
    quickEquipPurchase();
  }
  return true;
}

void overlay_stage::quickEquipPurchase() {
  FW_Globals& hub = *ui_.hub;
  if (hub.saveFile.coins < kQuickEquipPrice) {
    notEnoughAlert();
    return;
  }
  // The fighter's own weapons (the common ones are everybody's), one each.
  std::vector<PrizeItem> weapons;
  for (const auto* w : weapon_data::getWeaponsForChar(character_))
    if (w && !w->isGlobal.value_or(false)) weapons.push_back({w->FRAME_INDEX, 1});
  if (!hub.purchase(kQuickEquipPrice, weapons)) return;  // refused (logged): nothing changed
  overlay_alert_freeprize::Params prize;
  prize.title = "SUITED UP!";
  prize.prizes = weapons;
  prize.labels = {"OK"};
  keep(overlay_alert_freeprize::create(ui_, prize));
  purchaseFlash();
  options_.onQuickEquip();
}

void overlay_stage::pressAdvance() {
  if (busy_ || !advance_ || !advance_->IsEnabled()) return;
  playClick(ui_);
  const int belts = career().GetEndingTotal();
  const std::string message = "Buy the " + beltName(belts) + " and skip to " + beltName(belts + 1) +
                              " level difficulty for " + utils::DotNumber(advancePrice_) + " street credits.";
  overlay_alert::Params p;
  p.title = "Advance Level";
  p.message = message;
  p.labels = {"STAY " + beltShortName(belts), "BUY"};
  p.listener = scope_.guard([this](const AlertEvent& ev) {
    if (const int* i = std::get_if<int>(&ev.index); i && *i == 2) advancePurchase();
  });
  keep(overlay_alert::create(ui_, p));
}

void overlay_stage::advancePurchase() {
  FW_Globals& hub = *ui_.hub;
  const int64_t price = advancePrice_;
  if (price <= 0) return;  // no longer offered
  if (hub.saveFile.coins < price) {
    notEnoughAlert();
    return;
  }
  // 1. The belt, one medal for every match skipped, a new ladder from match 1: with the price
  // in one write.
  auto& c = career();
  const bool bought = hub.purchase(price, {}, [&] {
    const int skipped = FW_Constants::MAX_OPPONENT_TO_BEAT - c.GetLastOpponent() + 1;
    c.AddEndingTotal();
    for (int i = 0; i < skipped; ++i) c.AddWinTotal();
    c.ResetOpponentList();
    c.UpdateCheckPoint(0);
    c.ResetLastOpponent();
    c.GenerateOpponentList();
    c.SetFirstShare(false);  // the support popup may come again in the new belt run
  });
  if (!bought) return;  // refused (logged): nothing changed
  purchaseFlash();
  // 2. Ribbons for the new belt count; 3. the new ladder, from its first match.
  const int belts = c.GetEndingTotal();
  buildRibbons(belts);
  ladder_->CancelArrowAnimation();
  ladder_->UpdateList(character_, c.GetLastOpponent(), false, belts);
  // 4. The web board.
  const int board = charProgressManager::GetLBIndex(character_);
  if (!hub.playerName.empty() && board > -1 && hub.platform.api) {
    online::ApiCallParams call;
    call.payload = {{"user_id", hub.playerID},
                    {"leaderboard_id", board},
                    {"score", c.GetFame()},
                    {"belts", c.GetEndingTotal()},
                    {"medals", c.GetWinTotal()}};
    hub.platform.api->add_new_score(std::move(call));
  }
  // 5. The header (ADVANCE leaves at the cap); 6. the owner hears.
  refreshHeader();
  options_.onDidSkip();
}

void overlay_stage::notEnoughAlert() {
  overlay_alert::Params p;
  p.title = "Not enough Street Credits";
  p.message = "Do you want more street cred?";
  const bool gateOpen = FW_LoadSetting::gateOpen(ui_.hub->currentLiveVersion);
  if (gateOpen) {
    p.labels = {"FREE STREET CRED", "BUY STREET CRED"};
    p.listener = scope_.guard([this](const AlertEvent& ev) {
      const int* i = std::get_if<int>(&ev.index);
      if (i && *i == 1) options_.onNotEnoughStreetCred(true);
      if (i && *i == 2) options_.onNotEnoughStreetCred(false);
    });
  } else {
    p.labels = {"BUY STREET CRED"};
    p.listener = scope_.guard([this](const AlertEvent& ev) {
      if (const int* i = std::get_if<int>(&ev.index); i && *i == 1) options_.onNotEnoughStreetCred(false);
    });
  }
  keep(overlay_alert::create(ui_, p));
}

void overlay_stage::keep(const std::shared_ptr<AlertSkeleton>& alert) {
  if (!alert) return;
  insert(alert);  // on top of the screen
  std::erase_if(alerts_, [](const std::weak_ptr<AlertSkeleton>& a) {
    auto s = a.lock();
    return !s || s->cleaned();
  });
  alerts_.push_back(alert);
}

std::vector<std::shared_ptr<AlertSkeleton>> overlay_stage::openAlerts() const {
  std::vector<std::shared_ptr<AlertSkeleton>> out;
  for (const auto& a : alerts_)
    if (auto s = a.lock(); s && !s->cleaned()) out.push_back(s);
  return out;
}

void overlay_stage::clean() {
  if (cleaned()) return;
  auto self = shared_from_this();  // the parent may hold the last reference
  log_("destroyed");
  ui_.transitions->cancel(std::string(kTag));
  scope_.clean();
  auto guarded = [this](const char* what, const std::function<void()>& step) {
    try {
      step();
    } catch (const std::exception& e) {
      log_("clean of", what, "failed:", e.what());
    }
  };
  guarded("strip", [this] { strip_->clean(); });
  guarded("ladder", [this] { ladder_->clean(); });
  guarded("buttons", [this] {
    if (back_) back_->clean();
    if (fight_) fight_->clean();
    if (advance_) advance_->clean();
  });
  guarded("support popup", [this] {
    if (popup_) popup_->clean();
    popup_.reset();
  });
  guarded("alerts", [this] {
    for (const auto& a : openAlerts()) a->clean();
    alerts_.clear();
  });
  guarded("accessor", [this] {
    if (career_) career_->clean();
  });
  ui_.touch->removeListener(shieldListener_);
  ui_.touch->removeListener(quickEquipListener_);
  removeSelf();
}
