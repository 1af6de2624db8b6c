#include "career/overlay_game_over.h"

#include <algorithm>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "career/decorative_loops.h"
#include "career/endgame_prize.h"
#include "career/medal_progress.h"
#include "career/results_pictures.h"
#include "career/stone_cracks_effect.h"
#include "controls/controls_pictures.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/tween/easing.h"
#include "fighter/character_data.h"
#include "menus/button_streetcred.h"
#include "menus/shop_pictures.h"
#include "overlay_alert.h"
#include "utils.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace rp = results_pictures;
using FW_Constants::IS_WIN;

namespace {

const engine::TaggedLog kLog(overlay_game_over::kTag, false);

// Where the parts stand, measured from the visible area's edges so that a wider or taller
// window keeps every part on the screen (the places suit the 960 x 640 screen): the ring,
// title and credit card left of and above the centre, the frame in the lower left, the
// caption and share row between the frame and the right column, the pose and the buttons in
// the right column (under the right thumb), the prize cards in its lower half.
struct Places {
  d::Point centre, frame, badge, caption, row, card, pose;
  double column, balanceY, freeCreditsY, menuY, lowY, captionWidth;
};

Places placesFor(const FW_Constants::Evaluated& k) {
  Places p;
  p.centre = {k.ScreenCenterX - 140, k.ScreenCenterY - 85};
  p.frame = {k.ScreenLeftX + 110, k.ScreenBottomY - 105};
  p.badge = {p.frame.x - 40, p.frame.y - rp::kFrame.h / 4};  // on the half-size frame's top edge
  p.column = k.ScreenRightX - 145;
  const double frameRight = p.frame.x + rp::kFrame.w / 4, columnLeft = p.column - rp::kNext.normal.w / 2;
  p.caption = {(frameRight + columnLeft) / 2, k.ScreenBottomY - 130};
  p.captionWidth = columnLeft - frameRight - 20;  // 10 points clear of the frame and the column
  p.row = {p.caption.x, k.ScreenBottomY - 60};
  // The card stands just above the lowest button, the pose low enough that its face shows
  // between the free-credits tag under the balance and the card (higher, the tag covered it).
  p.card = {p.column, k.ScreenBottomY - 185};
  p.pose = {p.column - 30, k.ScreenCenterY + 135};
  p.balanceY = k.ScreenTopY + 50;
  p.freeCreditsY = k.ScreenTopY + 140;  // its top corner on the balance's lower edge
  p.menuY = k.ScreenBottomY - 156;  // just above Rematch, clear of the name on the pose's chest
  p.lowY = k.ScreenBottomY - 75;
  return p;
}

// Reveal and reward timings (ms).
constexpr int64_t kDimMs = 500, kBackdropAt = 500, kBackdropMs = 300, kFlashAt = 800, kFlashMs = 500;
constexpr int64_t kTitleAt = 900, kTitleMs = 300, kFrameAt = 1200, kFadeMs = 300, kFadeDelay = 150;
constexpr int64_t kPoseMs = 1000, kButtonStagger = 50, kTitleOutAfter = 700, kTitleOutMs = 500;
constexpr int64_t kCardFlyDelay = 1500, kCardFlyMs = 300, kMedalAfter = 500, kCardsAfter = 1000;
constexpr int64_t kCardHold = 1200, kNextCardAfter = 200, kRaysTurnMs = 10000;
constexpr int64_t kBalanceReenableMs = 100;

std::shared_ptr<d::Rect> fullScreen(const FW_Constants::Evaluated& k, d::Color c, double alpha) {
  auto r = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  r->x = k.ScreenCenterX;
  r->y = k.ScreenCenterY;
  r->fill = c;
  r->alpha = alpha;
  return r;
}

std::shared_ptr<d::Image> picture(const FW_UIContext& ui, const rp::Picture& p) {
  return d::Image::create(*ui.textures, p.file, p.w, p.h);
}

tw::Params fade(double to, int64_t ms, int64_t delay = 0) {
  tw::Params p;
  p.props.alpha = to;
  p.time = ms;
  p.delay = delay;
  p.tag = overlay_game_over::kTag;
  return p;
}

std::string beltWord(int belts) { return belts <= 0 ? "BRONZE" : belts == 1 ? "SILVER" : "GOLD"; }

}  // namespace

std::shared_ptr<overlay_game_over> overlay_game_over::create(const FW_UIContext& ui, Options options) {
  auto s = std::shared_ptr<overlay_game_over>(new overlay_game_over());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  s->reveal_.bind(ui.timers, ui.transitions);
  FW_Globals& hub = *ui.hub;
  s->result_ = options.userCondition.value_or(2);
  s->character_ = options.character.empty() ? hub.saveFile.lastChar : options.character;
  if (!options.onNavigationButtonPressed)
    options.onNavigationButtonPressed = [](const std::string& a) { engine::logLine(kTag, "navigate " + a); };
  if (!options.onEquipPressed) options.onEquipPressed = [](const std::string& t) { engine::logLine(kTag, "equip " + t); };
  if (!options.onClose) options.onClose = [] { engine::logLine(kTag, "closed"); };
  s->options_ = std::move(options);
  s->locked_ = s->options_.lockButton;

  // 1. The career's position and belts, read once.
  s->career_.emplace(hub, s->character_);
  s->L_ = s->career_->GetLastOpponent();
  s->B_ = s->career_->GetEndingTotal();
  // 2. The prize list of a win: the match just won (L - 1), the next one, the belt's.
  if (s->isWin()) {
    const auto& belts = FW_Constants::BELT_BONUS();
    s->prizes_ = {
        {"YOU'VE EARNED", 1, FW_Constants::opponentBonus(s->L_ - 1).WEAPON_PRIZE, true},
        {"NEXT STAGE PRIZES", 2, FW_Constants::opponentBonus(s->L_).WEAPON_PRIZE, false},
        {beltWord(s->B_) + " BELT PRIZES", 3, belts[size_t(std::min(s->B_ + 1, 3) - 1)].PRIZE, false},
    };
  }
  s->flags_ = std::make_shared<ShareFlags>();
  // A video started here pays street credits only.
  if (hub.videoRewards) hub.videoRewards->isVideoReward = "";
  s->build();
  if (s->isWin()) s->firstWinAnalytics();
  s->isVisible = false;
  s->startPulse();
  return s;
}

overlay_game_over::~overlay_game_over() = default;

std::shared_ptr<FW_Button> overlay_game_over::pictureButton(const char* id, const char* file, const char* pressed,
                                                            double w, double h, double x, double y) {
  FW_ButtonParams p;
  p.id = id;
  p.defaultFile = file;
  if (pressed) p.overFile = pressed;
  p.width = w;
  p.height = h;
  auto self = this;
  p.onPress = scope_.guard([self, id = std::string(id)](const engine::input::TouchEvent&) {
    for (const auto& b : {self->menu_, self->next_, self->rematch_, self->freeCredits_})
      if (b && b->id == id) self->press(b);
  });
  auto b = FW_Button::create(ui_, std::move(p));
  if (!b) return nullptr;
  b->x = x;
  b->y = y;
  insert(b);
  return b;
}

void overlay_game_over::build() {
  FW_Globals& hub = *ui_.hub;
  const auto& k = hub.constants;
  const Places at = placesFor(k);

  // 1. The touch blocker swallows every touch meant for the fight behind.
  blocker_ = fullScreen(k, {0, 0, 0, 1}, 0.01);
  insert(blocker_);
  blockerListener_ = ui_.touch->addListener(blocker_->handle(), [](const engine::input::TouchEvent&) { return true; });
  // 2. Dim, 3. backdrop.
  dim_ = fullScreen(k, {0, 0, 0, 1}, 0.7);
  insert(dim_);
  backdrop_ = d::Image::create(*ui_.textures, controls_pictures::kMenuBackground.file, controls_pictures::kMenuBackground.w,
                               controls_pictures::kMenuBackground.h);
  backdrop_->x = k.ScreenCenterX;
  backdrop_->y = k.ScreenCenterY;
  insert(backdrop_);

  // 4. The pose, hidden until the frame comes in.
  const auto& sizes = character_data::charEndingImageSize();
  const auto size = sizes.find(character_);
  const auto path = character_data::posePath(character_);
  if (size != sizes.end() && path) {
    pose_ = d::Image::create(*ui_.textures, *path, size->second.W, size->second.H);
    pose_->xScale = pose_->yScale = 0.6;
    double down = 0;
    if (auto g = character_data::AVATAR_GAMEOVER_POSITION().find(character_); g != character_data::AVATAR_GAMEOVER_POSITION().end())
      down = g->second.Y;
    pose_->x = at.pose.x;
    pose_->y = at.pose.y + down;
    pose_->alpha = 0;
    pose_->isVisible = false;
    insert(pose_);
  } else {
    kLog("no pose for", character_data::printableId(character_));
  }

  // 5. The medal ring. After a draw or a loss no medal lights, so the one won before is lit.
  medal_progress::Params ring;
  ring.lastOpponent = L_;
  ring.totalBelt = B_;
  ring.ending = options_.isEnding;
  ring.x = at.centre.x;
  ring.y = at.centre.y;
  ring.lightWaiting = !isWin();
  ring_ = medal_progress::create(ui_, ring);
  insert(ring_);

  // 6. The frame with the final blow scaled to its window's width, 7. the weapon badge.
  frame_ = d::Group::create();
  frame_->x = at.frame.x;
  frame_->y = at.frame.y;
  frame_->xScale = frame_->yScale = 0.5;
  frame_->insert(picture(ui_, rp::kFrame));
  window_ = d::Container::create(rp::kFrame.w - rp::kFrameWindowInset, rp::kFrame.h - rp::kFrameWindowInset);
  frame_->insert(window_);
  if (auto& shot = options_.captureImage; shot && shot->width() > 0) {
    const double s = window_->width() / shot->width();
    shot->xScale = shot->yScale = s;
    shot->x = shot->y = 0;
    shot->isVisible = true;
    window_->insert(shot);
  }
  insert(frame_);
  badge_ = picture(ui_, rp::kWeaponBadge);
  badge_->rotation = 30;
  badge_->x = at.badge.x;
  badge_->y = at.badge.y;
  insert(badge_);

  // 8. The share row (the opponent just beaten fills its texts), 9. its caption.
  overlay_social_shares::Params share;
  share.character = character_;
  share.condition = "gameover";
  share.sharedList = flags_;
  share.lastOpponent = L_ - 1;
  share.spaceBetweenButtons = 20;
  row_ = overlay_social_shares::create(ui_, std::move(share));
  row_->x = at.row.x - row_->realWidth / 2;
  row_->y = at.row.y;
  insert(row_);
  caption_ = FW_makeText(ui_, "SHARE & GET A FREE WEAPON", std::string(FW_Constants::DEFAULT_FONT), 35);
  caption_->setFillColor(1, 1, 1);
  caption_->x = at.caption.x;
  caption_->y = at.caption.y;
  // At its size the caption is wider than the gap between the frame and the buttons: it
  // shrinks to the gap rather than run over either.
  if (const double w = caption_->width(); w > at.captionWidth) caption_->xScale = caption_->yScale = at.captionWidth / w;
  insert(caption_);

  // 10. The title.
  const rp::Picture& title = result_ == IS_WIN                  ? rp::kTitleWin
                             : result_ == FW_Constants::IS_DRAW ? rp::kTitleDraw
                                                                : rp::kTitleLose;
  title_ = picture(ui_, title);
  title_->x = at.centre.x;
  title_->y = at.centre.y;
  insert(title_);

  // 11. The buttons, all transparent until the frame comes in.
  balance_ = button_streetcred::create(ui_, {scope_.guard([this](button_streetcred&) {
    if (locked_) return;
    playClick();
    balance_->SetEnabled(false);
    auto keep = shared_from_this();  // the owner may clean the screen when it hears
    options_.onEquipPressed("shop");
    reveal_.performWithDelay(kBalanceReenableMs, [this] { balance_->SetEnabled(true); });
  })});
  if (balance_) {
    balance_->x = at.column;
    balance_->y = at.balanceY;
    balance_->alpha = 0;
    balance_->SetLabelManual(hub.saveFile.coins - options_.streetCred);
    insert(balance_);
  }
  menu_ = pictureButton(rp::kMenu.id, rp::kMenu.normal.file, rp::kMenu.pressed.file, rp::kMenu.normal.w,
                        rp::kMenu.normal.h, at.column, at.menuY);
  next_ = pictureButton(rp::kNext.id, rp::kNext.normal.file, rp::kNext.pressed.file, rp::kNext.normal.w,
                        rp::kNext.normal.h, at.column, at.lowY);
  rematch_ = pictureButton(rp::kRematch.id, rp::kRematch.normal.file, rp::kRematch.pressed.file, rp::kRematch.normal.w,
                           rp::kRematch.normal.h, at.column, at.lowY);
  for (const auto& b : {menu_, next_, rematch_})
    if (b) b->alpha = 0;
  if (menu_) menu_->isVisible = !isWin();
  if (rematch_) rematch_->isVisible = !isWin();
  if (next_) next_->isVisible = isWin();

  // 12. The free-credits button, tilted under the balance, popping up with its pulse.
  // One face, the street-credit screen's: it pops when pressed.
  freeCredits_ = pictureButton("buttonFreeCredits", shop_pictures::kFreeCredits.file, nullptr,
                               shop_pictures::kFreeCredits.w, shop_pictures::kFreeCredits.h, at.column, at.freeCreditsY);
  if (freeCredits_) {
    freeCredits_->rotation = 20;
    freeCredits_->xScale = freeCredits_->yScale = 0.01;
  }

  // 13. The street-credit card over turning rays.
  card_ = d::Group::create();
  card_->x = at.centre.x;
  card_->y = at.centre.y;
  card_->alpha = 0;
  rays_ = picture(ui_, rp::kRays);
  rays_->xScale = rays_->yScale = 3;
  card_->insert(rays_);
  card_->insert(picture(ui_, rp::kCreditCard));
  auto amount = FW_makeText(ui_, utils::DotNumber(static_cast<long long>(options_.streetCred)),
                            std::string(FW_Constants::DEFAULT_FONT), 65);
  amount->setFillColor(1, 1, 1);
  amount->y = 20;
  card_->insert(amount);
  insert(card_);
  career_loops::spin(reveal_, rays_, 360, kRaysTurnMs, kRaysTag);

  // 14. The debris burst, 15. the white flash.
  debris_ = stone_cracks_effect::create(ui_);
  insert(debris_);
  flash_ = fullScreen(k, {1, 1, 1, 1}, 0);
  insert(flash_);
}

void overlay_game_over::firstWinAnalytics() {
  auto& s = ui_.hub->saveFile;
  int* flags[] = {&s.ftu_win1, &s.ftu_win2, &s.ftu_win3};
  for (int i = 0; i < 3; ++i) {
    if (*flags[i] != 0) continue;
    *flags[i] = 1;
    ui_.hub->designEvent("ftue:win" + std::to_string(i + 1), std::nullopt);
    return;
  }
}

void overlay_game_over::playSound(const char* path) {
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->loadPlaySFX(path);
}

void overlay_game_over::playClick() {
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
}

// ---- the reveal ------------------------------------------------------------------------

void overlay_game_over::show(bool) {
  if (cleaned()) return;
  promptCheck();
  for (const auto& n : std::initializer_list<d::NodePtr>{dim_, backdrop_, title_, flash_, row_, caption_, ring_, frame_,
                                                         badge_})
    if (n) n->alpha = 0;
  backdrop_->xScale = backdrop_->yScale = 2;
  title_->xScale = title_->yScale = 3;
  isVisible = true;

  reveal_.to(dim_, fade(0.7, kDimMs));
  auto land = fade(1, kBackdropMs, kBackdropAt);
  land.props.xScale = land.props.yScale = 0.8;
  reveal_.to(backdrop_, land);
  reveal_.performWithDelay(kFlashAt, [this] { atFlash(); });
  reveal_.performWithDelay(kTitleAt, [this] { atTitle(); });
  reveal_.performWithDelay(kFrameAt, [this] { atFrame(); });
}

void overlay_game_over::atFlash() {
  flash_->alpha = 1;
  flash_->isVisible = true;
  auto out = fade(0, kFlashMs);
  out.onComplete = [this] { flash_->isVisible = false; };
  reveal_.to(flash_, out);
  debris_->show();
  tw::Params back;
  back.props.xScale = back.props.yScale = 1;
  back.time = 100;
  back.tag = kTag;
  reveal_.to(backdrop_, back);
}

void overlay_game_over::atTitle() {
  playSound(FW_Audio::LOAD_Break_Stones);
  auto drop = fade(1, kTitleMs);
  drop.props.xScale = drop.props.yScale = 1;
  reveal_.to(title_, drop);
}

void overlay_game_over::atFrame() {
  reveal_.to(frame_, fade(1, kFadeMs, kFadeDelay));
  if (isWin()) {
    row_->alpha = 1;
    row_->show();
    // Nothing to press: the caption and badge would promise a share that cannot be made.
    if (row_->realWidth > 0) {
      reveal_.to(badge_, fade(1, kFadeMs, kFadeDelay));
      reveal_.to(caption_, fade(1, kFadeMs, kFadeDelay));
    } else {
      badge_->isVisible = caption_->isVisible = false;
    }
    ring_->show(true, true);
  } else {
    ring_->show(true, false);
    for (const auto& n : std::initializer_list<d::NodePtr>{row_, caption_, badge_, card_}) n->isVisible = false;
  }
  if (pose_) {
    pose_->isVisible = true;
    reveal_.to(pose_, fade(1, kPoseMs));
  }
  // Buttons in order: balance, Menu, Next, Rematch; each visible one 50 ms after the one before.
  const std::vector<d::NodePtr> order{balance_, menu_, next_, rematch_};
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] && order[i]->isVisible) reveal_.to(order[i], fade(1, kFadeMs, kButtonStagger * int64_t(i)));
  reveal_.performWithDelay(kTitleOutAfter, [this] { atTitleOut(); });
}

void overlay_game_over::atTitleOut() {
  reveal_.to(title_, fade(0, kTitleOutMs));
  if (!isWin()) return;
  ring_->HideBGShine(1000);
  playSound(FW_Audio::LOAD_REVERB_SFX);
  reveal_.to(card_, fade(1, kFadeMs, kFadeDelay));
  tw::Params fly = fade(0, kCardFlyMs, kCardFlyDelay);
  if (balance_) {
    fly.props.x = balance_->x;
    fly.props.y = balance_->y;
  }
  fly.props.xScale = fly.props.yScale = 0.3;
  fly.onComplete = [this] { atCardLanded(); };
  reveal_.to(card_, fly);
}

void overlay_game_over::atCardLanded() {
  if (rays_) {
    rays_->removeSelf();  // its turn ends with it
    rays_.reset();
  }
  playSound(FW_Audio::LOAD_CASH_SFX);
  CheckCoins();
  bounceBalance(reveal_);
  reveal_.performWithDelay(kMedalAfter, [this] { atMedal(); });
}

void overlay_game_over::atMedal() {
  ring_->NewMedalAnimation();
  reveal_.performWithDelay(kCardsAfter, [this] { nextPrizeCard(); });
}

void overlay_game_over::nextPrizeCard() {
  if (size_t(cardIndex_) >= prizes_.size()) return;
  const PrizeEntry& entry = prizes_[size_t(cardIndex_++)];
  const Places at = placesFor(ui_.hub->constants);
  endgame_prize::Params p;
  p.x = at.card.x;
  p.y = at.card.y;
  p.text = entry.text;
  p.color = entry.color;
  p.character = character_;
  p.prizeList = entry.prizes;
  auto card = endgame_prize::create(ui_, std::move(p));
  playSound(FW_Audio::LOAD_FLIP);
  card->show(entry.shine, endgame_prize::Point{at.card.x + 100, at.card.y});
  insert(card);
  currentCard_ = card;
  // Held 1200 ms (a 10 ms step delayed), then it leaves and the next follows 200 ms later.
  tw::Params hold = fade(1, 10, kCardHold);
  hold.onComplete = [this, card] {
    card->hide(true);
    if (currentCard_ == card) currentCard_.reset();
    if (size_t(cardIndex_) < prizes_.size()) reveal_.performWithDelay(kNextCardAfter, [this] { nextPrizeCard(); });
  };
  reveal_.to(card, hold);
}

void overlay_game_over::bounceBalance(engine::OwnerScope& scope) {
  if (!balance_) return;
  const std::pair<double, int64_t> steps[] = {{1.1, 100}, {0.9, 100}, {1.0, 300}};
  int64_t delay = 0;
  for (const auto& [scale, ms] : steps) {
    tw::Params p;
    p.props.xScale = p.props.yScale = scale;
    p.time = ms;
    p.delay = delay;
    p.tag = kTag;
    scope.to(balance_, p);
    delay += ms;
  }
}

void overlay_game_over::Update() {
  if (!cleaned() && debris_) debris_->Update();
}

void overlay_game_over::CheckCoins() {
  if (balance_) balance_->SetLabel();
}

// ---- presses and navigation ----------------------------------------------------------

void overlay_game_over::press(const std::shared_ptr<FW_Button>& button) {
  if (locked_ || !button) return;
  playClick();
  if (button == freeCredits_) {
    requestFreeCredits();
    return;
  }
  button->SetEnabled(false);
  if (button == next_) {
    if (isWin()) navigate("to_stage");
  } else if (button == rematch_) {
    navigate("retry");
  } else if (button == menu_) {
    overlay_alert::create(ui_, "", "Go to main menu?", {"NO", "YES"}, scope_.guard([this](const AlertEvent& e) {
      if (menu_) menu_->SetEnabled(true);
      if (e.index == std::variant<int, std::string>{2}) navigate("back");
    }));
  }
}

void overlay_game_over::navigate(const std::string& action) {
  if (navigated_ || cleaned()) return;
  auto keep = shared_from_this();  // the owner may let go of the screen in its answer
  // Stops the timer table, the screen's transitions, the rays and the cards' timers; the
  // free-credit poll lives on.
  reveal_.clean();
  navigated_ = locked_ = true;
  options_.onNavigationButtonPressed(action);
}

void overlay_game_over::hide() {
  isVisible = false;
  options_.onClose();
}

void overlay_game_over::clean() {
  if (cleaned()) return;
  auto keep = shared_from_this();
  scope_.clean();
  reveal_.clean();
  // Each part goes on its own, so one that is already gone does not keep the rest.
  if (career_) career_->clean();
  if (row_) row_->clean();
  if (debris_) debris_->clean();
  if (ring_) ring_->clean();
  if (currentCard_) currentCard_->clean();
  if (snapAlert_ && !snapAlert_->cleaned()) snapAlert_->clean();
  snapAlert_.reset();
  if (balance_) balance_->clean();
  for (const auto& b : {menu_, next_, rematch_, freeCredits_})
    if (b) b->clean();
  if (blockerListener_) ui_.touch->removeListener(blockerListener_);
  blockerListener_ = 0;
  if (card_) card_->removeSelf();
  removeSelf();
}
