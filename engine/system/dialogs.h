#pragma once
// The system's native dialogs, as stand-ins of our own: an alert with buttons, the activity
// indicator, the mail composer, the store-rating popup, the social-post popup (a named
// network, or the system share sheet), the store page of another app, and opening a web
// address. Each logs what it would have done and reports back through its listener on a
// later update(), never inside the call. Without a stage everything works headless: open
// alerts wait for pressAlertButton (tests, scripts); attached to a stage they are drawn on
// top of everything and answer taps.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {
class Clock;
namespace display {
class Stage;
class Group;
class Rect;
class Text;
}  // namespace display
namespace input {
class TouchRouter;
}
}  // namespace engine

namespace engine {

// An alert's answer: "clicked" with the 1-based button index, or "cancelled" with 0.
struct AlertEvent {
  std::string action;
  int index = 0;
};
using AlertListener = std::function<void(const AlertEvent&)>;

// A popup's answer: type "mail", "rateApp", "appStore" or "social"; action "sent",
// "cancelled" or "failed".
struct PopupEvent {
  std::string name = "popup";
  std::string type;
  std::string action;
  bool limitReached = false;
};
using PopupListener = std::function<void(const PopupEvent&)>;

struct MailOptions {
  std::vector<std::string> to;
  std::string subject;
  std::string body;
};

struct SocialPostOptions {
  std::string message;
  std::string image;  // a picture file to attach
  std::string url;
};

struct StorePageOptions {
  std::string iOSAppId;
  std::string androidAppPackageName;
  std::vector<std::string> supportedAndroidStores;
};

class Dialogs {
 public:
  using DialogId = uint64_t;  // 0 is never an alert
  struct OpenAlert {
    DialogId id = 0;
    std::string title, message;
    std::vector<std::string> buttons;
  };

  // systemBrowser: openURL hands web and mail addresses to the desktop (SDL_OpenURL);
  // off, it only logs. Tests and headless runs keep it off.
  Dialogs(const Clock& clock, bool systemBrowser = false);
  ~Dialogs();
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // Draws alerts, the indicator and stand-in screens on this stage from now on.
  void attach(display::Stage& stage, input::TouchRouter& touch);

  DialogId showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                     AlertListener listener);
  // Closes an open alert; its listener hears "cancelled". False for an unknown id.
  bool cancelAlert(DialogId id);
  // Presses button `index` (1-based) of an open alert, as a tap would.
  bool pressAlertButton(DialogId id, int index);
  std::vector<OpenAlert> openAlerts() const;

  void setActivityIndicator(bool visible);
  bool activityIndicatorVisible() const { return indicator_; }

  // type "mail", "rateApp", "appStore" or "social" (with a network name such as "twitter").
  bool canShowPopup(const std::string& type, const std::string& service = "") const;
  void showMailComposer(const MailOptions& options, PopupListener listener = nullptr);
  void showRatingPopup(const std::string& iOSAppId, PopupListener listener = nullptr);
  // service "" is the system share sheet.
  void showSocialPopup(const std::string& service, const SocialPostOptions& post, PopupListener listener);
  void showStorePage(const StorePageOptions& options, PopupListener listener = nullptr);
  // Only http, https and mailto addresses; false for anything else.
  bool openURL(const std::string& url);

  // A full-screen stand-in (a rewarded "video", the offer wall) for durationMs.
  void showStandInScreen(const std::string& title, int64_t durationMs);
  bool standInScreenVisible() const;

  // How the stand-in popups answer ("sent" by default, so completion paths run), and which
  // networks the social popup offers ("twitter", "facebook" by default).
  void setPopupAnswer(const std::string& type, const std::string& action);
  void setNetworkAvailable(const std::string& service, bool available);

  // Once per frame: delivers answers and moves the drawn stand-ins.
  void update();

  // What the stand-ins would have done, one line each, e.g. "mail to 1 address(es)".
  const std::vector<std::string>& record() const { return record_; }
  // Every post the social popup was opened with, as it was handed over (tests).
  struct SocialPost {
    std::string service;
    SocialPostOptions post;
  };
  const std::vector<SocialPost>& socialPosts() const { return socialPosts_; }

 private:
  struct Alert {
    DialogId id;
    std::string title, message;
    std::vector<std::string> buttons;
    AlertListener listener;
    std::shared_ptr<display::Group> view;
  };
  void answer(std::function<void()> fn);
  void popup(const std::string& type, const std::string& what, PopupListener listener);
  void close(DialogId id, AlertEvent event);
  void drawAlert(Alert& alert);
  void drawIndicator();
  void raiseLayer();

  const Clock& clock_;
  bool systemBrowser_;
  display::Stage* stage_ = nullptr;
  input::TouchRouter* touch_ = nullptr;
  std::shared_ptr<display::Group> layer_;
  std::shared_ptr<display::Group> indicatorView_;
  std::shared_ptr<display::Group> screenView_;
  std::shared_ptr<display::Text> screenCountdown_;
  std::vector<Alert> alerts_;
  DialogId nextId_ = 1;
  bool indicator_ = false;
  int64_t screenUntilMs_ = -1;
  std::map<std::string, std::string> answers_;
  std::map<std::string, bool> networks_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::string> record_;
  std::vector<SocialPost> socialPosts_;
  Lifetime life_;  // the drawn buttons' listeners; last, so it ends first
};

}  // namespace engine
