/*
 * Runs an overlay that slides in from above, shows the credit balance and adds rewards while it is
 * open. create wires the parts, and show passes the lock gate, starts the slide and the poll, and
 * in tutorial mode starts the caption chain that ends in GrantGiftCard. The delayed steps sit in
 * named slots of scope_, so hide can cancel the poll, captions and chooser by name and leave the
 * screen ready for another show. clean is final: once cleaned_ is set, show refuses.
 */
#include "online/overlay_coin_store.h"

#include <algorithm>
#include <limits>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_LoadSetting.h"
#include "career/career_pictures.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "menus/shop_pictures.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_shoplocked.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = shop_pictures;
namespace pics = controls_pictures;
using FW_Constants::InstructionItem;

namespace {

const engine::TaggedLog kLog("overlay_coin_store");
// Also the tag on this screen's own transitions, by which clean cancels them.
constexpr const char* kTag = "overlay_coin_store";

// Where the screen's pieces stand: the top row matches the equipment screen's, which this
// screen opens over, so Back and the balance do not jump when it opens.
constexpr double kTopRowY = 48;        // Back, the title and the balance share one row
// Serves as the gap between Back and the title too.
constexpr double kEdge = 20;           // from the screen's edges
constexpr double kFreeCreditsY = 280;  // under the title, clear of the tutorial banner's band

InstructionItem text(std::string s) { return {InstructionItem::Kind::Text, std::move(s)}; }

}  // namespace

// runCaption takes its length from this list, so another line would delay the gift by 2310 ms.
const std::vector<FW_Constants::InstructionLine>& overlay_coin_store::captions() {
  static const std::vector<FW_Constants::InstructionLine> c{
      {text("This is the Street Credit's store")},
      {text("You can use Street Credits, to buy lives and weapons")},
      {text("For this tutorial, we will give you a Gift Card for free!")},
  };
  return c;
}

const FW_Constants::InstructionLine& overlay_coin_store::closingPrompt() {
  static const FW_Constants::InstructionLine p{text("Let's get back to the game "),
                                               {InstructionItem::Kind::Button, "Back"},
                                               text(" try your new weapons!")};
  return p;
}

std::shared_ptr<overlay_coin_store> overlay_coin_store::create(const FW_UIContext& ui, Params params) {
  // The shared_ptr must exist before build runs, because build calls shared_from_this.
  std::shared_ptr<overlay_coin_store> s(new overlay_coin_store());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  s->character_ = params.character.empty() && ui.hub ? ui.hub->saveFile.lastChar : params.character;
  auto logging = [](const char* what) { return [what] { kLog(what); }; };
  // An empty callback is replaced by a log line, so the calls further down need no check.
  if (!params.onClose) params.onClose = logging("closed");
  if (!params.onFinishedIntroAnimation) params.onFinishedIntroAnimation = logging("in place");
  if (!params.onButtonCloseClicked) params.onButtonCloseClicked = logging("Back pressed");
  if (!params.OnCheckCredits) params.OnCheckCredits = logging("credits checked");
  s->params_ = std::move(params);
  s->build();
  return s;
}

overlay_coin_store::~overlay_coin_store() = default;

void overlay_coin_store::build() {
  const auto& k = ui_.hub->constants;
  name = kTag;
  // The screen owns the buttons and the buttons own these handlers. A weak pointer avoids a cycle
  // that would keep the screen alive, and a press after its end does nothing.
  std::weak_ptr<overlay_coin_store> weak = std::static_pointer_cast<overlay_coin_store>(shared_from_this());
  auto self = [weak](auto fn) {
    return [weak, fn](const engine::input::TouchEvent&) {
      if (auto s = weak.lock()) (s.get()->*fn)();
    };
  };

  // The shield is inserted beside content_, not into it, so it keeps covering the whole screen
  // while content_ slides.
  shield_ = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  shield_->x = k.ScreenCenterX;
  shield_->y = k.ScreenCenterY;
  shield_->setFillColor(0, 0, 0);
  shield_->alpha = 0.01;
  insert(shield_);
  shieldListener_ = ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; });

  content_ = d::Group::create();
  content_->name = "content";
  insert(content_);
  backdrop_ = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  backdrop_->x = k.ScreenCenterX;
  backdrop_->y = k.ScreenCenterY;
  backdrop_->setFillColor(0, 0, 0);
  content_->insert(backdrop_);

  back_ = controls::pictureButton(ui_, "buttonClose", pics::kBack, pics::kBackClick, self(&overlay_coin_store::pressBack));
  if (back_) {
    back_->isBackControl = true;  // Escape and the Back key press it
    back_->x = k.ScreenLeftX + kEdge + pics::kBack.w / 2;
    back_->y = k.ScreenTopY + kTopRowY;
    content_->insert(back_);
  }

  title_ = d::Image::create(*ui_.textures, sp::kStoreTitle.file, sp::kStoreTitle.w, sp::kStoreTitle.h);
  // Positions are centres: the title's left edge ends up kEdge to the right of Back's picture.
  title_->x = k.ScreenLeftX + kEdge + pics::kBack.w + kEdge + sp::kStoreTitle.w / 2;
  title_->y = k.ScreenTopY + kTopRowY;
  content_->insert(title_);

  balance_ = button_streetcred::create(ui_);
  if (balance_) {
    // Here the button only displays the balance.
    balance_->SetEnabled(false);
    balance_->x = k.ScreenRightX - kEdge - career_pictures::kCoinButtonSize.w / 2;
    balance_->y = k.ScreenTopY + kTopRowY;
    content_->insert(balance_);
  }

  FW_ButtonParams free;
  free.id = "buttonFreeCredits";
  free.defaultFile = sp::kFreeCredits.file;
  free.width = sp::kFreeCredits.w;
  free.height = sp::kFreeCredits.h;
  free.onPress = self(&overlay_coin_store::pressFreeCredits);
  free_ = FW_Button::create(ui_, std::move(free));
  if (free_) {
    free_->x = title_->x;
    free_->y = k.ScreenTopY + kFreeCreditsY;
    content_->insert(free_);
    startFreeCreditPulse();
  }
  isVisible = false;
}

// Each round books the next one: grow ends at 500 ms, settle at 1500 ms, and the slot fires at
// 3000 ms. hide leaves this slot running; the loop ends with scope_. Capturing this is sound
// because scope_ is destroyed before the other members.
void overlay_coin_store::startFreeCreditPulse() {
  if (!free_ || !scope_.alive()) return;
  // 0.01 to 1.2, settle to 1, rest 1500 ms, again, for as long as the screen exists.
  free_->xScale = free_->yScale = 0.01;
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
  scope_.to(free_, grow);
  scope_.to(free_, settle);
  scope_.performInSlot("freeCreditPulse", grow.time + settle.time + 1500, [this] { startFreeCreditPulse(); });
}

// Returns true only when the screen really opens. A refused call still keeps a non-empty
// character, but starts neither the slide nor the poll.
bool overlay_coin_store::show(FreeOffer openFreeOffer, bool skipLockGate, const std::string& character,
                              bool tutorialMode) {
  if (cleaned_) return false;
  FW_Globals& hub = *ui_.hub;
  // The shop-lock gate.
  if (!character.empty()) character_ = character;
  const int n = FW_Constants::shopTutorialIndex();
  // With n at 5, a saved index of 4 is refused and 5 passes.
  if (hub.saveFile.lastTutorialIndex < n && !skipLockGate) {
    overlay_alert_shoplocked::Params p;
    p.title = "EARN SOME FAME FIRST!";
    p.message = "WIN FIGHTS 1 THROUGH " + std::to_string(n) + " AND COME BACK TO GET:";
    p.labels = {"CONTINUE"};
    overlay_alert_shoplocked::create(ui_, p);
    return false;
  }
  CreateContentNew();
  isVisible = true;
  UpdateCoin();
  if (std::holds_alternative<bool>(openFreeOffer) && std::get<bool>(openFreeOffer))
    scope_.performInSlot("chooser", kChooserDelayMs, [this] { ChooseFreeCredits(); });
  const auto& k = hub.constants;
  // Starts one screen height above its place, so the slide to 0 brings it down from the top edge.
  content_->y = -k.ScreenHeight;
  tw::Params in;
  in.props.y = 0;
  in.time = kSlideInMs;
  in.easing = tw::easing::outQuad;
  in.tag = kTag;
  in.onComplete = [this] { params_.onFinishedIntroAnimation(); };
  scope_.to(content_, in);
  if (tutorialMode) {
    // The lock comes before the first caption so that Back cannot interrupt the lesson. The
    // counter restarts at 1 and an old banner is cleaned, so a repeated tutorial begins afresh.
    locked_ = true;
    readyToBack_ = false;
    captionCounter_ = 1;
    if (banner_) banner_->clean();
    banner_ = controls::overlay_tutorial_title::create(ui_, {});
    content_->insert(banner_);
    runCaption();
  } else {
    locked_ = false;
  }
  scope_.performInSlot("poll", kPollMs, [this] { PollRewardCredits(); }, 0);
  return true;
}

void overlay_coin_store::runCaption() {
  // Caption k shows 300 ms after the previous one left (the first 300 ms after the opening)
  // for 2000 ms, then 10 ms pass; after the third, the gift. Each step is timed from the
  // opening, so frame boundaries never add up: 300, 2610 and 4920 ms, the gift at 6930 ms.
  constexpr int64_t kWait = 300, kShown = 2000, kGap = 10, kEach = kWait + kShown + kGap;
  const engine::Clock* clock = ui_.hub->platform.clock;
  const int64_t k = captionCounter_ - 1;
  // Set for the first caption only; the later ones measure from the same opening.
  if (k == 0) captionStart_ = clock ? clock->nowMs() : 0;
  // At `offset` from the opening: at once when that time has come (a frame may pass two steps).
  auto at = [this, clock](int64_t offset, std::function<void()> fn) {
    // If caption 2 is due at 2610 ms but the clock already stands at 2620, the delay is -10 and
    // the step runs at once. The steps share one slot because only one is pending at a time, so a
    // single cancel in hide stops the whole chain.
    const int64_t delay = clock ? captionStart_ + offset - clock->nowMs() : offset;
    if (delay <= 0) fn();
    else scope_.performInSlot("caption", delay, std::move(fn));
  };
  // For the third caption k is 2: 2 * 2310 + 300 = 4920 ms. It hides at 6920 and the next step
  // comes at 6930.
  const int64_t shownAt = k * kEach + kWait;
  at(shownAt, [this, at, shownAt] {
    const auto& lines = captions();
    if (banner_ && captionCounter_ >= 1 && size_t(captionCounter_) <= lines.size())
      banner_->show(lines[size_t(captionCounter_) - 1]);
    at(shownAt + kShown, [this, at, shownAt] {
      if (banner_) banner_->hide();
      at(shownAt + kShown + kGap, [this] {
        // After the third caption the counter is 4, past the list's three lines, so the gift
        // follows.
        ++captionCounter_;
        if (size_t(captionCounter_) <= captions().size()) runCaption();
        else GrantGiftCard();
      });
    });
  });
}

// Cancels the pending steps first, so no caption, chooser or poll fires during the exit. The
// content dips 20 points for 50 ms, then leaves upward, ending at 150 ms. scope_ itself stays
// open, since the exit and a later show need it.
void overlay_coin_store::hide() {
  scope_.cancelSlot("poll");
  scope_.cancelSlot("caption");
  scope_.cancelSlot("chooser");
  if (banner_) {
    banner_->clean();
    banner_.reset();
  }
  const auto& k = ui_.hub->constants;
  tw::Params down, up;
  down.props.y = 20;
  down.time = 50;
  down.tag = kTag;
  up.props.y = -k.ScreenHeight;
  up.time = 100;
  up.delay = down.time;
  up.tag = kTag;
  // Back was disabled by its press and must work at the next show. onClose comes last, when the
  // screen's own state is settled.
  up.onComplete = [this] {
    isVisible = false;
    if (back_) back_->SetEnabled(true);
    params_.onClose();
  };
  scope_.to(content_, down);
  scope_.to(content_, up);
}

void overlay_coin_store::UpdateCoin() {
  if (balance_) balance_->SetLabel();
}

void overlay_coin_store::SetButtonAnimationForTutorial(const std::string& name) {
  if (name == "BackButton_Button" && back_)
    controls::startTutorialPulse(scope_, back_, controls::tutorialPulseBig(), controls::tutorialPulseSmall());
}

void overlay_coin_store::pressBack() {
  if (locked_ && !readyToBack_) return;
  // A counter above 1 means captions have run, so Back may be pulsing; stopping a pulse midway
  // could leave it at an odd scale, hence the reset to 1.
  if (captionCounter_ > 1) {
    controls::stopTutorialPulses(ui_);
    if (back_) back_->xScale = back_->yScale = 1;
  }
  readyToBack_ = false;
  controls::playClick(ui_);
  // Keeps a second press from starting another exit while this one plays.
  if (back_) back_->SetEnabled(false);
  auto keep = shared_from_this();  // the owner may clean the screen when it hears
  params_.onButtonCloseClicked();
  hide();
}

void overlay_coin_store::pressFreeCredits() {
  if (locked_) return;
  controls::playClick(ui_);
  ChooseFreeCredits();
}

void overlay_coin_store::ChooseFreeCredits() {
  FW_Globals& hub = *ui_.hub;
  if (!hub.SSA) return kLog("no rewarded-video service; no free credits");
  const auto& k = hub.constants;
  // These devices go straight to the video, without the choice of the offer wall.
  if (k.isKindleFire || (k.isIOS && !FW_LoadSetting::gateOpen(hub.currentLiveVersion))) {
    hub.SSA->showRewardedVideo();
    return;
  }
  overlay_alertWithCharPose::Params p;
  p.title = "Get Free Street Credit";
  p.message = "";
  p.labels = {"DOWNLOAD AN APP", "WATCH A VIDEO"};
  p.character = hub.saveFile.lastChar;
  p.closeButton = true;
  // The alert can outlive this screen, so the listener depends on the hub's lifetime instead.
  // Button indexes count from 1, in the order of labels; an event without an int index is ignored.
  p.listener = [h = hub.lifetime().guard([&hub] { return &hub; })](const AlertEvent& e) {
    FW_Globals* hub = h();
    if (!hub || !hub->SSA || e.action != "clicked" || !std::holds_alternative<int>(e.index)) return;
    const int i = std::get<int>(e.index);
    if (i == 1) hub->SSA->showOfferwall();
    else if (i == 2) hub->SSA->showRewardedVideo();
  };
  overlay_alertWithCharPose::create(ui_, p);
}

// One poll either credits a waiting reward or asks the service for news, not both. What the
// request brings into rewardCredits is picked up by a later poll.
void overlay_coin_store::PollRewardCredits() {
  FW_Globals& hub = *ui_.hub;
  const int64_t reported = hub.videoRewards ? hub.videoRewards->rewardCredits : 0;
  if (reported > 0) {
    // Only what the balance can hold is credited; the rest of an absurd report is dropped.
    const int64_t room = std::numeric_limits<int64_t>::max() - std::max<int64_t>(hub.saveFile.coins, 0);
    const int64_t amount = std::min(reported, room);
    if (amount < reported) kLog("a reward of", reported, "is more than the balance can hold; credited", amount);
    // Cleared before crediting, so the same report cannot be paid twice.
    hub.videoRewards->rewardCredits = 0;
    if (amount > 0 && hub.addStreetCredits(amount)) {
      overlay_alertWithCharPose::Params p;
      p.title = "Credits earned!";
      p.message = "You got " + std::to_string(amount) + " for completing an offer or watching a video";
      p.labels = {"AWESOME", "MORE CREDITS"};
      p.character = character_;
      std::weak_ptr<overlay_coin_store> weak = std::static_pointer_cast<overlay_coin_store>(shared_from_this());
      p.listener = [weak](const AlertEvent& e) {
        auto self = weak.lock();
        // Index 2 is MORE CREDITS. The cleaned_ test is needed besides the lock, as an owner may
        // still hold a screen that was already cleaned.
        if (self && !self->cleaned_ && e.index == std::variant<int, std::string>(2)) self->ChooseFreeCredits();
      };
      overlay_alertWithCharPose::create(ui_, p);
      cashSound();
      UpdateCoin();
      params_.OnCheckCredits();
    }
    return;
  }
  if (hub.videoRewards && hub.videoRewards->rewardCredits < 0) {
    kLog("a negative reward of", hub.videoRewards->rewardCredits, "is dropped");
    hub.videoRewards->rewardCredits = 0;
  }
  if (hub.SSA) hub.SSA->getOWCredits();
}

void overlay_coin_store::cashSound() {
  // With no audio, or audio of another type, the cast gives null and the sound is skipped.
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->loadPlaySFX(FW_Audio::LOAD_CASH_SFX);
}

void overlay_coin_store::clean() {
  if (cleaned_) return;
  // Set before the work starts, so a nested call returns at once.
  cleaned_ = true;
  // Each step gets its own try block, so one that throws is logged and the later ones still run.
  auto guarded = [](const char* what, auto fn) {
    try {
      fn();
    } catch (...) {
      kLog("clean:", what, "failed");
    }
  };
  guarded("transitions", [&] {
    for (const char* tag : {kTag, "card", "rotatoTransition"}) ui_.transitions->cancel(std::string(tag));
  });
  // Timers stop before the nodes are taken apart, so no delayed step meets a half-removed screen.
  guarded("timers", [&] { scope_.clean(); });
  guarded("gift card", [&] {
    for (auto& item : card_.items)
      if (item.group) item.group->removeSelf();
    card_.items.clear();
    for (const auto& n : std::vector<d::NodePtr>{card_.burst, card_.lives, card_.close, card_.dimmer})
      if (n) n->removeSelf();
    if (card_.close) card_.close->clean();
  });
  guarded("banner", [&] {
    if (banner_) banner_->clean();
    banner_.reset();
  });
  guarded("buttons", [&] {
    if (back_) back_->clean();
    if (free_) free_->clean();
    if (balance_) balance_->clean();
  });
  if (shieldListener_) ui_.touch->removeListener(shieldListener_);
  shieldListener_ = 0;
  // Kept last: the parent may hold the final reference, so members must not be touched after this.
  removeSelf();
}
