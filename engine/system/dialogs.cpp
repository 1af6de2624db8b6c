#include "engine/system/dialogs.h"

#include <SDL.h>

#include <algorithm>
#include <sstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"
#include "engine/net/http.h"

namespace engine {
namespace {

const TaggedLog kLog("dialogs");

// Layout of the drawn stand-ins, in content points around the centre of the 960 x 640 area.
constexpr double kCenterX = 480, kCenterY = 320;
constexpr double kPanelWidth = 540, kPad = 24, kButtonHeight = 56, kButtonGap = 16;
constexpr double kCover = 4000;  // covers any letterbox margin

// Letters, digits, dots and underscores only, so a name that passes can be appended to the store
// address without escaping. The unsigned char parameter matters: std::isalnum is undefined for
// negative values.
bool validPackageName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}
bool digitsOnly(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::shared_ptr<display::Rect> rect(double w, double h, display::Color fill) {
  auto r = display::Rect::create(w, h);
  r->fill = fill;
  return r;
}

}  // namespace

Dialogs::Dialogs(const Clock& clock, bool systemBrowser) : clock_(clock), systemBrowser_(systemBrowser) {
  networks_["twitter"] = true;
  networks_["facebook"] = true;
}

Dialogs::~Dialogs() {
  // Only our own layer is touched: the stage may already be gone. An empty group stays.
  if (layer_) layer_->removeAll();
}

// Both references are kept as plain pointers and used by later draws, so the stage and router must
// outlive the last call that draws. Alerts opened headless already sit in alerts_ and get their
// views here.
void Dialogs::attach(display::Stage& stage, input::TouchRouter& touch) {
  stage_ = &stage;
  touch_ = &touch;
  layer_ = display::Group::create();
  layer_->name = "dialogs";
  stage.root()->insert(layer_);
  for (auto& a : alerts_) drawAlert(a);
  drawIndicator();
}

void Dialogs::raiseLayer() {
  if (stage_ && layer_) stage_->root()->insert(layer_);  // back on top of whatever came since
}

// Queues an answer for the next update(). Whatever is still queued when the object is destroyed is
// dropped unheard.
void Dialogs::answer(std::function<void()> fn) { pending_.push_back(std::move(fn)); }

// ---------------------------------------------------------------- alerts

Dialogs::DialogId Dialogs::showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                                     AlertListener listener) {
  Alert a{nextId_++, title, message, std::move(buttons), std::move(listener), nullptr};
  kLog("alert:", title, "-", message, "(", a.buttons.size(), "button(s))");
  alerts_.push_back(std::move(a));
  // Drawn only after it is in the list, because drawAlert stores the view in the element it is
  // given and close() later looks for it there.
  drawAlert(alerts_.back());
  return alerts_.back().id;
}

bool Dialogs::cancelAlert(DialogId id) {
  auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const Alert& a) { return a.id == id; });
  if (it == alerts_.end()) return false;
  close(id, {"cancelled", 0});
  return true;
}

bool Dialogs::pressAlertButton(DialogId id, int index) {
  auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const Alert& a) { return a.id == id; });
  if (it == alerts_.end() || index < 1 || index > int(it->buttons.size())) return false;
  // The log line comes before close(), which erases the alert and leaves the iterator invalid.
  kLog("alert:", it->title, "answered", it->buttons[size_t(index - 1)]);
  close(id, {"clicked", index});
  return true;
}

// The one way an alert ends. It leaves the list at once but its listener runs on a later update(),
// so a second press or cancel in between finds no such id and returns false: a listener is
// answered at most once.
void Dialogs::close(DialogId id, AlertEvent event) {
  auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const Alert& a) { return a.id == id; });
  if (it == alerts_.end()) return;
  // Moved out before the erase, since the view and the listener are still needed afterwards.
  Alert a = std::move(*it);
  alerts_.erase(it);
  if (a.view && layer_) layer_->remove(*a.view);
  if (a.listener) answer([fn = std::move(a.listener), event] { fn(event); });
}

std::vector<Dialogs::OpenAlert> Dialogs::openAlerts() const {
  std::vector<OpenAlert> out;
  for (const auto& a : alerts_) out.push_back({a.id, a.title, a.message, a.buttons});
  return out;
}

void Dialogs::drawAlert(Alert& a) {
  // Headless, the alert stays without a view until attach() draws it.
  if (!stage_) return;
  auto fonts = stage_->fonts();
  auto view = display::Group::create();
  view->name = "alert " + a.title;
  view->x = kCenterX;
  view->y = kCenterY;

  auto dim = rect(kCover, kCover, {0, 0, 0, 0.5});
  view->insert(dim);
  touch_->addListener(std::weak_ptr<void>(dim), [](const input::TouchEvent&) { return true; });  // modal

  auto title = display::Text::create(fonts, {a.title, "native.systemFontBold", 28, kPanelWidth - 2 * kPad, display::TextAlign::Center});
  auto message = display::Text::create(fonts, {a.message, "native.systemFont", 22, kPanelWidth - 2 * kPad, display::TextAlign::Center});
  // Stacks padding, title, a gap of 12, message, padding and, if there are buttons, one row with
  // its own padding. With a title 34 high, a message 26 high and buttons that is 24 + 34 + 12 + 26
  // + 24 + 80 = 200. Positions are centres measured from the panel's middle, so top is -100, the
  // title sits at -59, the message at -17 and the buttons at 48.
  double height = kPad + title->height() + 12 + message->height() + kPad + (a.buttons.empty() ? 0 : kButtonHeight + kPad);
  auto panel = rect(kPanelWidth, height, {0.16, 0.17, 0.2, 0.97});
  panel->cornerRadius = 14;
  panel->setStrokeColor(1, 1, 1, 0.8);
  panel->strokeWidth = 2;
  view->insert(panel);
  double top = -height / 2;
  title->y = top + kPad + title->height() / 2;
  view->insert(title);
  message->y = top + kPad + title->height() + 12 + message->height() / 2;
  message->fill = {0.9, 0.9, 0.9, 1};
  view->insert(message);

  size_t n = a.buttons.size();
  if (n > 0) {
    // Buttons share the inner width equally. Two of them get (540 - 48 - 16) / 2 = 238 each,
    // centred at -127 and 127. The n > 0 test above keeps this from dividing by zero.
    double w = (kPanelWidth - 2 * kPad - double(n - 1) * kButtonGap) / double(n);
    double y = height / 2 - kPad - kButtonHeight / 2;
    for (size_t i = 0; i < n; ++i) {
      double x = -kPanelWidth / 2 + kPad + w / 2 + double(i) * (w + kButtonGap);
      auto button = rect(w, kButtonHeight, {0.2, 0.45, 0.85, 1});
      button->cornerRadius = 8;
      button->x = x;
      button->y = y;
      view->insert(button);
      auto label = display::Text::create(fonts, {a.buttons[i], "native.systemFontBold", 22, w - 8, display::TextAlign::Center});
      label->x = x;
      label->y = y;
      view->insert(label);
      // The touch area lies over the label, nearly transparent so it is still hit.
      auto area = rect(w, kButtonHeight, {0, 0, 0, 0.01});
      area->x = x;
      area->y = y;
      view->insert(area);
      // The listener captures the id, not the Alert: alerts_ is a vector, and its elements move
      // when others are added or erased.
      DialogId id = a.id;
      int index = int(i) + 1;
      touch_->addListener(std::weak_ptr<void>(area), life_.guard([this, id, index](const input::TouchEvent& e) {
        // Other phases are consumed without effect, so the press counts only when the touch ends.
        if (e.phase == input::TouchPhase::Ended) pressAlertButton(id, index);
        return true;
      }));
    }
  }
  a.view = view;
  layer_->insert(view);
  raiseLayer();
}

// ---------------------------------------------------------------- activity indicator

void Dialogs::setActivityIndicator(bool visible) {
  // Calls are not counted: after two calls with true, a single false hides the indicator.
  if (visible == indicator_) return;
  indicator_ = visible;
  drawIndicator();
}

void Dialogs::drawIndicator() {
  if (!stage_) return;
  // Built on the first draw and kept, so later calls only insert or remove the same group.
  if (!indicatorView_) {
    indicatorView_ = display::Group::create();
    indicatorView_->name = "activity indicator";
    indicatorView_->x = kCenterX;
    indicatorView_->y = kCenterY;
    auto box = rect(96, 96, {0, 0, 0, 0.7});
    box->cornerRadius = 16;
    indicatorView_->insert(box);
    for (int i = 0; i < 8; ++i) {
      // Opacity climbs from 0.25 on the first spoke to 1 on the eighth, which makes the stepwise
      // turn in update() visible.
      auto spoke = rect(26, 7, {1, 1, 1, 0.25 + 0.75 * i / 7.0});
      spoke->anchorX = -0.6;  // spokes stand off the centre
      spoke->rotation = i * 45;
      indicatorView_->insert(spoke);
    }
  }
  if (indicator_) {
    layer_->insert(indicatorView_);
    raiseLayer();
  } else {
    layer_->remove(*indicatorView_);
  }
}

// ---------------------------------------------------------------- stand-in screen

void Dialogs::showStandInScreen(const std::string& title, int64_t durationMs) {
  kLog("stand-in screen:", title, "for", durationMs, "ms");
  // Set before the stage check, so a headless screen also runs out. A new screen replaces the
  // deadline of the old one rather than adding to it.
  screenUntilMs_ = clock_.nowMs() + durationMs;
  if (!stage_) return;
  if (screenView_) layer_->remove(*screenView_);
  screenView_ = display::Group::create();
  screenView_->name = "stand-in " + title;
  screenView_->x = kCenterX;
  screenView_->y = kCenterY;
  auto cover = rect(kCover, kCover, {0.05, 0.05, 0.08, 1});
  screenView_->insert(cover);
  touch_->addListener(std::weak_ptr<void>(cover), [](const input::TouchEvent&) { return true; });
  auto label = display::Text::create(stage_->fonts(), {title, "native.systemFontBold", 64, 0, display::TextAlign::Center});
  label->y = -30;
  screenView_->insert(label);
  screenCountdown_ = display::Text::create(stage_->fonts(), {"stand-in", "native.systemFont", 24, 0, display::TextAlign::Center});
  screenCountdown_->y = 40;
  screenCountdown_->fill = {0.7, 0.7, 0.7, 1};
  screenView_->insert(screenCountdown_);
  layer_->insert(screenView_);
  raiseLayer();
}

// Stays true after the time is up until update() notices and resets the deadline to -1.
bool Dialogs::standInScreenVisible() const { return screenUntilMs_ >= 0; }

// ---------------------------------------------------------------- popups

void Dialogs::setPopupAnswer(const std::string& type, const std::string& action) { answers_[type] = action; }
void Dialogs::setNetworkAvailable(const std::string& service, bool available) { networks_[service] = available; }

bool Dialogs::canShowPopup(const std::string& type, const std::string& service) const {
  if (type == "mail" || type == "rateApp" || type == "appStore") return true;
  if (type != "social") return false;
  if (service.empty()) return true;  // the share sheet
  // A network that was never registered counts as unavailable, the same as one switched off.
  auto it = networks_.find(service);
  return it != networks_.end() && it->second;
}

// Shared end of the popups: records the line, then queues the answer. The action is looked up now,
// so a later setPopupAnswer does not change an answer already waiting.
void Dialogs::popup(const std::string& type, const std::string& what, PopupListener listener) {
  record_.push_back(what);
  kLog("would open", what);
  auto it = answers_.find(type);
  std::string action = it == answers_.end() ? "sent" : it->second;
  if (listener) answer([fn = std::move(listener), e = PopupEvent{"popup", type, action, false}] { fn(e); });
}

void Dialogs::showMailComposer(const MailOptions& options, PopupListener listener) {
  std::ostringstream what;
  // Only the number of recipients and the subject are recorded; the addresses and the body stay
  // out of the log.
  what << "mail to " << options.to.size() << " address(es), subject \"" << options.subject << "\"";
  popup("mail", what.str(), std::move(listener));
}

void Dialogs::showRatingPopup(const std::string& iOSAppId, PopupListener listener) {
  popup("rateApp", "store rating for app " + (digitsOnly(iOSAppId) ? iOSAppId : std::string("(no valid id)")), std::move(listener));
}

void Dialogs::showSocialPopup(const std::string& service, const SocialPostOptions& post, PopupListener listener) {
  // An unavailable network answers "failed" whatever setPopupAnswer says, and the post is not
  // added to socialPosts_.
  if (!canShowPopup("social", service)) {
    record_.push_back("social " + service + " unavailable");
    if (listener) answer([fn = std::move(listener)] { fn(PopupEvent{"popup", "social", "failed", false}); });
    return;
  }
  socialPosts_.push_back({service, post});
  std::ostringstream what;
  what << (service.empty() ? std::string("share sheet") : "social " + service) << " with " << post.message.size()
       << " byte(s) of text" << (post.image.empty() ? "" : ", a picture") << (post.url.empty() ? "" : ", a link");
  popup("social", what.str(), std::move(listener));
}

void Dialogs::showStorePage(const StorePageOptions& options, PopupListener listener) {
  std::string what = "store page of ";
  // A valid Android package name wins over the iOS id, which is used only if it is all digits.
  what += validPackageName(options.androidAppPackageName) ? options.androidAppPackageName
          : digitsOnly(options.iOSAppId)                  ? "app " + options.iOSAppId
                                                          : std::string("(no valid app)");
  popup("appStore", what, std::move(listener));
  // The listener's answer is already queued and does not depend on whether the browser opens.
  // openURL adds a second line to the record.
  if (systemBrowser_ && validPackageName(options.androidAppPackageName))
    openURL("https://play.google.com/store/apps/details?id=" + options.androidAppPackageName);
}

bool Dialogs::openURL(const std::string& url) {
  auto parts = net::parseUrl(url);
  // rfind with position 0 is a prefix test. A mail address holding a line break is refused.
  bool mail = url.rfind("mailto:", 0) == 0 && url.find_first_of("\r\n") == std::string::npos;
  if (!parts.ok && !mail) {
    kLog("refused to open an address that is not http, https or mailto");
    return false;
  }
  // Just the scheme and host are kept, or the word "mailto", so paths, queries and mail addresses
  // do not reach the record.
  record_.push_back(std::string("open ") + (mail ? "mailto" : parts.scheme + "://" + parts.host));
  if (!systemBrowser_) {
    kLog("would open", mail ? std::string("a mail address") : parts.scheme + "://" + parts.host);
    return true;
  }
  // A browser that fails to start is only logged: the result tells whether the address was
  // accepted, not whether it was opened.
  if (SDL_OpenURL(url.c_str()) != 0) kLog("cannot open the browser:", SDL_GetError());
  return true;
}

// ---------------------------------------------------------------- frame

void Dialogs::update() {
  if (screenUntilMs_ >= 0) {
    int64_t left = screenUntilMs_ - clock_.nowMs();
    if (left <= 0) {
      screenUntilMs_ = -1;
      if (screenView_ && layer_) layer_->remove(*screenView_);
      screenView_.reset();
      screenCountdown_.reset();
    } else if (screenCountdown_) {
      // Rounds up to whole seconds: 2001 ms left shows 3 and 1 ms shows 1, so the countdown never
      // reads 0.
      screenCountdown_->setText("stand-in, " + std::to_string((left + 999) / 1000) + " s");
    }
  }
  // One step of 45 degrees every 100 ms, a full turn in 800 ms. At 1234 ms, 12 % 8 = 4 gives 180
  // degrees.
  if (indicator_ && indicatorView_) indicatorView_->rotation = double((clock_.nowMs() / 100) % 8) * 45;
  // The queue is emptied before any listener runs. A listener may open another dialog, and that
  // answer then lands in the fresh pending_ for the next update() instead of growing the vector
  // being walked.
  auto ready = std::move(pending_);
  pending_.clear();
  for (auto& fn : ready) fn();
}

}  // namespace engine
