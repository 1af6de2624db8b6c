/*
 * Runs the rating prompt and two touch covers larger than the screen. The prompt is a chain of
 * alerts: an answer's listener starts a timer that opens the next step, until one of the two
 * platform functions is called, and the hub's save file holds what is remembered between showings.
 * Each cover registers a touch listener on its rectangle when created, and clean takes it away
 * again. The keyboard helper slides a form and its fields with tweens under one shared tag, so a
 * new slide first cancels the running one.
 */
#include "utils_display.h"

#include <algorithm>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/system/dialogs.h"
#include "engine/tween/easing.h"
#include "engine/tween/transition.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_rate.h"

namespace d = engine::display;
namespace tw = engine::tween;

namespace {
constexpr int64_t kNextAlertMs = 50;    // the answer's alert follows the closed one
constexpr int64_t kSystemPopupMs = 500;  // the system popup follows the last alert
constexpr int kAsksPerVersion = 5;       // the sixth showing gives up for this version
const char* const kKeyboardTag = "keyboardView";
}  // namespace

std::vector<std::string> utils::ratingTitles(const std::string& character) {
  return {"Amazing game!", "Good fighting!", "That was an epic fight!", character + " would be amazed!",
          "Brilliant Fight!"};
}

void utils::askForFeedback(const FW_UIContext& ui, const std::string& character, FeedbackPlatform platform) {
  FW_Globals& hub = *ui.hub;
  auto& saved = hub.saveFile;
  // An unset ASKFORRATING counts as on. lastVersionRated equals the current version once the
  // player has agreed to rate or write, or once the showings are used up.
  if ((hub.ASKFORRATING && *hub.ASKFORRATING == 0) || saved.lastVersionRated == FW_Constants::VERSION) return;
  // With a cosmetic generator present, the title's draw leaves the main generator's sequence
  // untouched.
  auto& random = hub.platform.cosmeticRandom ? *hub.platform.cosmeticRandom : *hub.platform.random;
  const auto titles = ratingTitles(character);
  const std::string title = titles[size_t(random.random(1, int64_t(titles.size())) - 1)];
  const std::string app(FW_Constants::APPNAME);
  // The current version has already returned above, so a value other than 0 here belongs to
  // another version, and the question is about the update.
  const std::string message = saved.lastVersionRated != 0
                                  ? "Do you like our update?"
                                  : "Are you enjoying " + character + " & " + app + "?";

  // Runs after this function has returned, so it captures copies. Buttons count from 1: 1 is "NO"
  // and 2 is "I LOVE IT". An index held as a string is read as 0 and leads nowhere.
  auto listener = [ui, character, platform, app](const AlertEvent& e) {
    FW_Globals& hub = *ui.hub;
    const int index = std::holds_alternative<int>(e.index) ? std::get<int>(e.index) : 0;
    if (index == 1) {
      // The guard ties the delayed step to the hub's lifetime, because the step reads ui.hub when
      // it runs.
      hub.platform.timers->performWithDelay(kNextAlertMs, hub.lifetime().guard([ui, platform, app] {
        FW_Globals& hub = *ui.hub;
        const std::string ask =
            hub.constants.isApple ? "Can you tell us the issue?" : "Can you email us and tell us the issue?";
        overlay_alert::create(ui, "We want to help!", ask, {"NO", "SURE"}, [ui, platform, app](const AlertEvent& e) {
          // Any answer but the second button leaves lastVersionRated alone, so a later call may
          // ask again.
          if (e.index != std::variant<int, std::string>{2}) return;
          FW_Globals& hub = *ui.hub;
          // Set before the delay, so agreeing settles this version even when platform has no mail
          // function.
          hub.saveFile.lastVersionRated = FW_Constants::VERSION;
          hub.platform.timers->performWithDelay(kSystemPopupMs, hub.lifetime().guard([ui, platform, app] {
            if (platform.openMailComposer)
              platform.openMailComposer(ui.hub->constants.build.SUPPORTEMAIL, "Here's a way to improve " + app,
                                        "Tell us about it:");
          }));
        });
      }));
    } else if (index == 2) {
      hub.platform.timers->performWithDelay(kNextAlertMs, hub.lifetime().guard([ui, platform, character] {
        overlay_alert_rate::Params p;
        p.title = "FEEL LIKE RATING OUR GAME";
        p.labels = {"NO", "RATE IT!"};
        p.character = character;
        p.listener = [ui, platform](const AlertEvent& e) {
          if (e.index != std::variant<int, std::string>{2}) return;
          ui.hub->saveFile.lastVersionRated = FW_Constants::VERSION;
          ui.hub->platform.timers->performWithDelay(kSystemPopupMs, ui.hub->lifetime().guard([ui, platform] {
            if (platform.openStoreRating) platform.openStoreRating(ui.hub->constants.build.iosAppId);
          }));
        };
        overlay_alert_rate::create(ui, std::move(p));
      }));
    }
  };
  overlay_alertWithCharPose::create(ui, {title, message, {"NO", "I LOVE IT"}, character, listener});

  // Counted as soon as the alert is created, whatever the answer will be. Five showings take the
  // counter from 0 to 5; the next one finds 5, settles the version and starts again from 0 for a
  // later version.
  if (saved.rateTimesAsked == kAsksPerVersion) {
    saved.lastVersionRated = FW_Constants::VERSION;
    saved.rateTimesAsked = 0;
  } else {
    ++saved.rateTimesAsked;
  }
}

FeedbackPlatform utils::feedbackPlatform(const FW_UIContext& ui) {
  // The returned functions may be kept for long, so they hold the dialogs weakly and look them up
  // at each call instead of keeping them alive.
  std::weak_ptr<engine::Dialogs> dialogs = ui.dialogs;
  FeedbackPlatform p;
  p.openMailComposer = [dialogs](const std::string& to, const std::string& subject, const std::string& body) {
    if (auto d = dialogs.lock()) d->showMailComposer({{to}, subject, body});
    else engine::logLine("utils", "no dialogs: the mail composer stays closed");
  };
  p.openStoreRating = [dialogs](const std::string& iosAppId) {
    if (auto d = dialogs.lock()) d->showRatingPopup(iosAppId);
    else engine::logLine("utils", "no dialogs: the store rating stays closed");
  };
  return p;
}

std::shared_ptr<screenCover> screenCover::create(const FW_UIContext& ui, Params p) {
  auto c = std::shared_ptr<screenCover>(new screenCover());
  c->ui_ = ui;
  const auto& k = ui.hub->constants;
  // The 200 is added to the whole width and height, so centred on the screen the rectangle reaches
  // 100 past each edge.
  c->rect_ = d::Rect::create(k.ScreenWidth + 200, k.ScreenHeight + 200);
  c->rect_->x = k.ScreenCenterX;
  c->rect_->y = k.ScreenCenterY;
  c->rect_->fill = p.color;
  c->rect_->alpha = p.dark;
  c->insert(c->rect_);
  // Returning true takes the touch. A caller's own callBack replaces this and decides by its own
  // return value.
  auto fn = p.callBack ? p.callBack : engine::input::TouchListener([](const engine::input::TouchEvent&) { return true; });
  c->listener_ = ui.touch->addListener(c->rect_->handle(), fn);
  return c;
}

void screenCover::clean() {
  ui_.touch->removeListener(listener_);
  removeSelf();
}

std::shared_ptr<viewKeyboardControl> viewKeyboardControl::create(const FW_UIContext& ui, Params p) {
  auto k = std::shared_ptr<viewKeyboardControl>(new viewKeyboardControl());
  k->ui_ = ui;
  k->scope_.bind(ui.timers, ui.transitions);
  k->group_ = p.group;
  // The resting place endEdit returns to. It is read only here, so create the helper while the
  // form is at rest; later moves of the form are not noticed.
  k->groupY_ = p.group ? p.group->y : 0;
  k->fields_ = std::move(p.nativeFields);
  const auto& c = ui.hub->constants;
  k->cover_ = d::Rect::create(c.ScreenWidth + 200, c.ScreenHeight + 200);
  k->cover_->x = c.ScreenCenterX;
  k->cover_->y = c.ScreenCenterY;
  k->cover_->alpha = 0.01;
  if (ui.root) ui.root->insert(k->cover_);
  // The bare pointer keeps the listener from holding the helper alive, and the scope's guard ties
  // the call to the helper instead.
  k->listener_ = ui.touch->addListener(k->cover_->handle(), k->scope_.guard([self = k.get()](const engine::input::TouchEvent& e) {
    if (e.phase == engine::input::TouchPhase::Began) {
      engine::logLine("viewKeyboardControl", "touch screen");
      self->endEdit();
      if (self->onKeyboardDismiss) self->onKeyboardDismiss();  // the keyboard focus goes
    }
    return false;  // the touch goes on to what lies under
  }));
  return k;
}

viewKeyboardControl::~viewKeyboardControl() = default;

// Call this while the fields are at rest, since their present y is what endEdit restores. A field
// whose node is gone still gets an entry of 0, which keeps both lists matched by index.
void viewKeyboardControl::setNativeFields(std::vector<NativeField> fields) {
  fields_ = std::move(fields);
  fieldY_.clear();
  for (const auto& f : fields_) {
    auto n = f.node.lock();
    fieldY_.push_back(n ? n->y : 0);
  }
}

void viewKeyboardControl::beganEdit(double fieldY) {
  engine::logLine("viewKeyboardControl", "key began");
  if (!group_) return;
  ui_.transitions->cancel(kKeyboardTag);
  const double h = ui_.hub->constants.ScreenHeight;
  // Keeps the field between a tenth and half of the screen height. With a height of 1000, a field
  // at 800 has the target 500 and the group moves by -300; one at 300 stays put.
  const double target = std::clamp(fieldY, h * 0.1, h * 0.5);
  engine::logLine("viewKeyboardControl", std::to_string(fieldY) + " " + std::to_string(target));
  tw::Params t;
  // The shift is added to the group's present y, so fieldY must be where the field is now, not
  // where it was at rest.
  t.props.y = group_->y + (target - fieldY);
  t.time = 200;
  t.easing = tw::easing::inSine;
  t.tag = kKeyboardTag;
  const double newGroupY = *t.props.y;
  scope_.to(group_, t);
  for (size_t i = 0; i < fields_.size() && i < fieldY_.size(); ++i) {
    auto n = fields_[i].node.lock();
    if (!n) continue;
    tw::Params f = t;
    // Native fields get their own slide with the group's time and easing. A field resting at 700
    // with newGroupY at -300 goes to 400.
    f.props.y = fieldY_[i] + newGroupY;
    scope_.to(n, f);
  }
}

// The goals are the stored resting places rather than shifts, so calling this twice, or with no
// edit open, does not make the form drift.
void viewKeyboardControl::endEdit() {
  engine::logLine("viewKeyboardControl", "key end");
  if (!group_) return;
  ui_.transitions->cancel(kKeyboardTag);
  tw::Params t;
  t.props.y = groupY_;
  t.time = 200;
  t.easing = tw::easing::outSine;
  t.tag = kKeyboardTag;
  scope_.to(group_, t);
  for (size_t i = 0; i < fields_.size() && i < fieldY_.size(); ++i) {
    auto n = fields_[i].node.lock();
    if (!n) continue;
    tw::Params f = t;
    f.props.y = fieldY_[i];
    scope_.to(n, f);
  }
}

void viewKeyboardControl::show() { cover_->isVisible = true; }
void viewKeyboardControl::hide() { cover_->isVisible = false; }

// Starts no slide back to the resting place; call endEdit for that while the helper is still in
// use.
void viewKeyboardControl::clean() {
  scope_.clean();
  ui_.touch->removeListener(listener_);
  cover_->removeSelf();
}
