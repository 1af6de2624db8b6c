#pragma once
// The game's modal alert and the skeleton every alert kind is built on: a dimmer that takes
// every touch, a content layer (panel, texts, buttons) that pops in from 0.1, and a close
// sequence that shrinks it away and only then hands the listener the pressed button as an
// AlertEvent, after which the alert removes itself. Each kind counts its alerts on the hub;
// an alert's id ("<count>_<kind>") tags every transition it starts.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "FW_Button.h"
#include "FW_Label.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "fighter/character_data.h"

struct AlertEvent {
  std::string action = "clicked";
  std::variant<int, std::string> index = 1;  // 1-based position of the label, or "close"
  bool operator==(const AlertEvent&) const = default;
};
using AlertListener = engine::Report<void(const AlertEvent&)>;

// The optional extra record: type "char_avatar" asks for that character's big avatar.
struct AlertExtra {
  std::string type;
  character_data::CharacterId name;
};

namespace alert_texts {
inline constexpr const char* kTitle = "I'm the alert title!";
inline constexpr const char* kMessage =
    "Your message here! Your message here! Your message here! Your message here! Your message here!";
inline const std::vector<std::string>& defaultLabels() {
  static const std::vector<std::string> l{"OK", "Cancel"};
  return l;
}
}  // namespace alert_texts

// Layout values shared by the kinds.
namespace alert_layout {
inline constexpr const char* kLargePanel = "Images/Menu/modal_background_large.png";  // our file of the large panel
inline constexpr double kLargePanelW = 697, kLargePanelH = 637;
inline constexpr const char* kWidePanel = "Images/Menu/modal_background.png";
inline constexpr double kWidePanelW = 693, kWidePanelH = 453;
inline constexpr const char* kGoldButton = "Images/Menu/UI_Gold_Btn.png";
inline constexpr double kGoldButtonH = 106.5;
inline constexpr double kGoldFontSize = 32;
inline constexpr double kButtonMargin = 24;  // gap between a bottom button and the panel's bottom edge
inline constexpr double kLabelRoom = 0.86;   // share of a button's width its label may fill, clear of the round ends
inline constexpr double kPanelInset = 12;    // texts keep this far inside a panel's edge, clear of its frame
}  // namespace alert_layout

// Alerts keep the sizes their texts are given and shrink a text only when a caller's words
// would not fit: the largest size up to `size` at which `text` spans at most `maxWidth` on one
// line, or (wrapped at `wrapWidth`) stays within `maxHeight` with no word wider than the wrap.
double FW_fitLineSize(const FW_UIContext& ui, const std::string& text, const std::string& font, double size,
                      double maxWidth);
double FW_fitWrappedSize(const FW_UIContext& ui, const std::string& text, const std::string& font, double size,
                         double wrapWidth, double maxHeight);

class AlertSkeleton : public engine::display::Group {
 public:
  ~AlertSkeleton() override;

  std::string id;

  // Visible, content popping in from 0.1 to 1.1 to 1.
  void show();
  // Dimmer drops to 0.01, content grows to 1.1 and shrinks to 0.01; then invisible, the
  // listener gets the event, and the alert cleans itself.
  void hide(const AlertEvent& event);
  // Removes the alert at once without calling the listener.
  void clean();
  bool cleaned() const { return !scope_.alive(); }

  const std::shared_ptr<engine::display::Rect>& dimmer() const { return dimmer_; }
  const std::shared_ptr<engine::display::Group>& content() const { return content_; }
  const std::shared_ptr<engine::display::Image>& panel() const { return panel_; }
  // The buttons in the order they were made, and the labels.
  const std::vector<std::shared_ptr<FW_Button>>& buttons() const { return buttons_; }
  const std::vector<std::shared_ptr<FW_Label>>& labels() const { return labels_; }
  // A text shown on the alert (a label's text), or null.
  std::shared_ptr<engine::display::Text> findText(const std::string& text) const;

 protected:
  AlertSkeleton() = default;
  // Counts, names, dims and lays the content layer; `kind` is the hub key and log tag.
  void begin(const FW_UIContext& ui, const std::string& kind, bool logging, AlertListener listener);
  void addPanel(const char* file, double w, double h);
  std::shared_ptr<FW_Label> addLabel(FW_LabelParams params, double x, double y);
  // A button that plays the click, then hides the alert with `index`.
  std::shared_ptr<FW_Button> addButton(FW_ButtonParams params, double x, double y,
                                       std::variant<int, std::string> index);
  std::shared_ptr<FW_Button> addGoldButton(const std::string& label, double w, double h, double x, double y, int index);
  std::shared_ptr<FW_Button> addPictureButton(const std::string& file, const std::string& pressed, double w, double h,
                                              double x, double y, std::variant<int, std::string> index,
                                              const std::string& buttonId = "alertButton");
  std::shared_ptr<engine::display::Image> addImage(const std::string& file, double w, double h, double x, double y);
  // The press handler of a button made elsewhere: click, then hide with `index`.
  FW_PressFn pressFor(std::variant<int, std::string> index);
  // Takes a button made elsewhere (with pressFor) into the content and the clean-up.
  std::shared_ptr<FW_Button> adopt(std::shared_ptr<FW_Button> button, double x, double y);
  // Invisible, then show().
  void finish();
  // Runs when the closing begins (the quick-equip alert takes its box's state).
  virtual void onHide() {}
  // Runs when the shrinking ends, before the listener (the credit alert stops its burst).
  virtual void onShrunk() {}

  FW_UIContext ui_;
  engine::TaggedLog log_{"overlay_alert"};
  double panelW_ = 0, panelH_ = 0;
  // What the alert (and its kind) animates and times; its transitions carry the alert's id.
  engine::OwnerScope scope_;

 private:
  void click(std::variant<int, std::string> index);

  AlertListener listener_;
  std::shared_ptr<engine::display::Rect> dimmer_;
  std::shared_ptr<engine::display::Group> content_;
  std::shared_ptr<engine::display::Image> panel_;
  std::vector<std::shared_ptr<FW_Button>> buttons_;
  std::vector<std::shared_ptr<FW_Label>> labels_;
  engine::input::TouchRouter::ListenerId dimmerListener_ = 0;
};

// A character picture (a file or an atlas frame) as a display object; null when it has none.
std::shared_ptr<engine::display::Image> FW_pictureNode(const FW_UIContext& ui, const character_data::Picture& pic);

class overlay_alert : public AlertSkeleton {
 public:
  struct Params {
    std::string title = alert_texts::kTitle;
    std::string message = alert_texts::kMessage;
    std::vector<std::string> labels = alert_texts::defaultLabels();
    AlertListener listener{};  // none: logs "Window Closed"
    std::optional<AlertExtra> extra{};
  };
  static constexpr const char* kKind = "overlay_alert";

  static std::shared_ptr<overlay_alert> create(const FW_UIContext& ui, Params params);
  static std::shared_ptr<overlay_alert> create(const FW_UIContext& ui, const std::string& title,
                                               const std::string& message, std::vector<std::string> labels,
                                               AlertListener listener = nullptr) {
    return create(ui, Params{title, message, std::move(labels), std::move(listener), std::nullopt});
  }

  const std::shared_ptr<engine::display::Image>& avatar() const { return avatar_; }

 protected:
  overlay_alert() = default;

 private:
  std::shared_ptr<engine::display::Image> avatar_;
};

// An empty label list would leave an alert nobody can close: it gets one "OK".
std::vector<std::string> alertLabels(std::vector<std::string> labels);

// Puts the generic alert on the hub as showAlert (its listener gets the pressed position).
void installShowAlert(FW_Globals& hub, const FW_UIContext& ui);
