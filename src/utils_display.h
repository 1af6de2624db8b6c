#pragma once
// The display half of the framework's utilities: the rating prompt, the full-screen touch
// cover, the keyboard-avoidance helper for forms with native text fields, and the busy
// spinner lives in FW_Modules/FW_Spinner.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

// The system popups the rating prompt ends in.
struct FeedbackPlatform {
  std::function<void(const std::string& to, const std::string& subject, const std::string& body)> openMailComposer;
  std::function<void(const std::string& iosAppId)> openStoreRating;
};

namespace utils {

// The five rating titles; the fourth names the character.
std::vector<std::string> ratingTitles(const std::string& character);

// Asks whether the player enjoys the game: a yes leads to the store rating, a no to writing
// to support. Shown at most six times per version; off when the hub's ASKFORRATING is 0.
void askForFeedback(const FW_UIContext& ui, const std::string& character, FeedbackPlatform platform);

// The rating prompt's system popups on the platform's native dialogs (ui.dialogs); without
// them a popup only leaves a log line.
FeedbackPlatform feedbackPlatform(const FW_UIContext& ui);

}  // namespace utils

// A rectangle 200 points beyond the visible screen on every side that takes touches.
class screenCover : public engine::display::Group {
 public:
  struct Params {
    double dark = 0.01;
    engine::display::Color color{0, 0, 0, 1};
    engine::input::TouchListener callBack;  // none: only swallows the touch
  };
  static std::shared_ptr<screenCover> create(const FW_UIContext& ui, Params params);
  void clean();
  const std::shared_ptr<engine::display::Rect>& rect() const { return rect_; }

 protected:
  screenCover() = default;

 private:
  FW_UIContext ui_;
  std::shared_ptr<engine::display::Rect> rect_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
};

// A native text field as the keyboard helper moves it (our platform layer has none yet, so
// any object with a y works).
struct NativeField {
  engine::display::NodeHandle node;
};

// Moves a form up while the keyboard is open so the edited field stays in view; a touch
// anywhere else ends the edit and lets the touch pass on.
class viewKeyboardControl {
 public:
  struct Params {
    std::shared_ptr<engine::display::Group> group;  // required
    std::vector<NativeField> nativeFields;
  };
  static std::shared_ptr<viewKeyboardControl> create(const FW_UIContext& ui, Params params);
  ~viewKeyboardControl();

  void setNativeFields(std::vector<NativeField> fields);
  void beganEdit(double fieldY);
  void endEdit();
  void show();
  void hide();
  void clean();
  // Called when a touch on the cover ends the edit, so the owner can close the keyboard.
  std::function<void()> onKeyboardDismiss;

  const std::shared_ptr<engine::display::Rect>& cover() const { return cover_; }

 private:
  viewKeyboardControl() = default;
  FW_UIContext ui_;
  std::shared_ptr<engine::display::Group> group_;
  double groupY_ = 0;
  std::vector<NativeField> fields_;
  std::vector<double> fieldY_;
  std::shared_ptr<engine::display::Rect> cover_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  engine::OwnerScope scope_;  // the slides and the cover's listener; last, so it closes first
};
