#pragma once
// The picture button of every screen: a normal and an optional pressed picture (files or
// frames of an image sheet), an optional label with a shadow, and an invisible touch area.
// It acts on touch-down: with a pressed picture it shows it briefly, then calls onPress;
// without one it pops from 0.8 back to 1 and calls onPress when the pop ends. It swallows
// every touch that reaches it. The widgets play no sound: callers play the click.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_event.h"
#include "engine/input/touch_router.h"

using FW_PressFn = std::function<void(const engine::input::TouchEvent&)>;

// The touch area moved by X, Y and grown by W, H around the normal picture.
struct FW_TouchOffset {
  double X = 0, Y = 0, W = 0, H = 0;
};
// Where the label's shadow stands inside the button; a coordinate left out takes the
// label's offset on that axis.
struct FW_ShadowPosition {
  std::optional<double> x = -2, y = 2;
};

struct FW_ButtonParams {
  std::shared_ptr<engine::display::ImageSheet> sheet;
  std::optional<int> defaultFrame, overFrame;  // 1-based positions in sheet
  std::string defaultFile, overFile;
  std::optional<double> width, height;  // size of file pictures
  // Ready-made faces (a picture with its own children, such as a price), used as they stand
  // in place of the sheet or files; both faces keep their own scale.
  std::shared_ptr<engine::display::Node> defaultFace, overFace;
  FW_PressFn onPress;
  std::string id;
  std::optional<std::string> label;
  std::string font;  // empty: DEFAULT_FONT
  double fontSize = 20;
  double labelXOffset = 0, labelYOffset = 0;
  double labelAnchorX = 0.5, labelAnchorY = 0.5;
  engine::display::Color labelColor{0, 0, 0, 1};
  bool useShadow = false;
  FW_ShadowPosition shadowPosition;
  FW_TouchOffset touchOffset;
  bool isUsingPressDelay = true;
  engine::display::NodeHandle relatedOuterObject;
};

class FW_Button : public engine::display::Group {
 public:
  // nullptr, with the log line "should pass a default image to FW_Button!", when the normal
  // picture cannot be made.
  static std::shared_ptr<FW_Button> create(const FW_UIContext& ui, FW_ButtonParams params);

  std::string id;

  void SetEnabled(bool flag) { enabled_ = flag; }
  bool IsEnabled() const { return enabled_; }
  bool isBusy() const { return busy_; }
  void SetFillColor(double r, double g, double b);
  // Replaces the label's and the shadow's text; nothing on a button without a label.
  void SetLabel(const std::string& text);
  // Stops this button's own press feedback only (other buttons keep theirs), removes the
  // listener and the group.
  void clean();

  // Parts, for owners that place things relative to them (and for tests).
  const std::shared_ptr<engine::display::Node>& normalImage() const { return normal_; }
  const std::shared_ptr<engine::display::Node>& pressedImage() const { return over_; }
  const std::shared_ptr<engine::display::Text>& labelText() const { return label_; }
  const std::shared_ptr<engine::display::Text>& shadowText() const { return shadow_; }
  const std::shared_ptr<engine::display::Rect>& touchArea() const { return area_; }

 protected:
  FW_Button() = default;

 private:
  bool onTouch(const engine::input::TouchEvent& e);

  FW_UIContext ui_;
  FW_ButtonParams params_;
  std::shared_ptr<engine::display::Node> normal_, over_;
  std::shared_ptr<engine::display::Text> label_, shadow_;
  std::shared_ptr<engine::display::Rect> area_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  bool enabled_ = true;
  bool busy_ = false;
  engine::OwnerScope scope_;  // the press feedback; last, so it closes first
};

// The shared piece of the framework's widgets: a text of the widget's font.
std::shared_ptr<engine::display::Text> FW_makeText(const FW_UIContext& ui, const std::string& text,
                                                   const std::string& font, double size, double wrapWidth = 0,
                                                   engine::display::TextAlign align = engine::display::TextAlign::Center);
// Timings of the press with a pressed picture: shown, then released before onPress.
struct FW_PressTimings {
  int64_t shownMs, settleMs;
};
FW_PressTimings FW_pressTimings(bool isUsingPressDelay);
