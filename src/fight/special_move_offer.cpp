/*
 * Picks the offer from the saved record, shows it as an alert and follows the pressed button to a
 * store request, a video wait or a plain resume. Show fixes the kind of offer and hands the answer
 * to onPurchaseOffer or onVideoOffer; an accepted video goes on through startVideo to poll. The
 * refusal count and the day of the last free move live in the hub's save file, so they carry over
 * between offers. The video's progress is read from the hub's videoRewards object, which is why
 * its old report has to be cleared before a video starts.
 */
#include "fight/special_move_offer.h"

#include "FW_Modules/FW_Globals.h"
#include "engine/app/runtime.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/system/dialogs.h"
#include "fighter/character_data.h"
#include "overlay_alert.h"
#include "overlay_alertWithCharPose.h"

namespace fight {

namespace {
const engine::TaggedLog kLog("special_move_offer");

// An id without an entry gets a generic title; the team id "ZOV I DIVEVID" is one, since the table
// names its members instead.
std::string moveName(const std::string& character) {
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto it = names.find(character);
  return it == names.end() ? std::string("Special Move") : it->second;
}
// Reduces the event to a button number counted from 1. Any other action, or an index that is not
// an int, gives 0, which both handlers treat like "MAYBE LATER".
int clickedButton(const AlertEvent& e) {
  const int* i = std::get_if<int>(&e.index);
  return e.action == "clicked" && i ? *i : 0;
}
}  // namespace

special_move_offer::special_move_offer(const FW_UIContext& ui, engine::OwnerScope& scope, Host host)
    : ui_(ui), scope_(scope), host_(std::move(host)) {}

special_move_offer::Kind special_move_offer::choose(int refusals, const std::string& lastFreeDay,
                                                   const std::string& today) {
  // With 3 refusals and a last free day of "06", day "07" gives Video; a last free day of "07"
  // gives Purchase. The equality test relies on onPurchaseOffer stopping the count at exactly 3.
  return refusals == kRefusalsForVideo && lastFreeDay != today ? Kind::Video : Kind::Purchase;
}

std::string special_move_offer::today() const {
  const FW_Globals& hub = *ui_.hub;
  return hub.platform.clock ? hub.platform.clock->dayOfMonthText() : std::string();
}

void special_move_offer::Show(const std::string& character) {
  FW_Globals& hub = *ui_.hub;
  const Kind kind = choose(hub.saveFile.freeSpecialMoveCounter, hub.saveFile.lastDayFreeSpecialMove.day, today());
  overlay_alertWithCharPose::Params p;
  p.title = moveName(character);
  p.message = "Support " + character + " and Kick Ass At the Same Time!";
  p.labels = {"MAYBE LATER", kind == Kind::Video ? "FREE SPECIAL MOVE" : "GET MOVE"};
  p.character = character;
  // The kind is captured by value, so the answer is judged by the offer that was shown even if the
  // record or the day changes meanwhile.
  p.listener = scope_.guard([this, kind, character](const AlertEvent& e) {
    alert_.reset();
    if (kind == Kind::Video) onVideoOffer(clickedButton(e), character);
    else onPurchaseOffer(clickedButton(e), character);
  });
  alert_ = overlay_alertWithCharPose::create(ui_, std::move(p));
}

void special_move_offer::onPurchaseOffer(int button, const std::string& character) {
  FW_Globals& hub = *ui_.hub;
  if (button != 2) {
    // A refusal: three of them earn the video offer.
    if (hub.saveFile.freeSpecialMoveCounter < kRefusalsForVideo) ++hub.saveFile.freeSpecialMoveCounter;
    if (host_.resume) host_.resume();
    return;
  }
  // A missing store object and an unknown product both end as an empty key, so one test covers
  // both before INAPP is dereferenced below.
  const std::string key = hub.INAPP ? hub.INAPP->GetStoreDataID({"SPECIAL MOVE", character}) : std::string();
  if (key.empty()) {
    kLog("no store product for", character, "'s special move: the fight goes on");
    if (host_.resume) host_.resume();
    return;
  }
  auto notEnough = scope_.guard([this] {
    overlay_alert::create(ui_, "", "Not enough Street Credits", {"OK"}, scope_.guard([this](const AlertEvent&) {
                            if (host_.resume) host_.resume();
                          }));
  });
  // Nothing resumes here after a purchase request: the outcome goes to host_.onPurchaseResult, and
  // a lack of credits to notEnough, whose alert resumes when answered.
  hub.INAPP->buySpecialMoveStreetCred(key, host_.onPurchaseResult, FW_Constants::SPECIAL_MOVE_PRICE, notEnough);
}

void special_move_offer::onVideoOffer(int button, const std::string& character) {
  if (button != 2) {
    if (host_.resume) host_.resume();
    return;
  }
  startVideo(character);
}

void special_move_offer::spinner(bool on) {
  engine::app::Runtime* rt = ui_.hub->platform.runtime;
  if (rt && rt->dialogs) rt->dialogs->setActivityIndicator(on);
}

void special_move_offer::startVideo(const std::string& character) {
  FW_Globals& hub = *ui_.hub;
  scope_.cancelSlot(kPollSlot);
  if (!hub.SSA || !hub.videoRewards) {
    // Nothing could ever end the pause: the fight goes on at once, nothing granted.
    kLog("no video service: the free special move is not offered now");
    overlay_alert::create(ui_, "", kNoVideo, {"OK"});
    if (host_.resume) host_.resume();
    return;
  }
  spinner(true);
  hub.videoRewards->isVideoReward = "move";
  // This has to come before showRewardedVideo: clearing afterwards could drop a report made during
  // that call.
  hub.videoRewards->SSAEvent.clear();  // only this video's reports count
  hub.SSA->showRewardedVideo();
  scope_.performInSlot(
      kPollSlot, kPollMs, [this, character] { poll(character); }, 0);
}

void special_move_offer::poll(const std::string& character) {
  FW_Globals& hub = *ui_.hub;
  if (!hub.videoRewards) return;
  auto& v = *hub.videoRewards;
  if (v.SSAEvent.empty()) return;
  // The report is copied and then cleared, so the next poll does not handle it again; reports
  // other than a close or a failure are used up here and the wait continues.
  const std::string event = v.SSAEvent;
  v.SSAEvent.clear();
  // The fight waits behind the video until it has closed or failed.
  if (event != "RVDidClose" && event != "RVAdFailed") return;
  spinner(false);
  scope_.cancelSlot(kPollSlot);
  if (v.rewardFreeMove <= 0) {
    kLog("the video ended with", event, ": no free special move");
    if (v.isVideoReward == "move") v.isVideoReward.clear();
    if (host_.resume) host_.resume();
    return;
  }
  // Kept aside because the reward is zeroed before the message is built.
  const int earned = v.rewardFreeMove;
  v.rewardFreeMove = 0;
  hub.saveFile.freeSpecialMoveCounter = 0;
  hub.saveFile.freeSpecialMove = 1;
  hub.saveFile.lastDayFreeSpecialMove.day = today();
  hub.saveGame();  // a watched video is never lost
  overlay_alertWithCharPose::Params p;
  p.title = "1 free special move earned!";
  p.message = "You got " + std::to_string(earned) + " FREE special move for watching a video";
  p.labels = {"AWESOME"};
  p.character = character;
  p.listener = scope_.guard([this](const AlertEvent&) {
    alert_.reset();
    if (host_.resume) host_.resume();
  });
  alert_ = overlay_alertWithCharPose::create(ui_, std::move(p));
}

}  // namespace fight
