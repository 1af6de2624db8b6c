// The results screen's rewards beyond the match's own prizes: the free-credits button with its
// pulse and poll, the rating prompt after a win of match 6, and the once-a-day snap offer after
// a win of match 3 that pays one of each of the fighter's own weapons.
#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "career/overlay_game_over.h"
#include "effects/weapon_data.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/tween/easing.h"
#include "fighter/character_data.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_freecredit.h"
#include "utils_display.h"

namespace tw = engine::tween;

namespace {
constexpr int64_t kPulseStartMs = 100, kPulseEveryMs = 2000, kFreeCreditPollMs = 3000;
constexpr int64_t kPromptMs = 2000, kSnapUnlockMs = 500, kSnapPollMs = 1000;
constexpr int kRatingMatch = 6, kSnapMatch = 3;

std::string today(const FW_Globals& hub) { return hub.platform.clock ? hub.platform.clock->dayOfMonthText() : std::string(); }
}  // namespace

// ---- free credits --------------------------------------------------------------------------

void overlay_game_over::startPulse() {
  // Both timers are the screen's, so navigating away stops the pulse.
  reveal_.performInSlot("pulseStart", kPulseStartMs, [this] {
    reveal_.performInSlot(
        "pulse", kPulseEveryMs,
        [this] {
          if (!freeCredits_) return;
          tw::Params grow, settle;
          grow.props.xScale = grow.props.yScale = 1.2;
          grow.time = 500;
          grow.easing = tw::easing::inSine;
          grow.tag = kTag;
          settle.props.xScale = settle.props.yScale = 1;
          settle.time = 1000;
          settle.delay = grow.time;
          settle.easing = tw::easing::outBack;
          settle.tag = kTag;
          reveal_.to(freeCredits_, grow);
          reveal_.to(freeCredits_, settle);
        },
        0);
  });
}

void overlay_game_over::requestFreeCredits() {
  // One poll at a time: its slot drops the one running. It is not the timer table's, so it
  // outlives navigating.
  scope_.performInSlot("freeCreditPoll", kFreeCreditPollMs, [this] { freeCreditTick(); }, 0);
  if (auto& ssa = ui_.hub->SSA) ssa->showRewardedVideo();
}

void overlay_game_over::freeCreditTick() {
  FW_Globals& hub = *ui_.hub;
  if (!hub.videoRewards || hub.videoRewards->rewardCredits == 0) return;
  const int64_t credits = hub.videoRewards->rewardCredits;
  scope_.cancelSlot("freeCreditPoll");
  // Written at once: credits earned are never lost to a closed app.
  if (!hub.addStreetCredits(credits)) {
    hub.videoRewards->rewardCredits = 0;
    return;
  }
  if (options_.onFreeCredits) options_.onFreeCredits();
  else CheckCoins();
  overlay_alertWithCharPose::Params a;
  a.title = "Credits earned!";
  a.message = "You got " + std::to_string(credits) + " for watching a video";
  a.labels = {"AWESOME", "MORE CREDITS"};
  a.character = character_;
  a.listener = scope_.guard([this](const AlertEvent& e) {
    if (e.index == std::variant<int, std::string>{2}) requestFreeCredits();
  });
  overlay_alertWithCharPose::create(ui_, std::move(a));
  hub.videoRewards->rewardCredits = 0;
  playSound(FW_Audio::LOAD_CASH_SFX);
  bounceBalance(scope_);
}

// ---- prompts after a win ----------------------------------------------------------------------

void overlay_game_over::promptCheck() {
  if (!isWin()) return;
  FW_Globals& hub = *ui_.hub;
  const int won = L_ - 1;
  if (won == kRatingMatch) {
    // The prompt runs even where the server's switch was off; the switch stays on until the
    // next settings answer.
    hub.ASKFORRATING = 1;
    SetButtonLock(true);
    reveal_.performInSlot("prompt", kPromptMs, [this] {
      SetButtonLock(false);
      utils::askForFeedback(ui_, character_, utils::feedbackPlatform(ui_));
    });
    return;
  }
  if (won != kSnapMatch || hub.SNAPCHATHACK_ON != 1) return;
  if (hub.saveFile.lastDaySnapChatSpecialPrize.isDay(today(hub))) return;
  const auto bio = character_data::CHAR_BIO().find(character_);
  if (bio == character_data::CHAR_BIO().end() || bio->second.empty()) return;
  if (hub.SNAPCHAT_MODAL.title.empty() || hub.SNAPCHAT_MODAL.body.empty()) return;
  SetButtonLock(true);
  reveal_.performInSlot("prompt", kPromptMs, [this] { openSnapOffer(); });
}

void overlay_game_over::openSnapOffer() {
  FW_Globals& hub = *ui_.hub;
  overlay_alertWithCharPose::Params a;
  a.title = hub.SNAPCHAT_MODAL.title;
  a.message = hub.SNAPCHAT_MODAL.body;
  a.labels = {"MAYBE LATER", "SEND A SNAP"};
  a.character = character_;
  // "MAYBE LATER" does nothing: the offer comes again with the next win of match 3.
  a.listener = scope_.guard([this](const AlertEvent& e) {
    if (e.index != std::variant<int, std::string>{2}) return;
    reveal_.cancelSlot("snapPoll");
    if (auto& addIn = ui_.hub->FWAddINS) addIn->sendSnapChat();
    reveal_.performInSlot("snapPoll", kSnapPollMs, [this] { snapTick(); }, 0);
  });
  overlay_alertWithCharPose::create(ui_, std::move(a));
  reveal_.performInSlot("unlock", kSnapUnlockMs, [this] { SetButtonLock(false); });
}

void overlay_game_over::snapTick() {
  FW_Globals& hub = *ui_.hub;
  if (!hub.isSnapChatShare) return;
  hub.saveFile.lastDaySnapChatSpecialPrize.day = today(hub);
  reveal_.cancelSlot("snapPoll");
  hub.isSnapChatShare = false;
  std::vector<PrizeItem> prize;
  for (int id : weapon_data::GetSpecificWeapons(character_)) prize.push_back({id, 1});
  // Written at once, with the day marker: the prize is paid once a day and never lost.
  if (!hub.addWeapons(prize)) prize.clear();
  overlay_alert_freeprize::Params p;
  p.title = "Boom!";
  if (!prize.empty()) p.prizes = prize;
  p.labels = {"OK"};
  // Held until it closes, so that clean() can close it.
  p.listener = scope_.guard([this](const AlertEvent&) { snapAlert_.reset(); });
  snapAlert_ = overlay_alert_freeprize::create(ui_, std::move(p));
}
